/*
 * Pins what the static TextParse helpers accept, refuse and print. The two number tests walk
 * tables in which an empty optional marks text that must be refused, so one loop checks both the
 * returned flag and the parsed value. The remaining tests cover text shown in messages, the line
 * length limit and field splitting.
 */
#include "engine/core/text_parse.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

#include "engine/core/error.h"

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
    // No case expects -99, so a parse that reports success without writing v fails the comparison
    // below.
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
  // The locale belongs to the whole process, so it is set to "C" again for tests that run
  // afterwards.
  std::setlocale(LC_NUMERIC, "C");
}

TEST(TextParse, ShownValuesAreEscapedAndCut) {
  EXPECT_EQ(TextParse::Shown("Road:2x2"), "Road:2x2");
  // The explicit length of 9 keeps the zero byte in the string, where a bare literal would end.
  // Bytes from 0x7f up are escaped one by one, so a two-byte UTF-8 letter gives two escapes.
  EXPECT_EQ(TextParse::Shown(std::string("a\tb\r\n\x00\x7f\xc3\xa9", 9)), "a\\tb\\r\\n\\x00\\x7f\\xc3\\xa9");
  EXPECT_EQ(TextParse::Shown(std::string(100, 'x')), std::string(80, 'x') + "... (100 bytes)");
  EXPECT_EQ(TextParse::Shown("abcdef", 3), "abc... (6 bytes)");
}

TEST(TextParse, LinesPastTheLimitAreRefusedWithTheirPlace) {
  EXPECT_NO_THROW(TextParse::CheckLineLength("t.csv", 0, std::string(TextParse::MAX_LINE_LENGTH, 'a')));
  try {
    TextParse::CheckLineLength("t.csv", 4, std::string(TextParse::MAX_LINE_LENGTH + 1, 'a'));
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "t.csv:5: the line is 65537 bytes long, over the limit of 65536 bytes");
  }
}

TEST(TextParse, SplitKeepsEveryEmptyField) {
  // Three separators give four fields, the last one empty; empty text still gives one field.
  EXPECT_EQ(TextParse::Split("a,,b,", ','), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(TextParse::Split("", ','), (std::vector<std::string>{""}));
  EXPECT_EQ(TextParse::Trim(" \t x y \r\n"), "x y");
  EXPECT_TRUE(TextParse::IsBlank(" \r"));
}

}  // namespace
}  // namespace mr
