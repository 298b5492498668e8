/*
 * Keeps one program-wide list of enabled lights: enabling adds a light once, disabling or
 * destroying takes it out, and callers get their own copy of the list.
 */
#include "engine/render/light.h"

#include <algorithm>

namespace mr {
namespace {
std::vector<Light*>& ActiveList() {
  static std::vector<Light*> list;
  return list;
}
}  // namespace

Light::Light() = default;

Light::~Light() { OnDisable(); }

std::vector<Light*> Light::AllLights() { return ActiveList(); }

void Light::OnEnable() {
  auto& list = ActiveList();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Light::OnDisable() {
  auto& list = ActiveList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace mr
