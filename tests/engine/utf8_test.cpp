// Texts from outside on their way to the JSON writer, a text renderer or a log.
#include "engine/core/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kFffd = "\xEF\xBF\xBD";

TEST(Utf8, WellFormedTextPassesAndEveryBadByteBecomesOneReplacement) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"ВОЗДУШНЫЙ ШАР", "ВОЗДУШНЫЙ ШАР"},
      {"emoji \xF0\x9F\x8E\x88", "emoji \xF0\x9F\x8E\x88"},
      {"\xff", kFffd},
      {"ok\xc3(", "ok" + kFffd + "("},                      // a lead byte without its follower
      {"\xc0\xaf", kFffd + kFffd},                          // overlong '/'
      {"\xed\xa0\x80", kFffd + kFffd + kFffd},              // a surrogate
      {"\xf4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},  // past U+10FFFF
      {"\xe2\x82", kFffd + kFffd},                          // cut short at the end
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(eng::valid_utf8(c.in), c.out) << c.in;
    EXPECT_EQ(eng::is_valid_utf8(c.in), c.in == c.out) << c.in;
    EXPECT_TRUE(eng::is_valid_utf8(eng::valid_utf8(c.in)));
  }
}

TEST(Utf8, AnExcerptIsShortPrintableAndEscaped) {
  struct Case {
    std::string in;
    size_t max;
    std::string out;
  } cases[] = {
      {"1 press 10 20", 60, "1 press 10 20"},
      {std::string(100, 'x'), 10, std::string(10, 'x') + "..."},
      {"a\nb\tc\rd\\e", 60, "a\\nb\\tc\\rd\\\\e"},
      {"\x1b[2J\x7f", 60, "\\x1B[2J\\x7F"},
      {"bad \xff byte", 60, "bad \\xFF byte"},
      {"шар шар", 3, "шар..."},  // characters, not bytes
      {std::string("a\0b", 3), 60, "a\\x00b"},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::excerpt(c.in, c.max), c.out) << c.in;
}

}  // namespace
