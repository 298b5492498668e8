/*
 * Wraps the nlohmann JSON library so that its types stay out of the header and its exceptions
 * leave as mr::Error. Parse fills an Impl and returns a value pointing to it; Member and Items
 * then step down the tree, each result holding its own copy of the part it names. Methods that
 * need a certain type test it first and name the type found when they throw.
 */
#include "engine/core/json.h"

#include <nlohmann/json.hpp>

#include "engine/core/error.h"

namespace mr {

struct JsonValue::Impl {
  nlohmann::json value;
};

namespace {

// Line and column of a byte offset, for messages a person can follow in an editor.
std::string Where(const std::string& text, size_t offset) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

// A default value is JSON null with an Impl of its own, so the methods can follow impl without a
// check.
JsonValue::JsonValue() : impl(std::make_shared<Impl>()) {}
JsonValue::~JsonValue() = default;
// Copies share one Impl; it is const through the pointer, so no copy can change what another sees.
JsonValue::JsonValue(const JsonValue&) = default;
JsonValue& JsonValue::operator=(const JsonValue&) = default;

JsonValue JsonValue::Parse(const std::string& text) {
  auto parsed = std::make_shared<Impl>();
  try {
    parsed->value = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // The library's own message ends with a description of what it expected.
    std::string what = e.what();
    size_t colon = what.rfind(": ");
    std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
    // The library counts bytes from 1 and Where from 0; the test keeps a byte of 0 from wrapping
    // round to a huge size_t.
    throw Error(Where(text, e.byte > 0 ? e.byte - 1 : 0) + ": " + reason);
  } catch (const nlohmann::json::exception& e) {
    // Text that is JSON but that the library cannot hold, such as a number past a double
    // ("1e999"): without the library's "[json.exception...]" tag.
    std::string what = e.what();
    size_t tag = what.find("] ");
    throw Error("the JSON cannot be read: " + (tag == std::string::npos ? what : what.substr(tag + 2)));
  }
  JsonValue value;
  value.impl = parsed;
  return value;
}

JsonValue::Type JsonValue::GetType() const {
  switch (impl->value.type()) {
    case nlohmann::json::value_t::boolean:
      return Type::Boolean;
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return Type::Number;
    case nlohmann::json::value_t::string:
      return Type::String;
    case nlohmann::json::value_t::array:
      return Type::Array;
    case nlohmann::json::value_t::object:
      return Type::Object;
    default:
      return Type::Null;
  }
}

std::string JsonValue::TypeName() const {
  switch (GetType()) {
    case Type::Boolean:
      return "boolean";
    case Type::Number:
      return "number";
    case Type::String:
      return "string";
    case Type::Array:
      return "array";
    case Type::Object:
      return "object";
    default:
      return "null";
  }
}

bool JsonValue::HasMember(const std::string& name) const {
  return impl->value.is_object() && impl->value.contains(name);
}

JsonValue JsonValue::Member(const std::string& name) const {
  if (!impl->value.is_object()) throw Error("expected an object with \"" + name + "\", found " + TypeName());
  auto it = impl->value.find(name);
  if (it == impl->value.end()) throw Error("the object has no member \"" + name + "\"");
  JsonValue member;
  // Copies the whole subtree, so the member can outlive its parent, at a cost that grows with its
  // size.
  member.impl = std::make_shared<Impl>(Impl{*it});
  return member;
}

std::vector<JsonValue> JsonValue::Items() const {
  if (!impl->value.is_array()) throw Error("expected an array, found " + TypeName());
  std::vector<JsonValue> items;
  items.reserve(impl->value.size());
  for (const nlohmann::json& element : impl->value) {
    JsonValue item;
    item.impl = std::make_shared<Impl>(Impl{element});
    items.push_back(std::move(item));
  }
  return items;
}

std::string JsonValue::String() const {
  if (!impl->value.is_string()) throw Error("expected a string, found " + TypeName());
  return impl->value.get<std::string>();
}

}  // namespace mr
