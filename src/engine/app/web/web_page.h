// What the browser build asks of the page around the canvas (web_page_library.js holds the
// other side): markers for the loading screen and the browser test, the safe area, the screen
// wake lock, the lasting copy of the save folder, sound suspension and links.
#pragma once

#include <string>

#include "engine/platform/device.h"

namespace mr::WebPage {

/// The first frame of the first scene is on screen: the loading screen goes.
void Started(const std::string& scene);
/// The active scene changed.
void SceneChanged(const std::string& scene);
/// The game cannot run; the page shows the message.
void Failed(const std::string& message);
/// The game ended (it quit, or the asked seconds ran out) with this summary line.
void Ended(const std::string& summary);

/// The browser's env(safe-area-inset-*) values, in CSS pixels.
SafeAreaInsets SafeAreaCss();
/// Holds or lets go of a screen wake lock where the browser has one.
void KeepAwake(bool on);
/// Copies the save folder to the browser's lasting storage (IndexedDB), in the background.
void StoreSaves();
/// Suspends or resumes every sound context of the page.
void SuspendSound(bool suspend);
/// Opens an http(s) link in a new tab (the browser does not say whether it blocked it).
bool OpenLink(const std::string& url);
/// Forgets every object of a lost WebGL context once the browser gave it back (a new renderer
/// makes its own; the old one's deletes then touch nothing).
void ForgetGpuObjects();
/// The GPU's name: the unmasked renderer where the browser tells it, else WebGL's own.
std::string GpuName();

}  // namespace mr::WebPage
