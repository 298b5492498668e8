// The attribution SDK's standard in-app event names. The game reports no in-app events yet;
// the names are kept so that one spelling serves when it does.
#pragma once

namespace mr {

struct InAppEventNames {
  static constexpr const char* LEVEL_ACHIEVED = "level_achieved";
  static constexpr const char* TUTORIAL_COMPLETION = "tutorial_completion";
  static constexpr const char* ACHIEVEMENT_UNLOCKED = "achievement_unlocked";
  static constexpr const char* AD_VIEW = "ad_view";
  static constexpr const char* PURCHASE = "purchase";
  static constexpr const char* LOGIN = "login";
  static constexpr const char* SHARE = "share";
  static constexpr const char* INVITE = "invite";
};

}  // namespace mr
