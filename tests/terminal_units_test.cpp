// The terminal screen's units that need no terminal: text in character cells
// (display columns, clipping, wrap) and the menu model (keys, access keys,
// bounds, disabled entries).

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include "platform/menu_item.h"
#include "platform/terminal/menu_model.h"
#include "platform/terminal/text_layout.h"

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

TEST_F(TextLayout, ColumnsCountWideCharactersTwiceAndMarksNotAtAll) {
  const std::pair<std::string, int> cases[] = {
      {"MacPro1,1", 9}, {kWide, 6}, {"e\xCC\x81", 1} /* e and a combining acute */,
      {"\u21B5", 1},    {"a\tb", 3} /* a control character is one blank */, {"", 0},
  };
  for (const auto& [text, columns] : cases) EXPECT_EQ(terminal::Columns(text), columns) << text;
}

TEST_F(TextLayout, ClipNeverSplitsACharacterNorGoesPastItsColumns) {
  const std::tuple<std::string, int, std::string> cases[] = {
      {"MacPro1,1", 20, "MacPro1,1"},
      {"MacPro1,1", 6, "MacPro"},
      {kWide, 5, "\xEF\xBC\xAD\xEF\xBD\x81"},  // two wide letters; half of the third is not drawn
      {kWide, 1, ""},
      {"\u00e9t\u00e9", 2, "\u00e9t"},
  };
  for (const auto& [text, columns, clipped] : cases) {
    EXPECT_EQ(terminal::Clip(text, columns), clipped) << text << " in " << columns;
    EXPECT_LE(terminal::Columns(terminal::Clip(text, columns)), columns);
  }
}

TEST_F(TextLayout, EllipsisOnlyWhereTheTextDoesNotFit) {
  EXPECT_EQ(terminal::ClipWithEllipsis("MacBookPro11,1", 14), "MacBookPro11,1");
  EXPECT_EQ(terminal::ClipWithEllipsis("MacBookPro11,1", 10), "MacBookPr\u2026");
  EXPECT_EQ(terminal::ClipWithEllipsis(kWide, 4), "\xEF\xBC\xAD\u2026");  // 2 + 1 columns: the second wide letter would make 5
  EXPECT_EQ(terminal::ClipWithEllipsis("abc", 0), "");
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
  };
  for (const auto& [text, columns, lines] : cases) {
    EXPECT_EQ(terminal::Wrap(text, columns), lines) << text;
    for (const auto& line : terminal::Wrap(text, columns)) EXPECT_LE(terminal::Columns(line), columns) << line;
  }
}

// A bar like the program's: File{Quit} and Edit{Undo, -, Copy (disabled), Hidden, Select All}.
struct Bar {
  platform::Ref<platform::MenuBar> bar = std::make_shared<platform::MenuBar>();
  platform::Ref<platform::MenuItem> quit = std::make_shared<platform::QuitMenuItem>();
  platform::Ref<platform::MenuItem> undo = Entry("&Undo", false);
  platform::Ref<platform::MenuItem> copy = Entry("&Copy", true);
  platform::Ref<platform::MenuItem> hidden = Entry("&Hidden", false);
  platform::Ref<platform::MenuItem> select_all = Entry("Select &All", false);

  static platform::Ref<platform::MenuItem> Entry(const char* text, bool auto_enable) {
    auto item = std::make_shared<platform::MenuItem>();
    item->Text(text);
    item->AutoEnable(auto_enable);  // automatic enabling with no action: disabled
    return item;
  }

  Bar() {
    auto file = Entry("&File", true), edit = Entry("&Edit", true);
    quit->Text("&Quit");
    quit->AutoEnable(true);
    hidden->Visible(false);
    bar->Append(file);
    file->Append(quit);
    bar->Append(edit);
    for (auto item : {undo, Entry("-", false), copy, hidden, select_all}) edit->Append(item);
  }
};

using Key = terminal::MenuModel::Key;

TEST(MenuModel, SelectionSkipsSeparatorsAndHiddenEntriesAndWrapsWithinBounds) {
  Bar b;
  terminal::MenuModel menu;
  menu.SetBar(b.bar.get());
  menu.Open(1);  // Edit: Undo, -, Copy, Select All (Hidden is not shown)
  ASSERT_EQ(menu.Entries().size(), 4u);
  const std::pair<Key, int> steps[] = {
      {Key::Down, 2}, {Key::Down, 3}, {Key::Down, 0}, {Key::Up, 3}, {Key::Up, 2}, {Key::Up, 0},
  };
  EXPECT_EQ(menu.Selected(), 0);
  for (const auto& [key, selected] : steps) {
    EXPECT_EQ(menu.Press(key), nullptr);
    EXPECT_EQ(menu.Selected(), selected);
  }
  menu.Press(Key::Right);  // past the last menu: the first
  EXPECT_EQ(menu.OpenIndex(), 0);
  menu.Press(Key::Left);
  EXPECT_EQ(menu.OpenIndex(), 1);
  menu.Open(-1);
  EXPECT_EQ(menu.OpenIndex(), 1);
  menu.Press(Key::Close);
  EXPECT_FALSE(menu.IsOpen());
  EXPECT_EQ(menu.Press(Key::Down), nullptr);  // keys do nothing to a closed menu
}

TEST(MenuModel, ChoosingAnEnabledEntryClosesTheMenuAndADisabledOneDoesNothing) {
  Bar b;
  terminal::MenuModel menu;
  menu.SetBar(b.bar.get());
  menu.Open(1);
  menu.Press(Key::Down);  // Copy: automatic enabling, nothing handles it
  EXPECT_EQ(menu.Press(Key::Choose), nullptr);
  EXPECT_TRUE(menu.IsOpen());
  menu.Press(Key::Up);  // Undo: always enabled
  EXPECT_EQ(menu.Press(Key::Choose), b.undo.get());
  EXPECT_FALSE(menu.IsOpen());
}

TEST(MenuModel, AccessKeysOpenAMenuAndChooseAnEntryInTheOpenOne) {
  Bar b;
  terminal::MenuModel menu;
  menu.SetBar(b.bar.get());
  const std::tuple<int, int, platform::MenuItem*> cases[] = {
      // menu opened with, key typed in it, entry chosen
      {'f', 'q', b.quit.get()}, {'F', 'Q', b.quit.get()}, {'e', 'a', b.select_all.get()},
      {'e', 'u', b.undo.get()},  {'e', 'c', nullptr} /* disabled */, {'e', 'h', nullptr} /* hidden */,
      {'e', 'z', nullptr},
  };
  for (const auto& [open, type, chosen] : cases) {
    ASSERT_TRUE(menu.OpenWithAccessKey(open)) << static_cast<char>(open);
    EXPECT_EQ(menu.Type(type), chosen) << static_cast<char>(open) << " " << static_cast<char>(type);
    EXPECT_EQ(menu.IsOpen(), chosen == nullptr);
    menu.Close();
  }
  EXPECT_FALSE(menu.OpenWithAccessKey('x'));
}

}  // namespace
