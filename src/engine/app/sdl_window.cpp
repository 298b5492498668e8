/*
 * Wraps one SDL window with its OpenGL context and turns SDL's event queue into calls on the
 * WindowEvents handlers. Open has to succeed before drawing, swapping or reading sizes. PumpEvents
 * and WaitEvents pass each event through Dispatch, which converts window points with a top-left
 * origin into drawable pixels counted from the bottom. PushClick and PushFocus put synthetic
 * events in the same queue, so they reach the handlers by the path real input takes. ReadPng and
 * WritePng stand apart and move RGBA pixels between memory and files.
 */
#include "engine/app/sdl_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <epoxy/gl.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>

namespace mr {
namespace {
SDL_Window* Win(void* p) { return static_cast<SDL_Window*>(p); }
}  // namespace

SdlWindow::~SdlWindow() {
  // The context goes before the window it was made for. Open fills both members only when it
  // succeeds, and its failure paths release video themselves, so nothing is given back twice.
  if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
  if (window) SDL_DestroyWindow(Win(window));
  if (window || context) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::Open(const std::string& title, int width, int height, bool useGles, bool hidden, std::string* error,
                     bool showLater) {
  // Dispatch handles mouse events but no touch events, so touches must arrive as mouse events, and
  // the mouse must not produce touches in turn.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");  // touches arrive as the primary pointer
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    *error = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
  gles = useGles;
  // SDL reads these attributes when it creates the window and the context, so they are set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  // Both flags create the window hidden. They differ further down: a window that is shown later
  // still gets vsync, one that stays hidden does not.
  if (hidden || showLater) flags |= SDL_WINDOW_HIDDEN;
  SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!w) {
    *error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_GLContext ctx = SDL_GL_CreateContext(w);
  if (!ctx) {
    *error = std::string("cannot create an OpenGL ") + (gles ? "ES 3.0" : "3.3 core") + " context: " + SDL_GetError();
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  window = w;
  context = ctx;
  // The swap interval belongs to the current context, which SDL_GL_CreateContext has just made
  // current. The member records whether the driver accepted it, not merely that it was asked for.
  vsync = !hidden && SDL_GL_SetSwapInterval(1) == 0;
  if (hidden) SDL_GL_SetSwapInterval(0);
  return true;
}

bool SdlWindow::SetVsync(bool on) {
  if (!window) return false;
  // The member becomes true only when vsync was asked for and accepted, so a driver that refuses
  // makes SetVsync(true) return false.
  vsync = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0 && on;
  return vsync == on;
}

int SdlWindow::Width() const {
  int w = 0, h = 0;
  // Counts pixels, not window points: on a high-density display a window 1280 points wide may be
  // 2560 pixels wide.
  SDL_GL_GetDrawableSize(Win(window), &w, &h);
  return w;
}

int SdlWindow::Height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(Win(window), &w, &h);
  return h;
}

uint64_t SdlWindow::NativeId() const {
  if (!window) return 0;
  SDL_SysWMinfo info;
  // SDL compares this version with its own before it fills the structure, so it must be set before
  // the query.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(Win(window), &info)) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
  // Only X11 windows yield an id; under another driver, such as Wayland, the result is 0.
  if (info.subsystem == SDL_SYSWM_X11) return static_cast<uint64_t>(info.info.x11.window);
#endif
  return 0;
}

std::string SdlWindow::RendererName() const {
  // The strings come from the current context, so this is for use after Open.
  const GLubyte* renderer = glGetString(GL_RENDERER);
  const GLubyte* version = glGetString(GL_VERSION);
  std::string out = renderer ? reinterpret_cast<const char*>(renderer) : "unknown renderer";
  if (version) out += std::string(", ") + reinterpret_cast<const char*>(version);
  return out;
}

Key SdlWindow::KeyFromSdl(int keycode) {
  // The offset arithmetic relies on Key listing A to Z in sequence, as SDL does: SDLK_c lies 2
  // after SDLK_a and gives Key::A + 2. The digits and F1 to F12 need the same order.
  if (keycode >= SDLK_a && keycode <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (keycode - SDLK_a));
  if (keycode >= SDLK_0 && keycode <= SDLK_9) {
    return static_cast<Key>(static_cast<int>(Key::Digit0) + (keycode - SDLK_0));
  }
  if (keycode >= SDLK_F1 && keycode <= SDLK_F12) {
    return static_cast<Key>(static_cast<int>(Key::F1) + (keycode - SDLK_F1));
  }
  switch (keycode) {
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_LCTRL:
      return Key::LeftControl;
    case SDLK_RCTRL:
      return Key::RightControl;
    default:
      return Key::Unknown;
  }
}

int SdlWindow::RefreshRate() const {
  SDL_DisplayMode mode;
  int display = window ? SDL_GetWindowDisplayIndex(Win(window)) : 0;
  // A failed display lookup falls back to display 0. SDL reports 0 for an unknown rate, so
  // anything below 24 is replaced by 60; RunWindowed derives its sleep period from the result.
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate >= 24) {
    return mode.refresh_rate;
  }
  return 60;
}

void SdlWindow::Dispatch(const void* raw, const WindowEvents& ev) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
  // Window coordinates (top-left origin, in screen points) to drawable pixels from the bottom.
  auto toScreen = [this](int x, int y, float* sx, float* sy) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(Win(window), &ww, &wh);
    // With a 1280x720 window and a 2560x1440 drawable both scales are 2, and the half added below
    // aims at the middle of a point: (0, 0) becomes (1, 1439). A window of zero size uses scale 1
    // instead of dividing by zero.
    float scaleX = ww > 0 ? static_cast<float>(Width()) / static_cast<float>(ww) : 1.0f;
    float scaleY = wh > 0 ? static_cast<float>(Height()) / static_cast<float>(wh) : 1.0f;
    *sx = (static_cast<float>(x) + 0.5f) * scaleX;
    *sy = static_cast<float>(Height()) - (static_cast<float>(y) + 0.5f) * scaleY;
  };
  float x = 0, y = 0;
  switch (e.type) {
    case SDL_QUIT:
      // Every handler is tested before its call because callers may clear some: RunWindowed sets
      // the pointer, key, back and focus handlers to null for replays and screenshots.
      if (ev.quit) ev.quit();
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      toScreen(e.button.x, e.button.y, &x, &y);
      if (e.type == SDL_MOUSEBUTTONDOWN && ev.pointerDown) ev.pointerDown(e.button.button, x, y);
      if (e.type == SDL_MOUSEBUTTONUP && ev.pointerUp) ev.pointerUp(e.button.button, x, y);
      break;
    case SDL_MOUSEMOTION:
      toScreen(e.motion.x, e.motion.y, &x, &y);
      if (ev.pointerMove) ev.pointerMove(x, y);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // The system back button goes to its own handler on the press; its release is dropped and
      // neither reaches the key handler.
      if (e.key.keysym.sym == SDLK_AC_BACK) {
        if (e.type == SDL_KEYDOWN && ev.back) ev.back();
      } else if (ev.key) {
        ev.key(KeyFromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN, e.key.repeat != 0);
      }
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (ev.focus) ev.focus(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (ev.focus) ev.focus(false);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          if (ev.minimise) ev.minimise(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
          if (ev.minimise) ev.minimise(false);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // Passes the drawable size in pixels, the unit of the pointer positions, rather than the
          // window points the event carries.
          if (ev.resize) ev.resize(Width(), Height());
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void SdlWindow::PumpEvents(const WindowEvents& events) {
  SDL_Event e;
  while (SDL_PollEvent(&e))
    Dispatch(&e, events);
}

void SdlWindow::WaitEvents(const WindowEvents& events, int timeoutMs) {
  SDL_Event e;
  // Sleeps until one event arrives or the timeout ends, then drains the rest. RunWindowed uses
  // this while minimised, so the loop does not spin.
  if (SDL_WaitEventTimeout(&e, timeoutMs)) Dispatch(&e, events);
  PumpEvents(events);
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(Win(window)); }

void SdlWindow::Show() {
  if (window) SDL_ShowWindow(Win(window));
}

void SdlWindow::PushClick(float x, float y) {
  if (!window) return;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(Win(window), &ww, &wh);
  // The inverse of the scale in Dispatch: for a 1280x720 window with a 2560x1440 drawable it is
  // 0.5, so pixel (1, 1439) becomes point (0, 0), which Dispatch turns back into (1, 1439).
  float scaleX = Width() > 0 ? static_cast<float>(ww) / static_cast<float>(Width()) : 1.0f;
  float scaleY = Height() > 0 ? static_cast<float>(wh) / static_cast<float>(Height()) : 1.0f;
  SDL_Event e{};
  e.button.windowID = SDL_GetWindowID(Win(window));
  e.button.button = SDL_BUTTON_LEFT;
  e.button.clicks = 1;
  e.button.x = static_cast<int>(x * scaleX);
  e.button.y = static_cast<int>((static_cast<float>(Height()) - y) * scaleY);
  // SDL_PushEvent copies the event, so one structure serves for the press and then the release.
  // Handlers see them at the next pump.
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.state = SDL_PRESSED;
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  e.button.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}

void SdlWindow::SetSize(int width, int height) {
  // Takes window points; the handlers learn the new size in pixels through the size event.
  if (window) SDL_SetWindowSize(Win(window), width, height);
}

void SdlWindow::PushFocus(bool focused) {
  if (!window) return;
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(Win(window));
  e.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  // Only queues the notification; the window's real focus does not change.
  SDL_PushEvent(&e);
}

bool ReadPng(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height) {
  int channels = 0;
  // The last argument makes stb expand any image to four channels, so a 3x2 picture always fills
  // 24 bytes. On failure rgba is left as it was.
  unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (!data) return false;
  rgba.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  stbi_image_free(data);
  return true;
}

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  auto write = [](void* context, void* data, int size) {
    std::fwrite(data, 1, static_cast<size_t>(size), static_cast<FILE*>(context));
  };
  // Rows are packed without padding, width * 4 bytes each, so rgba must hold width * height * 4
  // bytes.
  int ok = stbi_write_png_to_func(write, file, width, height, 4, rgba.data(), width * 4);
  // Buffered bytes may reach the disk only on closing, so a failed close also counts as a failed
  // write. The file is closed even when encoding fails.
  bool closed = std::fclose(file) == 0;
  return ok != 0 && closed;
}

}  // namespace mr
