// A read-only JSON document for the game's plain records (localization tables): parse a text,
// then walk its objects, arrays and strings. Parse errors and wrong types raise mr::Error with
// a message that says where and what, so a loader can name the file in front of it.
//
//   JsonValue doc = JsonValue::Parse(text);
//   for (const JsonValue& item : doc.Member("items").Items()) use(item.Member("key").String());
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace mr {

class JsonValue {
 public:
  enum class Type { Null, Boolean, Number, String, Array, Object };

  /// The document in text (UTF-8); mr::Error "line L, column C: ..." when it is not JSON.
  static JsonValue Parse(const std::string& text);

  JsonValue();
  ~JsonValue();
  JsonValue(const JsonValue&);
  JsonValue& operator=(const JsonValue&);

  Type GetType() const;
  /// "object", "array", "string", ... (for messages).
  std::string TypeName() const;
  bool IsObject() const { return GetType() == Type::Object; }
  bool IsArray() const { return GetType() == Type::Array; }
  bool IsString() const { return GetType() == Type::String; }

  bool HasMember(const std::string& name) const;
  /// The member of an object; mr::Error when this is no object or has no such member.
  JsonValue Member(const std::string& name) const;
  /// The elements of an array; mr::Error when this is no array.
  std::vector<JsonValue> Items() const;
  /// The text of a string; mr::Error when this is no string.
  std::string String() const;

 private:
  struct Impl;
  std::shared_ptr<const Impl> impl;
};

}  // namespace mr
