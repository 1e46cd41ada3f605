// The terminal's menu model: selection within bounds past separators and
// hidden entries, choosing enabled and disabled entries, access keys.

#include "platform/terminal/menu_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "platform/describe.h"
#include "platform/menu_item.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/window_description.h"

namespace {

namespace terminal = platform::terminal;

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

  // The entry of the bar a description of it names, or null.
  platform::MenuItem* Chosen(const platform::MenuDescription* entry) const {
    return entry ? platform::DescribedItem(*bar, entry->id) : nullptr;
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
  menu.SetBar(platform::DescribeMenu(*b.bar, terminal::kTerminalTraits), 1);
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

// A menu opened with nothing to select (its entries hidden, or only a
// separator shown) that gains entries while open: the first key selects from
// the end it points to, Up the last entry and Down the first, as from no
// selection at all.
TEST(MenuModel, AMenuThatGainsEntriesWhileOpenSelectsFromTheEndTheKeyPointsTo) {
  struct Case {
    const char* opened_with;
    bool separator_shown;
    Key key;
    int selected;  // among Undo, -, Copy, Select All
  };
  const Case cases[] = {
      {"no entry", false, Key::Up, 3},
      {"no entry", false, Key::Down, 0},
      {"only a separator", true, Key::Up, 3},
      {"only a separator", true, Key::Down, 0},
  };
  for (const Case& c : cases) {
    Bar b;
    platform::MenuItem& edit = *b.bar->Children()[1];
    for (const auto& entry : edit.Children()) entry->Visible(entry->IsSeparator() && c.separator_shown);
    terminal::MenuModel menu;
    menu.SetBar(platform::DescribeMenu(*b.bar, terminal::kTerminalTraits), 1);
    menu.Open(1);
    EXPECT_EQ(menu.Selected(), -1) << c.opened_with;
    for (const auto& entry : edit.Children()) entry->Visible(entry != b.hidden);
    menu.SetBar(platform::DescribeMenu(*b.bar, terminal::kTerminalTraits), 1);
    ASSERT_TRUE(menu.IsOpen()) << c.opened_with;
    ASSERT_EQ(menu.Entries().size(), 4u) << c.opened_with;
    menu.Press(c.key);
    EXPECT_EQ(menu.Selected(), c.selected) << c.opened_with << ", then " << (c.key == Key::Up ? "Up" : "Down");
  }
}

// The open menu stays open while the bar it belongs to is described anew
// (its entries may have changed); another bar, or none, closes it.
TEST(MenuModel, AnotherBarOrNoneClosesTheOpenMenuAndTheSameBarKeepsIt) {
  Bar b, other;
  const std::tuple<const char*, std::optional<platform::MenuDescription>, int> cases[] = {
      // what, the bar described, the window it belongs to
      {"the same bar", platform::DescribeMenu(*b.bar, terminal::kTerminalTraits), 1},
      {"another bar", platform::DescribeMenu(*other.bar, terminal::kTerminalTraits), 2},
      {"no bar", std::nullopt, 1},
  };
  for (const auto& [what, bar, window] : cases) {
    terminal::MenuModel menu;
    menu.SetBar(platform::DescribeMenu(*b.bar, terminal::kTerminalTraits), 1);
    menu.Open(1);
    menu.Press(Key::Down);
    menu.SetBar(bar, window);
    const bool same = bar && window == 1;
    EXPECT_EQ(menu.IsOpen(), same) << what;
    EXPECT_EQ(menu.OpenIndex(), same ? 1 : -1) << what;
    EXPECT_EQ(menu.Selected(), same ? 2 : -1) << what;
    EXPECT_EQ(menu.Press(Key::Choose), nullptr) << what;  // Copy, disabled, in the same bar; nothing in the others
  }
}

TEST(MenuModel, ChoosingAnEnabledEntryClosesTheMenuAndADisabledOneDoesNothing) {
  Bar b;
  terminal::MenuModel menu;
  menu.SetBar(platform::DescribeMenu(*b.bar, terminal::kTerminalTraits), 1);
  menu.Open(1);
  menu.Press(Key::Down);  // Copy: automatic enabling, nothing handles it
  EXPECT_EQ(menu.Press(Key::Choose), nullptr);
  EXPECT_TRUE(menu.IsOpen());
  menu.Press(Key::Up);  // Undo: always enabled
  EXPECT_EQ(b.Chosen(menu.Press(Key::Choose)), b.undo.get());
  EXPECT_FALSE(menu.IsOpen());
}

TEST(MenuModel, AccessKeysOpenAMenuAndChooseAnEntryInTheOpenOne) {
  Bar b;
  terminal::MenuModel menu;
  menu.SetBar(platform::DescribeMenu(*b.bar, terminal::kTerminalTraits), 1);
  const std::tuple<int, int, platform::MenuItem*> cases[] = {
      // menu opened with, key typed in it, entry chosen
      {'f', 'q', b.quit.get()}, {'F', 'Q', b.quit.get()}, {'e', 'a', b.select_all.get()},
      {'e', 'u', b.undo.get()},  {'e', 'c', nullptr} /* disabled */, {'e', 'h', nullptr} /* hidden */,
      {'e', 'z', nullptr},
  };
  for (const auto& [open, type, chosen] : cases) {
    ASSERT_TRUE(menu.OpenWithAccessKey(open)) << static_cast<char>(open);
    EXPECT_EQ(b.Chosen(menu.Type(type)), chosen) << static_cast<char>(open) << " " << static_cast<char>(type);
    EXPECT_EQ(menu.IsOpen(), chosen == nullptr);
    menu.Close();
  }
  EXPECT_FALSE(menu.OpenWithAccessKey('x'));
}

}  // namespace
