/*
 * Holds the screen facts the runtime reports, works out the system language and opens web links.
 * The setters clean their input and store it in variables shared by the process; a changed size or
 * safe area is then announced through one common event. Links pass a check of scheme and
 * characters before they reach either the installed opener or xdg-open.
 */
#include "engine/platform/device.h"

#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cctype>
#include <cstdlib>
#include <map>

#include "engine/core/log.h"

#ifndef __EMSCRIPTEN__
// POSIX leaves declaring this to the program; it passes the game's environment on to the started
// opener.
extern char** environ;
#endif

namespace mr {
namespace {

int screenWidth = 1280;
int screenHeight = 720;
SafeAreaInsets safeArea;
float pixelRatio = 1;
bool keepScreenOn = true;

// A static inside the function is built on first use, so it does not depend on the order in which
// files initialize their globals.
std::function<bool(const std::string&)>& Opener() {
  static std::function<bool(const std::string&)> opener;
  return opener;
}

bool SpawnOpener(const std::string& url) {
#ifdef __EMSCRIPTEN__
  // The page sets its own opener; a browser has no programs to start.
  Log::Warning("no link opener available for " + url);
  return false;
#else
  // The link goes to xdg-open as one argument; no shell ever sees it.
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid = 0;
  // posix_spawnp searches PATH and returns the error number itself. Success means that the opener
  // was started, not that the link was shown.
  int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
  if (rc != 0) {
    Log::Warning("no link opener available for " + url);
    return false;
  }
  int status = 0;
  waitpid(pid, &status, WNOHANG);
  return true;
#endif
}

}  // namespace

int Device::ScreenWidth() { return screenWidth; }
int Device::ScreenHeight() { return screenHeight; }

void Device::SetScreenSize(int width, int height) {
  // Sizes are at least 1: a call with 0 and -5 stores 1 by 1.
  int w = width > 0 ? width : 1, h = height > 0 ? height : 1;
  if (w == screenWidth && h == screenHeight) return;
  // Stored before the event, so that handlers asking ScreenWidth or ScreenHeight get the new size.
  screenWidth = w;
  screenHeight = h;
  ScreenSizeChanged().Invoke(w, h);
}

Event<int, int>& Device::ScreenSizeChanged() {
  static Event<int, int> changed;
  return changed;
}

SafeAreaInsets Device::SafeArea() { return safeArea; }

void Device::SetSafeArea(const SafeAreaInsets& insets) {
  // A NaN fails the comparison and becomes 0 as well.
  auto positive = [](float v) { return v > 0 ? v : 0.0f; };
  SafeAreaInsets value{positive(insets.left), positive(insets.right), positive(insets.top), positive(insets.bottom)};
  if (value == safeArea) return;
  safeArea = value;
  // The size passed here is the current one, so a handler must not take the event as proof that
  // width or height changed.
  ScreenSizeChanged().Invoke(screenWidth, screenHeight);
}

float Device::PixelRatio() { return pixelRatio; }
void Device::SetPixelRatio(float ratio) { pixelRatio = ratio > 0 ? ratio : 1.0f; }
bool Device::KeepScreenOn() { return keepScreenOn; }
void Device::SetKeepScreenOn(bool keepOn) { keepScreenOn = keepOn; }

// Reads the leading letters in lower case and looks them up: "de_DE.UTF-8" stops at '_' and gives
// "de", German. An empty or unlisted code gives English.
std::string Device::LanguageFromLocale(const std::string& locale) {
  static const std::map<std::string, std::string> names = {
      {"en", "English"},    {"de", "German"},    {"fr", "French"},    {"es", "Spanish"},    {"it", "Italian"},
      {"pt", "Portuguese"}, {"ja", "Japanese"},  {"ko", "Korean"},    {"zh", "Chinese"},    {"ru", "Russian"},
      {"nl", "Dutch"},      {"sv", "Swedish"},   {"tr", "Turkish"},   {"pl", "Polish"},     {"ar", "Arabic"},
      {"da", "Danish"},     {"fi", "Finnish"},   {"no", "Norwegian"}, {"nb", "Norwegian"},  {"cs", "Czech"},
      {"el", "Greek"},      {"he", "Hebrew"},    {"hu", "Hungarian"}, {"id", "Indonesian"}, {"th", "Thai"},
      {"uk", "Ukrainian"},  {"vi", "Vietnamese"}};
  std::string code;
  for (char c : locale) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  auto it = names.find(code);
  return it == names.end() ? "English" : it->second;
}

std::string Device::SystemLanguage() {
  // The first variable with a usable value decides, in the order of precedence POSIX gives them;
  // unset, empty, "C" and "POSIX" values fall through to the next.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    if (value && *value && std::string(value) != "C" && std::string(value) != "POSIX") return LanguageFromLocale(value);
  }
  return "English";
}

bool Device::IsOpenableLink(const std::string& url) {
  auto startsWith = [&](const char* prefix) {
    std::string p(prefix);
    if (url.size() <= p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    }
    return true;
  };
  if (!startsWith("http://") && !startsWith("https://")) return false;
  for (char c : url) {
    // Without the cast, UTF-8 bytes would be negative where char is signed and count as control
    // characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  }
  return true;
}

bool Device::OpenLink(const std::string& url) {
  if (!IsOpenableLink(url)) {
    Log::Warning("refused to open a link that is not http or https: " + url);
    return false;
  }
  // An installed opener takes the place of xdg-open, but only gets links that passed the check.
  if (Opener()) return Opener()(url);
  return SpawnOpener(url);
}

void Device::SetLinkOpener(std::function<bool(const std::string&)> opener) { Opener() = std::move(opener); }

}  // namespace mr
