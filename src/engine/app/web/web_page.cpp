/*
 * Thin C++ wrappers over functions that the page implements in JavaScript. Strings cross as C
 * pointers and flags as 0 or 1.
 */
#include "engine/app/web/web_page.h"

#include <cstdlib>

// The page side, in web_page_library.js.
extern "C" {
// C linkage keeps these names unmangled, so the linker can match them to the JavaScript library's
// functions.
void mirage_page_started(const char* scene);
void mirage_page_scene(const char* scene);
void mirage_page_failed(const char* message);
void mirage_page_ended(const char* summary);
void mirage_page_safe_area(float* topRightBottomLeft);
void mirage_page_keep_awake(int on);
void mirage_page_store_saves();
void mirage_page_suspend_sound(int suspend);
int mirage_page_open_link(const char* url);
void mirage_page_forget_gpu_objects();
char* mirage_page_gpu_name();
}

namespace mr::WebPage {

void Started(const std::string& scene) { mirage_page_started(scene.c_str()); }
void SceneChanged(const std::string& scene) { mirage_page_scene(scene.c_str()); }
void Failed(const std::string& message) { mirage_page_failed(message.c_str()); }
void Ended(const std::string& summary) { mirage_page_ended(summary.c_str()); }

SafeAreaInsets SafeAreaCss() {
  // Filled by the page in the order top, right, bottom, left; an edge it leaves unwritten stays 0.
  float values[4] = {0, 0, 0, 0};
  mirage_page_safe_area(values);
  return SafeAreaInsets::FromEdges(values);
}

void KeepAwake(bool on) { mirage_page_keep_awake(on ? 1 : 0); }
void StoreSaves() { mirage_page_store_saves(); }
void SuspendSound(bool suspend) { mirage_page_suspend_sound(suspend ? 1 : 0); }
bool OpenLink(const std::string& url) { return mirage_page_open_link(url.c_str()) != 0; }

void ForgetGpuObjects() { mirage_page_forget_gpu_objects(); }

std::string GpuName() {
  char* name = mirage_page_gpu_name();
  std::string out = name ? name : "";
  // The page hands over a heap string that is this function's to free once copied. A null name
  // gives an empty string, and free() accepts null.
  std::free(name);
  return out;
}

}  // namespace mr::WebPage
