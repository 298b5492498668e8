/*
 * Keeps the launch settings in memory and logs the start, with a warning if neither SetDevKey nor
 * Initialize supplied a key.
 */
#include "game/services/local_attribution_sdk.h"

#include "engine/core/log.h"

namespace mr {

void LocalAttributionSdk::Initialize(const std::string& devKey, const std::string& callbackObjectName) {
  // An empty argument keeps the key from SetDevKey.
  if (!devKey.empty()) key = devKey;
  callbackObject = callbackObjectName;
  started = true;
  if (key.empty()) {
    Log::Warning("attribution SDK started without a key; launches are recorded on this device only");
  }
  Log::Info("attribution SDK started for " + (appId.empty() ? std::string("an unnamed application") : appId) +
            "; launch recorded");
}

}  // namespace mr
