// What every screen decides alike about menus: standard commands by what
// they are, the shortcut notation, the visible entries, and which menus are
// shown once Quit has gone where the screen puts it.

#include "platform/menu_policy.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/menu_item.h"

namespace {

using platform::MenuItem;
using platform::QuitPlacement;
using platform::StandardCommand;

struct CommandCase {
  const char* name;
  const char* text;
  std::optional<std::string> shortcut;
  bool quit_item;
  StandardCommand expected;
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

const CommandCase kCommands[] = {
    {"QuitByItsClass", "&Quit", "Cmd+Q", true, StandardCommand::Quit},
    {"QuitItemWithAnyText", "E&xit", std::nullopt, true, StandardCommand::Quit},
    {"PlainItemWithQuitShortcutIsNotQuit", "&Quit", "Cmd+Q", false, StandardCommand::None},
    {"Undo", "&Undo", "Cmd+Z", false, StandardCommand::Undo},
    {"Cut", "Cu&t", "Cmd+X", false, StandardCommand::Cut},
    {"Copy", "&Copy", "Cmd+C", false, StandardCommand::Copy},
    {"Paste", "&Paste", "Cmd+V", false, StandardCommand::Paste},
    {"SelectAll", "Select &All", "Cmd+A", false, StandardCommand::SelectAll},
    {"ShortcutLetterCaseIgnored", "Anything", "cmd+c", false, StandardCommand::Copy},
    {"DeleteHasNoShortcut", "&Delete", "", false, StandardCommand::Delete},
    {"DeleteWithAnotherShortcutIsNot", "&Delete", "Cmd+D", false, StandardCommand::None},
    {"OtherShortcut", "&Find", "Cmd+F", false, StandardCommand::None},
    {"Separator", "-", std::nullopt, false, StandardCommand::None},
};

class StandardCommands : public testing::TestWithParam<CommandCase> {};

TEST_P(StandardCommands, AreRecognisedByWhatTheyAreNotByName) {
  const CommandCase& c = GetParam();
  platform::Ref<MenuItem> item;
  if (c.quit_item) {
    item = std::make_shared<platform::QuitMenuItem>();
  } else {
    item = std::make_shared<MenuItem>();
  }
  item->Name("AnyName");  // names are the program's own and never decide
  item->Text(c.text);
  if (c.shortcut) item->KeyboardShortcut(*c.shortcut);
  EXPECT_EQ(platform::StandardCommandOf(*item), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StandardCommands, testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StandardCommands, AMenuIsNoCommandWhateverItsShortcut) {
  auto menu = std::make_shared<MenuItem>();
  menu->Text("&Edit");
  menu->KeyboardShortcut("Cmd+C");
  menu->Append(std::make_shared<MenuItem>());
  EXPECT_EQ(platform::StandardCommandOf(*menu), StandardCommand::None);
}

TEST(ShortcutNotation, WritesTheCommandKeyInTheScreensNotation) {
  EXPECT_EQ(platform::ShortcutNotation("Cmd+Q", "Ctrl+"), "Ctrl+Q");
  EXPECT_EQ(platform::ShortcutNotation("Cmd+A", "^"), "^A");
  EXPECT_EQ(platform::ShortcutNotation("", "Ctrl+"), "");
  EXPECT_EQ(platform::ShortcutNotation("F5", "Ctrl+"), "F5");
}

TEST(VisibleChildren, LeavesOutHiddenEntriesAndKeepsOrder) {
  auto menu = std::make_shared<MenuItem>();
  std::vector<platform::Ref<MenuItem>> items;
  for (const char* name : {"a", "b", "c", "d"}) {
    auto item = std::make_shared<MenuItem>();
    item->Name(name);
    menu->Append(item);
    items.push_back(item);
  }
  items[1]->Visible(false);
  items[3]->Visible(false);
  auto visible = platform::VisibleChildren(*menu);
  ASSERT_EQ(visible.size(), 2u);
  EXPECT_EQ(visible[0]->Name(), "a");
  EXPECT_EQ(visible[1]->Name(), "c");
}

// A menu's entries, each written as its text, "Quit" for the quit item and a
// leading "~" for a hidden entry.
struct MenuCase {
  const char* name;
  std::vector<std::string> entries;
  bool shown_where_quit_stays;
  bool shown_where_quit_moves;  // macOS
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

const MenuCase kMenus[] = {
    {"QuitAlone", {"Quit"}, true, false},
    {"QuitAfterASeparator", {"-", "Quit"}, true, false},
    {"QuitWithAnotherEntry", {"&Open", "-", "Quit"}, true, true},
    {"NoQuit", {"&Undo", "Cu&t"}, true, true},
    {"OnlySeparators", {"-", "-"}, false, false},
    {"OnlyHiddenEntries", {"~&Open", "~&Close"}, false, false},
    {"QuitAndAHiddenEntry", {"~&Open", "Quit"}, true, false},
    {"Empty", {}, false, false},
};

class MenusShown : public testing::TestWithParam<MenuCase> {};

TEST_P(MenusShown, OnlyWhereAnEntryIsLeftAfterQuitMoved) {
  const MenuCase& c = GetParam();
  MenuItem menu;
  for (const std::string& entry : c.entries) {
    platform::Ref<MenuItem> item;
    if (entry == "Quit") {
      item = std::make_shared<platform::QuitMenuItem>();
      item->Text("&Quit");
      item->KeyboardShortcut("Cmd+Q");
    } else {
      item = std::make_shared<MenuItem>();
      item->Text(entry.starts_with("~") ? entry.substr(1) : entry);
      item->Visible(!entry.starts_with("~"));
    }
    menu.Append(item);
  }
  EXPECT_EQ(platform::MenuIsShown(menu, QuitPlacement::InItsMenu), c.shown_where_quit_stays);
  EXPECT_EQ(platform::MenuIsShown(menu, QuitPlacement::ApplicationMenu), c.shown_where_quit_moves);
}

INSTANTIATE_TEST_SUITE_P(Cases, MenusShown, testing::ValuesIn(kMenus),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
