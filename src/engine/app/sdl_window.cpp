#include "engine/app/sdl_window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>

namespace mr {
namespace {
SDL_Window* Win(void* p) { return static_cast<SDL_Window*>(p); }
}  // namespace

SdlWindow::~SdlWindow() {
  if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
  if (window) SDL_DestroyWindow(Win(window));
  if (window || context) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::Open(const std::string& title, int width, int height, bool useGles, bool hidden, std::string* error) {
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");  // touches arrive as the primary pointer
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    *error = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
  gles = useGles;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (hidden) flags |= SDL_WINDOW_HIDDEN;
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
  vsync = !hidden && SDL_GL_SetSwapInterval(1) == 0;
  if (hidden) SDL_GL_SetSwapInterval(0);
  return true;
}

int SdlWindow::Width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(Win(window), &w, &h);
  return w;
}

int SdlWindow::Height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(Win(window), &w, &h);
  return h;
}

std::string SdlWindow::RendererName() const {
  const GLubyte* renderer = glGetString(GL_RENDERER);
  const GLubyte* version = glGetString(GL_VERSION);
  std::string out = renderer ? reinterpret_cast<const char*>(renderer) : "unknown renderer";
  if (version) out += std::string(", ") + reinterpret_cast<const char*>(version);
  return out;
}

void SdlWindow::PumpEvents(const WindowEvents& ev) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        if (ev.quit) ev.quit();
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (ev.pointerDown) ev.pointerDown(e.button.button, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (ev.pointerUp) ev.pointerUp(e.button.button, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (ev.pointerMove) ev.pointerMove(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (ev.key) ev.key(SDL_GetKeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN, e.key.repeat != 0);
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
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(Win(window)); }

std::vector<uint8_t> SdlWindow::ReadPixels(int* width, int* height) const {
  int w = Width(), h = Height();
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows run bottom to top; PNG rows top to bottom.
  std::vector<uint8_t> flipped(pixels.size());
  size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y) {
    std::copy_n(pixels.begin() + static_cast<long>(row * static_cast<size_t>(h - 1 - y)), row,
                flipped.begin() + static_cast<long>(row * static_cast<size_t>(y)));
  }
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;  // the window is opaque
  *width = w;
  *height = h;
  return flipped;
}

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  auto write = [](void* context, void* data, int size) {
    std::fwrite(data, 1, static_cast<size_t>(size), static_cast<FILE*>(context));
  };
  int ok = stbi_write_png_to_func(write, file, width, height, 4, rgba.data(), width * 4);
  bool closed = std::fclose(file) == 0;
  return ok != 0 && closed;
}

}  // namespace mr
