// The game's own stand-in for the attribution SDK: it records and logs the launch, and sends
// nothing anywhere. The key is kept, never logged.
#pragma once

#include "game/services/attribution_sdk.h"

namespace mr {

class LocalAttributionSdk : public AttributionSdk {
 public:
  void SetDevKey(const std::string& devKey) override { key = devKey; }
  void SetAppId(const std::string& id) override { appId = id; }
  void Initialize(const std::string& devKey, const std::string& callbackObjectName) override;

  bool IsStarted() const { return started; }
  bool HasDevKey() const { return !key.empty(); }
  const std::string& AppId() const { return appId; }
  const std::string& CallbackObjectName() const { return callbackObject; }

 private:
  std::string key;
  std::string appId;
  std::string callbackObject;
  bool started = false;
};

}  // namespace mr
