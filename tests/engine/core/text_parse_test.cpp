#include "engine/core/text_parse.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>

namespace mr {
namespace {

TEST(TextParse, IntegersAreDecimalWithinTheirRange) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  } cases[] = {
      {"12", 12},
      {"  -3\t", -3},
      {"+4", 4},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"", {}},
      {"2147483648", {}},
      {"+-3", {}},
      {"- 3", {}},
      {"3x", {}},
      {"0x10", {}},
      {"1.0", {}},
      {"1e3", {}},
      {"--1", {}},
  };
  for (const Case& c : cases) {
    int32_t v = -99;
    EXPECT_EQ(TextParse::TryParseInt(c.text, v), c.value.has_value()) << c.text;
    if (c.value) {
      EXPECT_EQ(v, *c.value) << c.text;
    }
  }
}

TEST(TextParse, NumbersAreFiniteDecimalsInAnyLocale) {
  // A locale with a decimal comma must not change what the files mean.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  struct Case {
    const char* text;
    std::optional<float> value;
  } cases[] = {
      {"0.5", 0.5f}, {"-.25", -0.25f}, {" 1e-1 ", 0.1f}, {"3.", 3.0f},  {"+2E2", 200.0f}, {"", {}},     {".", {}},
      {"1e", {}},    {"nan", {}},      {"Inf", {}},      {"0x1p3", {}}, {"1,5", {}},      {"1e39", {}}, {"2.5f", {}},
  };
  for (const Case& c : cases) {
    float v = -99;
    EXPECT_EQ(TextParse::TryParseFloat(c.text, v), c.value.has_value()) << c.text;
    if (c.value) {
      EXPECT_FLOAT_EQ(v, *c.value) << c.text;
    }
  }
  std::setlocale(LC_NUMERIC, "C");
}

TEST(TextParse, SplitKeepsEveryEmptyField) {
  EXPECT_EQ(TextParse::Split("a,,b,", ','), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(TextParse::Split("", ','), (std::vector<std::string>{""}));
  EXPECT_EQ(TextParse::Trim(" \t x y \r\n"), "x y");
  EXPECT_TRUE(TextParse::IsBlank(" \r"));
}

}  // namespace
}  // namespace mr
