// The advertising SDK's analytics vocabulary: event types and their parameter names. The game
// sends no such events yet; the names are kept so that one spelling serves when it does.
#pragma once

namespace mr {

struct AdEvents {
  struct Types {
    static constexpr const char* LOGIN = "login";
    static constexpr const char* REGISTRATION = "registration";
    static constexpr const char* LEVEL = "level";
    static constexpr const char* TUTORIAL = "tutorial";
    static constexpr const char* IAP = "iap";
    static constexpr const char* SOCIAL = "social";
  };
  struct Params {
    static constexpr const char* LEVEL_ID = "level_id";
    static constexpr const char* SCORE = "score";
    static constexpr const char* AMOUNT = "amount";
    static constexpr const char* CURRENCY = "currency";
    static constexpr const char* ITEM_ID = "item_id";
    static constexpr const char* STATUS = "status";
  };
};

}  // namespace mr
