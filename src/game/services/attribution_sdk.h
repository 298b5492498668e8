// What the game needs of the install-attribution SDK: a key and the application id, then a
// start that reports the launch. Results come back as calls on a named scene object (see
// AttributionManager). LocalAttributionSdk ships with the game.
#pragma once

#include <string>

namespace mr {

class AttributionSdk {
 public:
  virtual ~AttributionSdk() = default;
  /// Before Initialize.
  virtual void SetDevKey(const std::string& devKey) = 0;
  virtual void SetAppId(const std::string& appId) = 0;
  /// Reports the launch; callbacks go to the scene object named callbackObjectName.
  virtual void Initialize(const std::string& devKey, const std::string& callbackObjectName) = 0;
};

}  // namespace mr
