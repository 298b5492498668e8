// Starts the install-attribution SDK when the first scene activates (key, application id,
// callback object) and logs what it reports back. Nothing of it feeds into the game, except a
// generated store link, which opens in the system's browser.
#pragma once

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "game/services/attribution_sdk.h"

namespace mr {

struct ServiceSettings;

class AttributionManager : public Behaviour {
 public:
  static inline AttributionManager* instance = nullptr;

  /// The application's key for the attribution service (22 characters); from the service
  /// settings when empty.
  std::string ATTRIBUTION_DEV_KEY;
  /// The application package identifier; from the service settings when empty.
  std::string applicationId;
  /// The SDK behind this manager; the local stand-in when none is set in the scene.
  std::shared_ptr<AttributionSdk> sdk;
  std::shared_ptr<const ServiceSettings> serviceSettings;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Results of the SDK, delivered on the main thread; each is only logged.
  void OnConversionDataSuccess(const std::string& conversionData);
  void OnConversionDataFail(const std::string& error);
  void OnAppOpenAttribution(const std::string& attributionData);
  void OnAppOpenAttributionFailure(const std::string& error);
  void DidFinishValidateReceipt(const std::string& result);
  void DidFinishValidateReceiptWithError(const std::string& error);
  void OnInAppBillingSuccess();
  void OnInAppBillingFailure(const std::string& error);
  void OnInviteLinkGenerated(const std::string& link);
  /// Opens the link with the system's link opener (http and https links only).
  void OnOpenStoreLinkGenerated(const std::string& link);
};

}  // namespace mr
