#include "platform/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using namespace std::string_literals;

TEST(ToDecimal, PlainDigitsWithoutGroupingOrPadding) {
  const std::pair<std::int32_t, std::string> cases[] = {
      {0, "0"}, {7, "7"}, {12, "12"}, {1000000, "1000000"}, {-1, "-1"},
      {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(platform::ToDecimal(value), text) << value;
}

TEST(Concat, LeftThenRight) {
  EXPECT_EQ(platform::Concat("Error code: ", "127"), "Error code: 127");
  EXPECT_EQ(platform::Concat("", "x"), "x");
  EXPECT_EQ(platform::Concat("a\0"s, "b"), "a\0b"s);
}

TEST(Trim, RemovesWhiteSpaceAtBothEndsOnly) {
  const std::pair<std::string, std::string> cases[] = {
      {"MacBookAir7,2\n", "MacBookAir7,2"},
      {"  MacPro1,1  ", "MacPro1,1"},
      {"\t\r\n\v\fMacmini7,1\r\n", "Macmini7,1"},
      {"line one\nline two\n", "line one\nline two"},
      {"inner  blanks", "inner  blanks"},
      {"", ""},
      {" \n\t ", ""},
      {"\0x\0"s, "\0x\0"s},  // NUL is not white space
      {"\xC2\xA0x", "\xC2\xA0x"},  // nor is a no-break space
  };
  for (const auto& [text, trimmed] : cases) EXPECT_EQ(platform::Trim(text), trimmed) << text;
}

TEST(Compare, ZeroOnlyForEqualBytesAndLetterCaseCounts) {
  EXPECT_EQ(platform::Compare("MacPro1,1", "MacPro1,1"), 0);
  EXPECT_NE(platform::Compare("macpro1,1", "MacPro1,1"), 0);
  EXPECT_NE(platform::Compare("MacBook1,1", "MacBook10,1"), 0);
  EXPECT_NE(platform::Compare("MacBook10,1", "MacBook1,1"), 0);
  EXPECT_NE(platform::Compare("MacPro1,1\0"s, "MacPro1,1"), 0);
  EXPECT_LT(platform::Compare("A", "B"), 0);
  EXPECT_GT(platform::Compare("B", "A"), 0);
}

TEST(DecodeUtf8, ReadsOneCharacterOrTheMaximalPartOfABadOne) {
  struct Case {
    std::string text;
    char32_t point;
    std::size_t length;
    bool valid;
  };
  const Case cases[] = {
      {"A", U'A', 1, true},
      {"\0x"s, 0, 1, true},
      {"\xC3\xA9", 0xE9, 2, true},
      {"\xE2\x86\xB5", 0x21B5, 3, true},
      {"\xF0\x9F\x98\x80", 0x1F600, 4, true},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true},
      {"\x80", 0xFFFD, 1, false},            // a stray continuation byte
      {"\xC0\xAF", 0xFFFD, 1, false},        // an overlong lead
      {"\xE0\x80\x80", 0xFFFD, 1, false},   // overlong: E0 needs A0..BF next
      {"\xED\xA0\x80", 0xFFFD, 1, false},   // a surrogate
      {"\xF4\x90\x80\x80", 0xFFFD, 1, false},  // above U+10FFFF
      {"\xE2\x82", 0xFFFD, 2, false},        // cut short: its whole valid prefix
      {"\xF0\x9F\x98x", 0xFFFD, 3, false},  // broken before its last byte
      {"\xFF", 0xFFFD, 1, false},
  };
  for (const Case& c : cases) {
    const platform::Utf8Char got = platform::DecodeUtf8(c.text);
    EXPECT_EQ(got.point, c.point) << testing::PrintToString(c.text);
    EXPECT_EQ(got.length, c.length) << testing::PrintToString(c.text);
    EXPECT_EQ(got.valid, c.valid) << testing::PrintToString(c.text);
  }
}

TEST(ForDisplay, ReplacesEachInvalidSequenceAndKeepsTheRest) {
  const std::string r = "\xEF\xBF\xBD";
  const std::pair<std::string, std::string> cases[] = {
      {"MacPro1,1", "MacPro1,1"},
      {"Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x92\xBB", "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x92\xBB"},
      {"A\xFF" "B", "A" + r + "B"},                  // a byte that never occurs
      {"\x80\x80", r + r},                            // stray continuation bytes
      {"x\xE2\x82", "x" + r},                         // truncated at the end: one U+FFFD
      {"\xE2\x82x", r + "x"},                         // truncated before an ASCII byte
      {"\xC0\xAF", r + r},                            // overlong form
      {"\xED\xA0\x80", r + r + r},                    // a surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},            // above U+10FFFF
      {"\xF5\x80\x80\x80", r + r + r + r},            // lead bytes F5 to F7 never occur
      {"\xF6\x80\x80\x80", r + r + r + r},
      {"\xF7\xBF\xBF\xBF", r + r + r + r},
      {"\xE0\x80\x80", r + r + r},                    // three-byte overlong forms
      {"\xE0\x9F\xBF", r + r + r},
      {"\xE0\xA0\x80", "\xE0\xA0\x80"},             // the first three-byte form that is not
      {"a\0b"s, "a" + r + "b"},                       // NUL cannot be shown
      {"", ""},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(platform::ForDisplay(text), shown) << text;
}

struct CasePair {
  const char* a;
  const char* b;
  bool equal;
};

TEST(EqualIgnoringCase, FoldsTheWholeAlphabetAndNothingElse) {
  const CasePair pairs[] = {
      {"MacProcID", "MacProcId", true}, {"A", "a", true},   {"Z", "z", true},   {"z", "Z", true},
      {"Multiline", "MultiLine", true}, {"@", "`", false},  {"[", "{", false},  {"abc", "abd", false},
      {"ab", "abc", false},             {"", "", true},     {"\xC3", "\xE3", false},
  };
  for (const CasePair& p : pairs) {
    EXPECT_EQ(platform::EqualIgnoringCase(p.a, p.b), p.equal) << '"' << p.a << "\" vs \"" << p.b << '"';
  }
}

}  // namespace
