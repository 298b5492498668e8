/*
 * Turns browser events on a canvas into the game's window events and keeps the drawing buffer
 * matched to the canvas's box. Open() creates the context and registers the static callbacks with
 * this object as their user pointer; Connect() then supplies the handlers they call, and until
 * then the input callbacks only keep their own state. Positions pass through FromCssPixels(),
 * which relies on the sizes that UpdateSize() stored last. A lost context is only flagged here,
 * for the frame loop to poll.
 */
#include "engine/app/web/web_canvas.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/app/web/web_page.h"
#include "engine/core/log.h"

namespace mr {

// Static functions with the signatures emscripten expects, grouped in one friend struct so that
// they can reach the private state of the WebCanvas passed as user.
struct WebCanvasCallbacks {
  static EM_BOOL Touch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto& c = *static_cast<WebCanvas*>(user);
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      // The event also lists fingers that did nothing this time; only the changed ones count.
      if (!t.isChanged) continue;
      float x = 0, y = 0;
      c.FromCssPixels(static_cast<float>(t.targetX), static_cast<float>(t.targetY), &x, &y);
      // The first finger down is the pointer until it lifts; other fingers are ignored.
      if (type == EMSCRIPTEN_EVENT_TOUCHSTART && c.primaryTouch < 0) {
        // Claimed by identifier, since a finger's place in the list can change between events.
        // After it lifts, a finger still resting on the canvas does not take over: only a new
        // touchstart does.
        c.primaryTouch = t.identifier;
        if (c.events.pointerDown) c.events.pointerDown(1, x, y);
      } else if (t.identifier != c.primaryTouch) {
        continue;
      } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        if (c.events.pointerMove) c.events.pointerMove(x, y);
      } else if (type == EMSCRIPTEN_EVENT_TOUCHEND) {
        c.primaryTouch = -1;
        if (c.events.pointerUp) c.events.pointerUp(1, x, y);
      } else if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
        // The browser took the finger (a system gesture): the release lands off the screen,
        // so the press taps nothing.
        c.primaryTouch = -1;
        if (c.events.pointerUp) c.events.pointerUp(1, -1, -1);
      }
    }
    return EM_TRUE;  // no scrolling, zooming or emulated mouse events
  }

  static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto& c = *static_cast<WebCanvas*>(user);
    float x = 0, y = 0;
    c.FromCssPixels(static_cast<float>(e->targetX), static_cast<float>(e->targetY), &x, &y);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
      if (c.events.pointerMove) c.events.pointerMove(x, y);
      // Moves are passed on but not consumed, unlike a press of the primary button.
      return EM_FALSE;
    }
    if (e->button != 0) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
      c.mouseDown = true;
      if (c.events.pointerDown) c.events.pointerDown(1, x, y);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && c.mouseDown) {
      // A release counts only after a press that began on the canvas, so letting go here after a
      // press elsewhere on the page taps nothing.
      c.mouseDown = false;
      if (c.events.pointerUp) c.events.pointerUp(1, x, y);
    }
    return EM_TRUE;
  }

  static EM_BOOL KeyEvent(int type, const EmscriptenKeyboardEvent* e, void* user) {
    auto& c = *static_cast<WebCanvas*>(user);
    Key key = KeyFromBrowserCode(e->code);
    // Keys the game has no name for go to the browser untouched.
    if (key == Key::Unknown) return EM_FALSE;
    if (c.events.key) c.events.key(key, type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat != 0);
    // Keys that would scroll the page or move the focus off the game stay with the game; the
    // browser keeps the others (reload, full screen, its own shortcuts).
    bool pageKey = key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down || key == Key::Space ||
                   key == Key::Tab || key == Key::Backspace;
    // True consumes the key. With Ctrl, Meta or Alt held it stays the browser's too: Alt+Left has
    // reached the game above, yet can still go back a page.
    return pageKey && !e->ctrlKey && !e->metaKey && !e->altKey;
  }

  // Serves both focus and blur, so any type other than focus means the focus was lost.
  static EM_BOOL Focus(int type, const EmscriptenFocusEvent*, void* user) {
    auto& c = *static_cast<WebCanvas*>(user);
    if (c.events.focus) c.events.focus(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
  }

  static EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    auto& c = *static_cast<WebCanvas*>(user);
    bool hidden = e->hidden != 0;
    // Open() stored the state at the start, so a repeat of the known state reaches no handler.
    if (hidden == c.hidden) return EM_FALSE;
    c.hidden = hidden;
    if (c.events.minimise) c.events.minimise(hidden);
    return EM_FALSE;
  }

  // The event's own sizes are not used; the canvas is measured again, as its box decides.
  static EM_BOOL Resize(int, const EmscriptenUiEvent*, void* user) {
    static_cast<WebCanvas*>(user)->UpdateSize();
    return EM_FALSE;
  }

  static EM_BOOL Orientation(int, const EmscriptenOrientationChangeEvent*, void* user) {
    static_cast<WebCanvas*>(user)->UpdateSize();
    return EM_FALSE;
  }

  static EM_BOOL Context(int type, const void*, void* user) {
    auto& c = *static_cast<WebCanvas*>(user);
    if (type == EMSCRIPTEN_EVENT_WEBGLCONTEXTLOST) {
      Log::Warning("the browser took the graphics context away; the picture stops until it gives it back");
      c.contextLost = true;
    } else {
      c.contextLost = false;
      // Stays set until TakeContextRestored() collects it, so the GPU objects are rebuilt in the
      // frame loop and not inside a browser event.
      c.contextRestored = true;
    }
    return EM_TRUE;  // ask the browser to give the context back
  }
};

WebCanvas::~WebCanvas() {
  if (!context) return;
  // The callbacks hold a raw pointer to this object, so they must go before it does. The call
  // removes every listener registered through emscripten's HTML5 API, not just this canvas's.
  emscripten_html5_remove_all_event_listeners();
  emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context));
}

// When no context can be had it returns before registering a callback, and IsOpen() stays false.
bool WebCanvas::Open(const std::string& canvasSelector, std::string* error) {
  selector = canvasSelector;
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_TRUE;
  // At the device's pixel ratio the edges are fine without multisampling, which phones and
  // software renderers pay for in fill.
  attributes.antialias = EM_FALSE;
  // The buffer's content is not kept once the browser has shown it, so each frame has to draw the
  // whole picture.
  attributes.preserveDrawingBuffer = EM_FALSE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  attributes.enableExtensionsByDefault = EM_TRUE;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle = emscripten_webgl_create_context(selector.c_str(), &attributes);
  if (handle <= 0) {
    *error = "this browser gives no WebGL2 context (the game needs WebGL2)";
    return false;
  }
  emscripten_webgl_make_context_current(handle);
  context = static_cast<int>(handle);
  const char* target = selector.c_str();
  emscripten_set_touchstart_callback(target, this, EM_FALSE, WebCanvasCallbacks::Touch);
  emscripten_set_touchmove_callback(target, this, EM_FALSE, WebCanvasCallbacks::Touch);
  emscripten_set_touchend_callback(target, this, EM_FALSE, WebCanvasCallbacks::Touch);
  emscripten_set_touchcancel_callback(target, this, EM_FALSE, WebCanvasCallbacks::Touch);
  emscripten_set_mousedown_callback(target, this, EM_FALSE, WebCanvasCallbacks::Mouse);
  emscripten_set_mouseup_callback(target, this, EM_FALSE, WebCanvasCallbacks::Mouse);
  emscripten_set_mousemove_callback(target, this, EM_FALSE, WebCanvasCallbacks::Mouse);
  // Keys and focus are listened for on the window, so the canvas itself need not hold the focus.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, WebCanvasCallbacks::KeyEvent);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, WebCanvasCallbacks::KeyEvent);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, WebCanvasCallbacks::Focus);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, WebCanvasCallbacks::Focus);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, WebCanvasCallbacks::Visibility);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, WebCanvasCallbacks::Resize);
  emscripten_set_orientationchange_callback(this, EM_FALSE, WebCanvasCallbacks::Orientation);
  emscripten_set_webglcontextlost_callback(target, this, EM_FALSE, WebCanvasCallbacks::Context);
  emscripten_set_webglcontextrestored_callback(target, this, EM_FALSE, WebCanvasCallbacks::Context);
  EmscriptenVisibilityChangeEvent visibility;
  if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS) hidden = visibility.hidden != 0;
  // Gives Width() and Height() real values before any handler is connected.
  UpdateSize();
  return true;
}

std::string WebCanvas::RendererName() const { return WebPage::GpuName(); }

void WebCanvas::Connect(WindowEvents handlers) { events = std::move(handlers); }

// A box of 390x844 CSS pixels on a device of ratio 3, capped at 2, gives a buffer of 780x1688. If
// the canvas cannot be measured, the old sizes stay.
bool WebCanvas::UpdateSize() {
  double w = 0, h = 0;
  if (emscripten_get_element_css_size(selector.c_str(), &w, &h) != EMSCRIPTEN_RESULT_SUCCESS) return false;
  devicePixelRatio = static_cast<float>(emscripten_get_device_pixel_ratio());
  if (devicePixelRatio <= 0) devicePixelRatio = 1;
  // The outer max wins over the cap: a page zoomed out to a ratio of 0.5 still draws one pixel per
  // CSS pixel.
  float ratio = std::max(1.0f, std::min(devicePixelRatio, maxPixelRatio));
  int pixelsWide = std::max(1, static_cast<int>(std::lround(w * ratio)));
  int pixelsHigh = std::max(1, static_cast<int>(std::lround(h * ratio)));
  // Stored before the early return, since the box can change slightly while the rounded pixel size
  // stays the same, and the pointer mapping needs the exact box. The minimum of 1 keeps its
  // divisions off zero.
  cssWidth = std::max(1.0, w);
  cssHeight = std::max(1.0, h);
  pixelRatio = ratio;
  // Setting a canvas's size clears it even when the size is the same, so an unchanged one is left
  // alone. This also makes a call every frame cheap.
  if (pixelsWide == width && pixelsHigh == height) return false;
  width = pixelsWide;
  height = pixelsHigh;
  emscripten_set_canvas_element_size(selector.c_str(), width, height);
  // Called last, so a handler that reads the size or the pixel ratio finds the new values.
  if (events.resize) events.resize(width, height);
  return true;
}

// Reading clears the flag, so each restore is handled once.
bool WebCanvas::TakeContextRestored() {
  bool restored = contextRestored;
  contextRestored = false;
  return restored;
}

// Scales and flips y, as CSS counts from the top. With a 390x844 box and a 780x1688 buffer, CSS
// (100, 200) becomes (200, 1688 - 400) = (200, 1288).
void WebCanvas::FromCssPixels(float cssX, float cssY, float* x, float* y) const {
  float scaleX = static_cast<float>(width / cssWidth), scaleY = static_cast<float>(height / cssHeight);
  *x = cssX * scaleX;
  *y = static_cast<float>(height) - cssY * scaleY;
}

// The inverse of FromCssPixels(): (200, 1288) in that buffer gives CSS (100, 200) again. Needs a
// measured canvas, as the scale is a divisor.
void WebCanvas::ToCssPixels(float x, float y, float* cssX, float* cssY) const {
  float scaleX = static_cast<float>(width / cssWidth), scaleY = static_cast<float>(height / cssHeight);
  *cssX = x / scaleX;
  *cssY = (static_cast<float>(height) - y) / scaleY;
}

}  // namespace mr
