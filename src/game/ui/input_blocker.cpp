/*
 * Tracks which objects currently hold input blocked and keeps the sign in step with them. Whether
 * input is blocked is worked out from the list on each query, with no separate flag, and
 * SetBlockInput drops dead entries before it changes the list.
 */
#include "game/ui/input_blocker.h"

#include <algorithm>

#include "engine/core/error.h"
#include "engine/core/game_object.h"

namespace mr::ui {

// Destroyed requesters are ignored here too, so the answer is right even before Prune has run.
bool InputBlocker::IsInputBlocked() const {
  return std::any_of(requesters.begin(), requesters.end(), [](const Ref<GameObject>& r) { return bool(r); });
}

void InputBlocker::Prune() {
  // A requester destroyed before it released its block (its scene was unloaded mid-click)
  // would otherwise lock every control for the rest of the run.
  size_t before = requesters.size();
  std::erase_if(requesters, [](const Ref<GameObject>& r) { return !r; });
  if (before > 0 && requesters.empty() && inputBlockSign) inputBlockSign->SetActive(false);
}

std::vector<std::string> InputBlocker::Requesters() const {
  std::vector<std::string> names;
  for (const Ref<GameObject>& r : requesters) {
    if (GameObject* o = r.Get()) names.push_back(o->Name());
  }
  return names;
}

void InputBlocker::SetBlockInput(GameObject* requester, bool block) {
  // Pruning first lets the last live release empty the list: if A was destroyed and B now
  // releases, a leftover A would keep the sign visible.
  Prune();
  if (!requester) throw Error("SetBlockInput needs a requester");
  auto found = std::find_if(requesters.begin(), requesters.end(),
                            [&](const Ref<GameObject>& r) { return r.Get() == requester; });
  if (block) {
    if (inputBlockSign) inputBlockSign->SetActive(true);
    // Blocks are not counted: a requester that blocks twice has one entry, and a single release
    // frees it.
    if (found == requesters.end()) requesters.emplace_back(requester);
    return;
  }
  if (found == requesters.end()) {
    std::string names;
    for (const std::string& name : Requesters())
      names += (names.empty() ? "" : ", ") + name;
    throw Error("UNSET INPUT BLOCK SEQUENCE NOT PROPER requester=" + requester->Name() + " [" + names + "]");
  }
  requesters.erase(found);
  if (requesters.empty() && inputBlockSign) inputBlockSign->SetActive(false);
}

}  // namespace mr::ui
