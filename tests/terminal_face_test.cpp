// The terminal's face as laid out in cells, without a terminal: every row of
// a window in colour, in 256 colours and without colour, the window box at
// every terminal size and the notice where it does not fit, wide text, the
// message box, and an open menu: its entries' looks and its place near the
// terminal's right edge.

#include "platform/terminal/terminal_face.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/menu_policy.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/window_description.h"

namespace {

using platform::Color;
using platform::LabelDescription;
using platform::MenuDescription;
using platform::TextAlign;
using platform::WindowDescription;
namespace terminal = platform::terminal;
using terminal::Cell;
using terminal::Grid;

class TerminalFace : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::setlocale(LC_CTYPE, "C.UTF-8") && !std::setlocale(LC_CTYPE, "C.utf8")) {
      GTEST_SKIP() << "no UTF-8 locale here to measure wide characters in";
    }
  }
};

constexpr Color kBlack{0x000000}, kGreen{0x00FF00}, kRed{0xFF0000};

LabelDescription Label(std::string text, Color color, int left, int top, int width, TextAlign align = TextAlign::Left) {
  LabelDescription l;
  l.name = text;
  l.text = std::move(text);
  l.color = color;
  l.align = align;
  l.left = left;
  l.top = top;
  l.width = width;
  l.height = 16;
  l.room = {0, 210};
  return l;
}

// A window 210 x 256 layout pixels: 30 x 16 cells inside, a box of 32 x 20
// with its border, title, menu line and rule. Six rows of a black caption
// (from 28 pixels, 4 cells in) and a value (from 140 pixels, 20 cells in),
// the values green and red by turns, one row (16 pixels) apart from 48 down.
WindowDescription Report() {
  WindowDescription w;
  w.title = "Report";
  w.width = 210;
  w.height = 256;
  for (int row = 0; row < 6; ++row) {
    w.labels.push_back(Label("Cap" + std::to_string(row), kBlack, 28, 48 + 32 * row, 84));
    w.labels.push_back(Label(row % 2 ? "No" : "Yes", row % 2 ? kRed : kGreen, 140, 48 + 32 * row, 56));
    w.labels.back().room = {112, 210};
  }
  return w;
}

// The cells from row, column on that hold `text` (one byte a character).
void ExpectText(const Grid& grid, int row, int column, std::string_view text, const std::string& where) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    EXPECT_EQ(grid.At(row, column + static_cast<int>(i)).text, std::string(1, text[i]))
        << where << ": column " << column + static_cast<int>(i) << " of row " << row << " is "
        << grid.RowText(row);
  }
}

struct DepthCase {
  const char* name;
  int colours;
  Cell black, green, red;  // how a character of each colour looks
};
void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.name; }

const DepthCase kDepths[] = {
    // Without colour: green bold, red underlined, black plain, all in the terminal's own colours.
    {"Mono", 2, {"x", terminal::Line::None, -1, terminal::kPlain}, {"x", terminal::Line::None, -1, terminal::kBold},
     {"x", terminal::Line::None, -1, terminal::kUnderline}},
    {"EightColours", 8, {"x", terminal::Line::None, 0, terminal::kPlain}, {"x", terminal::Line::None, 2, terminal::kPlain},
     {"x", terminal::Line::None, 1, terminal::kPlain}},
    {"CubeOf256", 256, {"x", terminal::Line::None, 16, terminal::kPlain},
     {"x", terminal::Line::None, 46, terminal::kPlain}, {"x", terminal::Line::None, 196, terminal::kPlain}},
};

class TerminalFaceDepths : public TerminalFace, public testing::WithParamInterface<DepthCase> {};

// On a terminal of 40 x 24 the window box stands at column 4, row 2; its
// content starts one column and three rows further in.
TEST_P(TerminalFaceDepths, EveryRowShowsItsCaptionBlackAndItsValueInItsColour) {
  const DepthCase& c = GetParam();
  const WindowDescription window = Report();
  const terminal::Face face = terminal::LayOut(&window, {}, std::nullopt, "App", 40, 24, c.colours);
  for (int row = 0; row < 6; ++row) {
    const int y = 2 + 3 + 3 + 2 * row;
    const std::string caption = "Cap" + std::to_string(row), value = row % 2 ? "No" : "Yes";
    const Cell& value_look = row % 2 ? c.red : c.green;
    ExpectText(face.grid, y, 4 + 1 + 4, caption, caption);
    ExpectText(face.grid, y, 4 + 1 + 20, value, caption);
    for (int i = 0; i < static_cast<int>(caption.size()); ++i) {
      const Cell& cell = face.grid.At(y, 4 + 1 + 4 + i);
      EXPECT_EQ(cell.colour, c.black.colour) << caption;
      EXPECT_EQ(cell.attributes, c.black.attributes) << caption;
    }
    for (int i = 0; i < static_cast<int>(value.size()); ++i) {
      const Cell& cell = face.grid.At(y, 4 + 1 + 20 + i);
      EXPECT_EQ(cell.colour, value_look.colour) << caption << " " << value;
      EXPECT_EQ(cell.attributes, value_look.attributes) << caption << " " << value;
    }
  }
  // The border, title and rule are black, the title bold.
  EXPECT_EQ(face.grid.At(2, 4).line, terminal::Line::TopLeft);
  EXPECT_EQ(face.grid.At(2, 4).colour, c.black.colour);
  const int title_at = 4 + 1 + (30 - 8) / 2;  // " Report " centred in the top edge
  ExpectText(face.grid, 2, title_at, " Report ", "title");
  EXPECT_EQ(face.grid.At(2, title_at + 1).attributes, c.black.attributes | terminal::kBold);
  EXPECT_EQ(face.grid.At(4, 4).line, terminal::Line::LeftTee);
  EXPECT_EQ(face.grid.At(4, 35).line, terminal::Line::RightTee);
}

INSTANTIATE_TEST_SUITE_P(, TerminalFaceDepths, testing::ValuesIn(kDepths),
                         [](const auto& info) { return std::string(info.param.name); });

// A label's colour is drawn as the nearest the terminal has: among eight
// colours each channel is on from 0x60; in 256, each channel takes the
// nearest of the cube's levels 0, 95, 135, 175, 215 and 255, on either side
// of the points halfway between them.
TEST_F(TerminalFace, ColoursAreTheNearestTheTerminalHas) {
  struct Case {
    Color colour;
    int of_8, of_256;
  };
  const Case cases[] = {
      {Color{0x2F2F2F}, terminal::kBlack, 16},  {Color{0x303030}, terminal::kBlack, 16 + 36 + 6 + 1},
      {Color{0x5F0000}, terminal::kBlack, 16 + 36}, {Color{0x600000}, terminal::kRed, 16 + 36},
      {Color{0x007200}, terminal::kGreen, 16 + 6}, {Color{0x000074}, terminal::kBlue, 16 + 2},
      {Color{0xC4C4C4}, terminal::kWhite, 16 + 4 * 43}, {Color{0xECECEC}, terminal::kWhite, terminal::kCubeWhite},
  };
  for (const Case& c : cases) {
    WindowDescription window = Report();
    window.labels = {Label("x", c.colour, 28, 48, 84)};
    const std::pair<int, int> depths[] = {{8, c.of_8}, {256, c.of_256}};
    for (const auto& [colours, expected] : depths) {
      const terminal::Face face = terminal::LayOut(&window, {}, std::nullopt, "App", 40, 24, colours);
      EXPECT_EQ(face.grid.At(2 + 3 + 3, 4 + 1 + 4).colour, expected)
          << std::hex << "#" << c.colour.rgb << std::dec << " among " << colours << " colours";
    }
  }
}

// At every terminal size the window box is whole and centred, or, where it
// does not fit, the notice says how large the terminal must be.
TEST_F(TerminalFace, TheWindowBoxIsWholeAtEverySizeOrANoticeSaysWhatItNeeds) {
  const WindowDescription window = Report();
  for (int columns = 20; columns <= 44; ++columns) {
    for (int rows = 10; rows <= 26; ++rows) {
      const terminal::Face face = terminal::LayOut(&window, {}, std::nullopt, "App", columns, rows, 8);
      const std::string size = std::to_string(columns) + " x " + std::to_string(rows);
      if (columns >= 32 && rows >= 20) {
        const int top = (rows - 20) / 2, left = (columns - 32) / 2;
        EXPECT_EQ(face.grid.At(top, left).line, terminal::Line::TopLeft) << size;
        EXPECT_EQ(face.grid.At(top, left + 31).line, terminal::Line::TopRight) << size;
        EXPECT_EQ(face.grid.At(top + 19, left).line, terminal::Line::BottomLeft) << size;
        EXPECT_EQ(face.grid.At(top + 19, left + 31).line, terminal::Line::BottomRight) << size;
        if (left > 0) {
          EXPECT_EQ(face.grid.At(top, left - 1), Cell{}) << size;
        }
        if (top > 0) {
          EXPECT_EQ(face.grid.At(top - 1, left), Cell{}) << size;
        }
        continue;
      }
      std::string shown;
      for (int y = 0; y < rows; ++y) {
        std::string line = face.grid.RowText(y);
        line.erase(line.find_last_not_of(' ') + 1);
        if (!line.empty()) shown += (shown.empty() ? "" : " ") + line;
        EXPECT_EQ(face.grid.At(y, 0).line, terminal::Line::None) << size;
      }
      EXPECT_EQ(shown, "The terminal is too small for the window: make it at least 32 x 20.") << size;
    }
  }
}

// The window's box, in cells: its content area (7 pixels a column, 16 a row,
// to the nearest cell) with the border, title, menu line and rule; the
// layout draws the box where the terminal holds that many cells, and else
// names that size in its notice.
TEST_F(TerminalFace, TheWindowBoxSizeIsTheOneTheLayoutNeeds) {
  const std::tuple<int, int, int, int> cases[] = {
      // width, height in layout pixels; box columns, rows
      {210, 256, 32, 20}, {213, 252, 32, 20}, {10, 7, 3, 4},   {11, 8, 4, 5},
      {0, 0, 2, 4},       {7, 16, 3, 5},      {350, 120, 52, 12},
  };
  for (const auto& [width, height, columns, rows] : cases) {
    WindowDescription window;
    window.width = width;
    window.height = height;
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    const terminal::BoxSize box = terminal::WindowBoxSize(window);
    EXPECT_EQ(box.columns, columns) << size;
    EXPECT_EQ(box.rows, rows) << size;
    const terminal::Face fits = terminal::LayOut(&window, {}, std::nullopt, "App", columns, rows, 8);
    EXPECT_EQ(fits.grid.At(0, 0).line, terminal::Line::TopLeft) << size;
    EXPECT_EQ(fits.grid.At(rows - 1, columns - 1).line, terminal::Line::BottomRight) << size;
    const std::string needs = "make it at least " + std::to_string(columns) + " x " + std::to_string(rows);
    for (const auto& [less_columns, less_rows] : {std::pair{columns - 1, rows + 40}, std::pair{columns + 40, rows - 1}}) {
      const terminal::Face small = terminal::LayOut(&window, {}, std::nullopt, "App", less_columns, less_rows, 8);
      for (const Cell& cell : small.grid.cells) {  // no piece of a box: the notice instead
        EXPECT_EQ(cell.line, terminal::Line::None) << size << " in " << less_columns << " x " << less_rows;
      }
    }
    const terminal::Face wide = terminal::LayOut(&window, {}, std::nullopt, "App", columns + 40, rows - 1, 8);
    std::string shown;
    for (int y = 0; y < wide.grid.rows; ++y) shown += wide.grid.RowText(y) + " ";
    std::string joined;  // the notice wraps: its words joined by single blanks
    for (char c : shown) {
      if (c != ' ' || (!joined.empty() && joined.back() != ' ')) joined += c;
    }
    EXPECT_NE(joined.find(needs), std::string::npos) << size << ": " << joined;
  }
}

TEST_F(TerminalFace, AMessageBoxStandsInTheMiddleOrTheNoticeSaysItWaits) {
  const std::string text = "Error code: 3";
  // 44 columns of text (less where the terminal is narrower) and a border of two on each side.
  const terminal::Face wide = terminal::LayOut(nullptr, {}, text, "App", 60, 10, 2);
  EXPECT_TRUE(wide.message_shown);
  const int left = (60 - 48) / 2, top = (10 - 5) / 2;
  EXPECT_EQ(wide.grid.At(top, left).line, terminal::Line::TopLeft);
  EXPECT_EQ(wide.grid.At(top + 4, left + 47).line, terminal::Line::BottomRight);
  ExpectText(wide.grid, top + 1, left + 2, text, "message");
  const int ok_at = left + 1 + (46 - 6) / 2;
  ExpectText(wide.grid, top + 3, ok_at, "[ OK ]", "OK");
  EXPECT_EQ(wide.grid.At(top + 3, ok_at).attributes, terminal::kReverse);

  const terminal::Face small = terminal::LayOut(nullptr, {}, text, "App", 60, 4, 2);
  EXPECT_FALSE(small.message_shown);
  EXPECT_EQ(small.grid.RowText(0).substr(0, 41), "The terminal is too small to show a messa");
}

// A message box of one line of text is 5 rows high and, on a terminal
// narrower than its 48 columns, as wide as the terminal: it shows from
// exactly the size it needs, and below that the notice says how large the
// terminal must be.
TEST_F(TerminalFace, AMessageBoxShowsFromExactlyTheSizeItNeeds) {
  struct Case {
    int columns, rows;
    bool shown;
  };
  const Case cases[] = {{48, 5, true}, {48, 4, false}, {60, 5, true}, {20, 5, true}, {20, 4, false}};
  for (const Case& c : cases) {
    const std::string size = std::to_string(c.columns) + " x " + std::to_string(c.rows);
    const terminal::Face face = terminal::LayOut(nullptr, {}, std::string("Error code: 3"), "App", c.columns, c.rows, 2);
    EXPECT_EQ(face.message_shown, c.shown) << size;
    if (c.shown) {
      const int width = std::min(48, c.columns);
      const int left = (c.columns - width) / 2;
      EXPECT_EQ(face.grid.At(0, left).line, terminal::Line::TopLeft) << size << ": " << face.grid.RowText(0);
      EXPECT_EQ(face.grid.At(4, left + width - 1).line, terminal::Line::BottomRight) << size << ": " << face.grid.RowText(4);
    } else {
      EXPECT_EQ(face.grid.RowText(0).rfind("The terminal is", 0), 0u) << size << ": " << face.grid.RowText(0);
    }
  }
}

TEST_F(TerminalFace, WideCharactersTakeTwoColumnsAndAreNeverSplit) {
  WindowDescription window = Report();
  window.labels = {Label("日本語", kBlack, 28, 48, 28)};  // a box of 4 columns: two characters and no more
  window.labels[0].room = {28, 56};
  const terminal::Face face = terminal::LayOut(&window, {}, std::nullopt, "App", 32, 20, 2);
  const int y = 3 + 3, x = 1 + 4;
  EXPECT_EQ(face.grid.At(y, x).text, "日");
  EXPECT_EQ(face.grid.At(y, x + 1).text, "");
  EXPECT_EQ(face.grid.At(y, x + 2).text, "\u2026");  // shortened: one character and the ellipsis
  EXPECT_EQ(face.grid.At(y, x + 3).text, " ");
  window.labels[0].width = 42;  // 6 columns: the whole text
  const terminal::Face whole = terminal::LayOut(&window, {}, std::nullopt, "App", 32, 20, 2);
  EXPECT_EQ(whole.grid.At(y, x + 2).text, "本");
  EXPECT_EQ(whole.grid.At(y, x + 4).text, "語");
  EXPECT_EQ(whole.grid.At(y, x + 5).text, "");
}

// An entry as the run time describes it for the terminal: its access key
// and the shortcut it shows read from its text and shortcut.
MenuDescription Entry(std::string text, std::string plain, std::optional<std::string> shortcut, bool enabled = true) {
  MenuDescription e;
  const platform::AccessKeyMarks marks = platform::ReadAccessKey(text);
  e.text = std::move(text);
  e.plain_text = std::move(plain);
  e.access_key = marks.key;
  e.access_key_at = marks.at;
  e.shortcut = std::move(shortcut);
  if (e.shortcut) {
    e.shown_shortcut = platform::ShownShortcut(*e.shortcut, terminal::kTerminalTraits.command_key,
                                               terminal::kTerminalTraits.undeliverable_letters);
  }
  e.enabled = enabled;
  return e;
}

TEST_F(TerminalFace, AnOpenMenuShowsItsEntriesSelectionAccessKeysAndDeliverableShortcuts) {
  WindowDescription window = Report();
  MenuDescription bar, file = Entry("&File", "File", std::nullopt), edit = Entry("&Edit", "Edit", std::nullopt);
  edit.children = {Entry("&Undo", "Undo", "Cmd+Z"), Entry("&Copy", "Copy", "Cmd+C", false)};
  MenuDescription separator = Entry("-", "-", std::nullopt);
  separator.separator = true;
  edit.children.insert(edit.children.begin() + 1, separator);
  bar.children = {file, edit};
  window.menu_bar = bar;
  const terminal::Face face = terminal::LayOut(&window, {1, 0}, std::nullopt, "App", 32, 20, 2);
  // The bar: " File " from column 1, " Edit " from column 8, the open one reversed, access keys underlined.
  ExpectText(face.grid, 1, 1, " File ", "bar");
  ExpectText(face.grid, 1, 8, " Edit ", "bar");
  EXPECT_EQ(face.grid.At(1, 2).attributes, terminal::kUnderline);
  EXPECT_EQ(face.grid.At(1, 3).attributes, terminal::kPlain);
  EXPECT_EQ(face.grid.At(1, 9).attributes, terminal::kReverse | terminal::kUnderline);
  EXPECT_EQ(face.grid.At(1, 10).attributes, terminal::kReverse);
  // The menu below the Edit title, under the rule: text 4 wide, shortcut "Ctrl+Z" 6 wide, 3 between, 2 margin.
  const int top = 2, left = 8, inner = 4 + 6 + 3 + 2;
  EXPECT_EQ(face.grid.At(top, left).line, terminal::Line::TopLeft);
  EXPECT_EQ(face.grid.At(top, left + inner + 1).line, terminal::Line::TopRight);
  ExpectText(face.grid, top + 1, left + 2, "Undo", "Undo");
  ExpectText(face.grid, top + 1, left + inner - 6, "Ctrl+Z", "Undo");
  EXPECT_EQ(face.grid.At(top + 1, left + 2).attributes, terminal::kReverse | terminal::kUnderline);
  EXPECT_EQ(face.grid.At(top + 1, left + 3).attributes, terminal::kReverse);
  EXPECT_EQ(face.grid.At(top + 2, left).line, terminal::Line::LeftTee);
  ExpectText(face.grid, top + 3, left + 2, "Copy", "Copy");
  EXPECT_EQ(face.grid.At(top + 3, left + 3).attributes, terminal::kDim);
  // Ctrl+C ends the run in a terminal: Copy's description shows no shortcut, and none is drawn.
  for (int x = left + 6; x <= left + inner; ++x) EXPECT_EQ(face.grid.At(top + 3, x).text, " ") << x;
}

// A window with the menus File and Edit, Edit holding `entries`, Edit open.
WindowDescription WithEditMenu(std::vector<MenuDescription> entries) {
  WindowDescription window = Report();
  MenuDescription bar, edit = Entry("&Edit", "Edit", std::nullopt);
  edit.children = std::move(entries);
  bar.children = {Entry("&File", "File", std::nullopt), edit};
  window.menu_bar = bar;
  return window;
}

// A multi-line label wraps its text at word ends within its box, each line
// aligned in the box as the label is, and shows as many lines as its box has
// rows.
TEST_F(TerminalFace, AMultiLineLabelWrapsWithinItsBoxAndShowsTheRowsItHas) {
  struct Case {
    TextAlign align;
    int first, second;  // where "one two" (7 of the box's 12 columns) and "three four" (10) stand in it
  };
  const Case cases[] = {{TextAlign::Left, 0, 0}, {TextAlign::Center, 2, 1}, {TextAlign::Right, 5, 2}};
  for (const auto& [align, first, second] : cases) {
    WindowDescription window = Report();
    window.labels = {Label("one two three four five", kBlack, 28, 48, 84, align)};
    window.labels[0].multi_line = true;
    window.labels[0].height = 32;  // two rows: "five" is not shown
    const terminal::Face face = terminal::LayOut(&window, {}, std::nullopt, "App", 32, 20, 2);
    const std::string where = "aligned " + std::to_string(static_cast<int>(align));
    const int y = 3 + 3, x = 1 + 4;
    ExpectText(face.grid, y, x + first, "one two", where);
    ExpectText(face.grid, y + 1, x + second, "three four", where);
    EXPECT_EQ(face.grid.RowText(y + 2).find("five"), std::string::npos) << where << ": " << face.grid.RowText(y + 2);
  }
}

// A label whose box sticks out of the window is drawn up to the window's
// border and no further, whatever its alignment: the border stays whole and
// nothing runs on into the next row. Right-aligned text grows to the left,
// as far as the caption box beside it.
TEST_F(TerminalFace, ALabelStickingOutOfTheWindowStopsAtItsBorder) {
  const std::pair<TextAlign, int> cases[] = {
      // alignment, the column of the text's first character
      {TextAlign::Left, 1 + 25}, {TextAlign::Center, 1 + 25}, {TextAlign::Right, 1 + 17}};
  for (const auto& [align, first] : cases) {
    WindowDescription window = Report();
    // 175 to 245 layout pixels: columns 25 to 35 of a content area of 30.
    window.labels = {Label("Wider than its box", kBlack, 175, 48, 70, align)};
    window.labels[0].room = {112, 210};
    const terminal::Face face = terminal::LayOut(&window, {}, std::nullopt, "App", 32, 20, 2);
    const std::string where = "aligned " + std::to_string(static_cast<int>(align)) + ": ";
    const int y = 3 + 3;
    EXPECT_EQ(face.grid.At(y, 31).line, terminal::Line::Vertical) << where << face.grid.RowText(y);
    EXPECT_EQ(face.grid.At(y, first).text, "W") << where << face.grid.RowText(y);
    EXPECT_EQ(face.grid.At(y, first - 1).text, " ") << where << face.grid.RowText(y);
    EXPECT_EQ(face.grid.At(y, 30).text, "\u2026") << where << face.grid.RowText(y);
    EXPECT_EQ(face.grid.RowText(y + 1), face.grid.RowText(y + 3)) << where << "the row below holds something";
  }
}

// A disabled entry looks dimmed and an enabled one does not, selected or not,
// in every colour depth; a menu whose entries are all disabled (as an Edit
// menu with nothing to edit) dims every one, the selected one too.
TEST_F(TerminalFace, DisabledMenuEntriesAreDimmedSelectedOrNotAndEnabledOnesAreNot) {
  struct Case {
    const char* name;
    bool undo_enabled, copy_enabled;
    int selected;
  };
  const Case cases[] = {
      {"NothingSelected", true, false, -1}, {"EnabledSelected", true, false, 0},
      {"DisabledSelected", true, false, 1}, {"AllDisabledFirstSelected", false, false, 0},
      {"AllEnabled", true, true, 1},
  };
  for (const Case& c : cases) {
    const WindowDescription window = WithEditMenu(
        {Entry("&Undo", "Undo", "Cmd+Z", c.undo_enabled), Entry("&Copy", "Copy", std::nullopt, c.copy_enabled)});
    for (const DepthCase& depth : kDepths) {
      const terminal::Face face = terminal::LayOut(&window, {1, c.selected}, std::nullopt, "App", 32, 20, depth.colours);
      const bool enabled[] = {c.undo_enabled, c.copy_enabled};
      for (int i = 0; i < 2; ++i) {
        const int row = 3 + i;  // the menu's top border stands on the window's rule, row 2
        const std::string where = std::string(c.name) + " in " + depth.name + ", entry " + std::to_string(i);
        ExpectText(face.grid, row, 8 + 2, i == 0 ? "Undo" : "Copy", where);
        for (int x = 8 + 1; x < 8 + 1 + 4 + 2; ++x) {  // the entry's margin and text, its access key aside
          if (x == 8 + 2) continue;
          const Cell& cell = face.grid.At(row, x);
          EXPECT_EQ((cell.attributes & terminal::kDim) != 0, !enabled[i]) << where << ", column " << x;
          EXPECT_EQ((cell.attributes & terminal::kReverse) != 0, i == c.selected) << where << ", column " << x;
          EXPECT_EQ(cell.colour, depth.black.colour) << where << ", column " << x;
        }
      }
    }
  }
}

// An open menu is as wide as its widest entry with a margin of one column on
// each side, and where it shows a shortcut, the widest shortcut and three
// columns before it; a shortcut the terminal does not deliver (Ctrl+C) is
// not shown and takes no room.
TEST_F(TerminalFace, AnOpenMenuIsAsWideAsItsTextAndTheShortcutsItShows) {
  struct Case {
    const char* name;
    std::vector<MenuDescription> entries;
    int width;  // borders included
  };
  const Case cases[] = {
      {"NoShortcut", {Entry("&Delete", "Delete", std::nullopt), Entry("&Cut", "Cut", std::nullopt)}, 2 + 6 + 2},
      {"OnlyAShortcutNotShown", {Entry("&Copy", "Copy", "Cmd+C")}, 2 + 4 + 2},
      {"AShortcutShown", {Entry("&Delete", "Delete", std::nullopt), Entry("&Cut", "Cut", "Cmd+X")}, 2 + 6 + 3 + 6 + 2},
  };
  for (const Case& c : cases) {
    const WindowDescription window = WithEditMenu(c.entries);
    const terminal::Face face = terminal::LayOut(&window, {1, 0}, std::nullopt, "App", 40, 20, 8);
    const int left = 4 + 8;  // the window box at column 4, Edit's title 8 further
    EXPECT_EQ(face.grid.At(2, left).line, terminal::Line::TopLeft) << c.name << ": " << face.grid.RowText(2);
    EXPECT_EQ(face.grid.At(2, left + c.width - 1).line, terminal::Line::TopRight) << c.name << ": " << face.grid.RowText(2);
    EXPECT_EQ(face.grid.At(3, left + c.width - 1).line, terminal::Line::Vertical) << c.name << ": " << face.grid.RowText(3);
  }
}

// A menu too wide to drop below its title where the terminal ends is moved
// left, whole; one that fits, even exactly, stays below its title. The Edit
// menu below is 30 columns wide, and Edit's title starts 8 columns into the
// window box of 32, which stands centred.
TEST_F(TerminalFace, AMenuPastTheRightEdgeIsMovedLeftWhole) {
  const WindowDescription window = WithEditMenu({Entry("Select &Everything", "Select Everything", "Cmd+A"),
                                                 Entry("&Undo", "Undo", "Cmd+Z", false)});
  const int menu_width = 2 + 17 + 3 + 6 + 2;  // border, margin, text, gap, shortcut, margin, border
  const std::pair<int, int> cases[] = {
      // terminal columns, the menu's left column
      {46, 7 + 8}, {44, 6 + 8} /* ends on the last column */, {43, 5 + 8} /* so here */,
      {42, 42 - menu_width}, {40, 40 - menu_width}, {32, 32 - menu_width},
  };
  for (const auto& [columns, left] : cases) {
    const terminal::Face face = terminal::LayOut(&window, {1, 0}, std::nullopt, "App", columns, 20, 8);
    const std::string where = std::to_string(columns) + " columns";
    EXPECT_EQ(face.grid.At(2, left).line, terminal::Line::TopLeft) << where << ": " << face.grid.RowText(2);
    EXPECT_EQ(face.grid.At(2, left + menu_width - 1).line, terminal::Line::TopRight) << where << ": " << face.grid.RowText(2);
    EXPECT_EQ(face.grid.At(5, left + menu_width - 1).line, terminal::Line::BottomRight) << where;
    ExpectText(face.grid, 3, left + 2, "Select Everything", where);
    ExpectText(face.grid, 3, left + menu_width - 2 - 6, "Ctrl+A", where);
    ExpectText(face.grid, 4, left + menu_width - 2 - 6, "Ctrl+Z", where);
  }
}

}  // namespace
