// The browser's canvas as the game's window: a WebGL2 context on the page's canvas, its
// drawing buffer sized from the canvas's box on the page (the visible viewport) at the device's
// pixel ratio, and the page's touch, mouse, key, focus, visibility and size events delivered as
// window events. The browser runtime is its only user; no emscripten type appears here.
#pragma once

#include <string>

#include "engine/app/window_events.h"

namespace mr {

class WebCanvas {
 public:
  WebCanvas() = default;
  ~WebCanvas();
  WebCanvas(const WebCanvas&) = delete;
  WebCanvas& operator=(const WebCanvas&) = delete;

  /// Creates the WebGL2 context on the canvas that the CSS selector names and makes it
  /// current. False with a message when the browser gives no WebGL2.
  bool Open(const std::string& selector, std::string* error);
  bool IsOpen() const { return context != 0; }
  /// Drawing-buffer size in pixels.
  int Width() const { return width; }
  int Height() const { return height; }
  /// Drawing-buffer pixels per CSS pixel: the device's pixel ratio, at most MaxPixelRatio().
  float PixelRatio() const { return pixelRatio; }
  /// The device's own pixel ratio, as of the last measure.
  float DevicePixelRatio() const { return devicePixelRatio; }
  /// Caps the drawing buffer's resolution (takes effect at the next UpdateSize).
  void SetMaxPixelRatio(float ratio) { maxPixelRatio = ratio; }
  float MaxPixelRatio() const { return maxPixelRatio; }
  /// The GPU as the browser names it: the unmasked renderer where the browser tells it.
  std::string RendererName() const;

  /// From now on every page event goes to these handlers as it arrives (between frames).
  void Connect(WindowEvents handlers);
  /// Measures the canvas again and resizes the drawing buffer when its box or the pixel ratio
  /// changed; returns whether it did (the resize handler has then been called).
  bool UpdateSize();
  bool IsHidden() const { return hidden; }
  /// True once after the browser gave back a lost context: everything on the GPU is gone.
  bool TakeContextRestored();
  bool IsContextLost() const { return contextLost; }

  /// A pixel of the drawing buffer (origin bottom-left) in CSS pixels from the canvas's
  /// top-left corner, where a finger would touch it.
  void ToCssPixels(float x, float y, float* cssX, float* cssY) const;

 private:
  friend struct WebCanvasCallbacks;  // the page's event handlers, in the .cpp
  void FromCssPixels(float cssX, float cssY, float* x, float* y) const;

  std::string selector;
  int context = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
  WindowEvents events;
  int width = 0, height = 0;
  double cssWidth = 0, cssHeight = 0;
  float pixelRatio = 1, devicePixelRatio = 1;
  float maxPixelRatio = 2;
  long primaryTouch = -1;  // the finger that acts as the pointer, -1 when none is down
  bool mouseDown = false;
  bool hidden = false;
  bool contextLost = false, contextRestored = false;
};

}  // namespace mr
