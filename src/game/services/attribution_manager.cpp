/*
 * Keeps one attribution manager across scene loads. Awake settles the SDK and the identifiers,
 * Start hands them over and launches the SDK, and the remaining methods receive its results by way
 * of the object's name.
 */
#include "game/services/attribution_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/device.h"
#include "game/services/local_attribution_sdk.h"
#include "game/services/service_settings.h"

namespace mr {

void AttributionManager::Awake() {
  // A later manager removes its own object and leaves the registered one, with its SDK and keys,
  // untouched.
  if (instance) {
    Destroy(GetGameObject());
    return;
  }
  instance = this;
  // Attribution reports the launch even when the player switches away straight after it.
  Application::SetRunInBackground(true);
  DontDestroyOnLoad(GetGameObject());
  if (!sdk) sdk = std::make_shared<LocalAttributionSdk>();
  // Settings are loaded just when an identifier is missing, and each is filled separately, so a
  // value set in the scene wins over the settings.
  if (ATTRIBUTION_DEV_KEY.empty() || applicationId.empty()) {
    if (!serviceSettings) serviceSettings = std::make_shared<ServiceSettings>(ServiceSettings::Load());
    if (ATTRIBUTION_DEV_KEY.empty()) ATTRIBUTION_DEV_KEY = serviceSettings->attributionDevKey;
    if (applicationId.empty()) applicationId = serviceSettings->applicationId;
  }
}

void AttributionManager::OnDestroy() {
  // Checked because a duplicate being destroyed must leave the live manager registered.
  if (instance == this) instance = nullptr;
}

void AttributionManager::Start() {
  // Key and application id go in first because Initialize already reports the launch. The object's
  // name is how the SDK finds the callbacks below.
  sdk->SetDevKey(ATTRIBUTION_DEV_KEY);
  sdk->SetAppId(applicationId);
  sdk->Initialize(ATTRIBUTION_DEV_KEY, GetGameObject()->Name());
}

// The text is logged as received and never parsed, so this handler depends on no particular
// format.
void AttributionManager::OnConversionDataSuccess(const std::string& data) {
  Log::Debug("attribution: conversion data " + data);
}
void AttributionManager::OnConversionDataFail(const std::string& error) {
  Log::Debug("attribution: conversion data failed " + error);
}
void AttributionManager::OnAppOpenAttribution(const std::string& data) { Log::Debug("attribution: app open " + data); }
void AttributionManager::OnAppOpenAttributionFailure(const std::string& error) {
  Log::Debug("attribution: app open failed " + error);
}
void AttributionManager::DidFinishValidateReceipt(const std::string& result) {
  Log::Debug("attribution: receipt " + result);
}
void AttributionManager::DidFinishValidateReceiptWithError(const std::string& error) {
  Log::Debug("attribution: receipt failed " + error);
}
void AttributionManager::OnInAppBillingSuccess() { Log::Debug("attribution: in-app billing succeeded"); }
void AttributionManager::OnInAppBillingFailure(const std::string& error) {
  Log::Debug("attribution: in-app billing failed " + error);
}
void AttributionManager::OnInviteLinkGenerated(const std::string& link) {
  Log::Debug("attribution: invite link " + link);
}

void AttributionManager::OnOpenStoreLinkGenerated(const std::string& link) {
  Log::Debug("attribution: store link " + link);
  // The one callback with an effect beyond the log.
  Device::OpenLink(link);
}

}  // namespace mr
