// Text in character cells: display columns, glyphs, clipping with and
// without an ellipsis, the access key's column, and wrapping.

#include "platform/terminal/text_layout.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/menu_policy.h"
#include "platform/text.h"

namespace {

namespace terminal = platform::terminal;

// Display widths come from the locale, as in the terminal screen.
class TextLayout : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "en_US.UTF-8");
  }
};

const std::string kWide = "\xEF\xBC\xAD\xEF\xBD\x81\xEF\xBD\x83";  // "Ｍａｃ": three fullwidth letters
const std::string kEmoji = "\xF0\x9F\x98\x80";  // U+1F600, four bytes from the lead byte F0, two columns

TEST_F(TextLayout, ColumnsCountWideCharactersTwiceAndMarksNotAtAll) {
  const std::pair<std::string, int> cases[] = {
      {"MacPro1,1", 9}, {kWide, 6}, {"e\xCC\x81", 1} /* e and a combining acute */,
      {"\u21B5", 1},    {"a\tb", 3} /* a control character is one blank */, {"", 0},
      {kEmoji, 2},      {"a" + kEmoji + "b", 4},
  };
  for (const auto& [text, columns] : cases) EXPECT_EQ(terminal::Columns(text), columns) << text;
}

TEST_F(TextLayout, GlyphsTakeEachCharacterWholeWhateverItsLength) {
  const auto glyphs = terminal::Glyphs("a\u00e9\u21B5" + kEmoji + "z");
  ASSERT_EQ(glyphs.size(), 5u);
  const std::pair<std::string, int> expected[] = {{"a", 1}, {"\u00e9", 1}, {"\u21B5", 1}, {kEmoji, 2}, {"z", 1}};
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    EXPECT_EQ(glyphs[i].bytes, expected[i].first) << i;
    EXPECT_EQ(glyphs[i].columns, expected[i].second) << i;
  }
}

TEST_F(TextLayout, ClipNeverSplitsACharacterNorGoesPastItsColumns) {
  const std::tuple<std::string, int, std::string> cases[] = {
      {"MacPro1,1", 20, "MacPro1,1"},
      {"MacPro1,1", 6, "MacPro"},
      {kWide, 5, "\xEF\xBC\xAD\xEF\xBD\x81"},  // two wide letters; half of the third is not drawn
      {kWide, 1, ""},
      {"\u00e9t\u00e9", 2, "\u00e9t"},
      {kEmoji + kEmoji, 3, kEmoji},
      {kEmoji + "x", 1, ""},
  };
  for (const auto& [text, columns, clipped] : cases) {
    EXPECT_EQ(terminal::Clip(text, columns), clipped) << text << " in " << columns;
    EXPECT_LE(terminal::Columns(terminal::Clip(text, columns)), columns);
  }
}

// The layout reads text with the platform's one decoder: an ill-formed
// sequence counts and draws as the U+FFFD the repair for display makes of it.
TEST_F(TextLayout, IllFormedTextIsLaidOutAsItsRepair) {
  const std::string cases[] = {
      "\xFF" "abc",           "\xE0\x80\x80x", "Mac\xC3",         "\xED\xA0\x80ok", "\xF4\x90\x80\x80",
      "\xE2\x82" "\xE2\x82\xAC", "\x80\x80\x80",  "ab\xF0\x9F\x98", "\xC0\xAF",         "\xF0\x9F\x98\x80\xFE",
  };
  for (const std::string& bad : cases) {
    const std::string repaired = platform::ForDisplay(bad);
    EXPECT_EQ(terminal::Clip(bad, 1000), repaired) << testing::PrintToString(bad);
    EXPECT_EQ(terminal::Columns(bad), terminal::Columns(repaired)) << testing::PrintToString(bad);
    EXPECT_EQ(terminal::Glyphs(bad).size(), terminal::Glyphs(repaired).size()) << testing::PrintToString(bad);
    std::string wrapped;
    for (const std::string& line : terminal::Wrap(bad, 1000)) wrapped += line;
    EXPECT_EQ(wrapped, repaired) << testing::PrintToString(bad);
  }
  EXPECT_EQ(terminal::Columns("\xFF" "abc"), 4);
  EXPECT_EQ(terminal::Clip("\xE0\x80\x80x", 10), "\uFFFD\uFFFD\uFFFDx");
}

TEST_F(TextLayout, EllipsisOnlyWhereTheTextDoesNotFit) {
  EXPECT_EQ(terminal::ClipWithEllipsis("MacBookPro11,1", 14), "MacBookPro11,1");
  EXPECT_EQ(terminal::ClipWithEllipsis("MacBookPro11,1", 10), "MacBookPr\u2026");
  EXPECT_EQ(terminal::ClipWithEllipsis(kWide, 4), "\xEF\xBC\xAD\u2026");  // 2 + 1 columns: the second wide letter would make 5
  EXPECT_EQ(terminal::ClipWithEllipsis("abc", 0), "");
  // One column short of the text, and a single column: the ellipsis still shows that text is missing.
  EXPECT_EQ(terminal::ClipWithEllipsis("MacBookPro11,1", 13), "MacBookPro11\u2026");
  EXPECT_EQ(terminal::ClipWithEllipsis("abc", 1), "\u2026");
  EXPECT_EQ(terminal::ClipWithEllipsis("a", 1), "a");
}

TEST_F(TextLayout, AccessKeyColumnIsWhereTheMarkedCharacterIsDrawn) {
  const std::pair<std::string, int> cases[] = {
      {"&File", 0},         {"Cu&t", 2},        {"Select &All", 7},  {"Paste &as", 6} /* not the first "a" */,
      {"Save && E&xit", 8}, {"&&Co", -1},       {"\u00c9&dit", 1},   {kWide + "&x", 6},
      {kEmoji + "&y", 2},   {"Plain", -1},      {"End&", -1},        {"", -1},
  };
  for (const auto& [marked, column] : cases) {
    const platform::AccessKeyMarks marks = platform::ReadAccessKey(marked);
    EXPECT_EQ(terminal::AccessKeyColumn(marks.plain_text, marks.at), column) << marked;
  }
  // A place past the text marks nothing.
  EXPECT_EQ(terminal::AccessKeyColumn("Cut", 3), -1);
  EXPECT_EQ(terminal::AccessKeyColumn("Cut", 9), -1);
}

TEST_F(TextLayout, WrapKeepsWordsWholeBreaksLongOnesAndLosesNothing) {
  using Lines = std::vector<std::string>;
  const std::tuple<std::string, int, Lines> cases[] = {
      {"This is a development release, version 0.1.0", 16,
       Lines{"This is a", "development", "release, version", "0.1.0"}},
      {"Error code: 124", 44, Lines{"Error code: 124"}},
      {"one\ntwo", 10, Lines{"one", "two"}},
      {"MacBookPro11,1", 5, Lines{"MacBo", "okPro", "11,1"}},
      {kWide + kWide, 5, Lines{"\xEF\xBC\xAD\xEF\xBD\x81", "\xEF\xBD\x83\xEF\xBC\xAD", "\xEF\xBD\x81\xEF\xBD\x83"}},
      {"", 10, Lines{""}},
      {kEmoji + kEmoji + kEmoji, 4, Lines{kEmoji + kEmoji, kEmoji}},
  };
  for (const auto& [text, columns, lines] : cases) {
    EXPECT_EQ(terminal::Wrap(text, columns), lines) << text;
    for (const auto& line : terminal::Wrap(text, columns)) EXPECT_LE(terminal::Columns(line), columns) << line;
  }
}

}  // namespace
