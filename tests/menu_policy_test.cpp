// What every screen shows alike of a menu entry: standard commands by what
// they are, the shortcut notation and which shortcuts are shown, and the
// access key an "&" marks.

#include "platform/menu_policy.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/describe.h"
#include "platform/menu_item.h"

namespace {

using platform::MenuItem;
using platform::StandardCommand;

// One row of the table below. quit_item picks the QuitMenuItem class over a plain MenuItem. A
// nullopt shortcut leaves the shortcut unset, while "" sets it to the empty string.
struct CommandCase {
  const char* name;
  const char* text;
  std::optional<std::string> shortcut;
  bool quit_item;
  StandardCommand expected;
};

// Prints only the case name when gtest reports a failing parameter, instead of the struct's bytes.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

// Quit is decided by the item's class alone: a QuitMenuItem is Quit whatever its text, and a plain
// item with Cmd+Q is not. The other commands follow the shortcut, ignoring letter case, so text
// "Anything" with "cmd+c" is Copy. Delete counts only with the empty shortcut, so Cmd+D gives
// None.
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
  // An unset shortcut and an empty one differ here: only the Delete row passes "", and the
  // Separator row passes nothing.
  if (c.shortcut) item->KeyboardShortcut(*c.shortcut);
  EXPECT_EQ(platform::StandardCommandOf(*item), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StandardCommands, testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StandardCommands, AMenuIsNoCommandWhateverItsShortcut) {
  auto menu = std::make_shared<MenuItem>();
  menu->Text("&Edit");
  menu->KeyboardShortcut("Cmd+C");
  // Appending a child makes the item a menu, which outranks its Cmd+C shortcut.
  menu->Append(std::make_shared<MenuItem>());
  EXPECT_EQ(platform::StandardCommandOf(*menu), StandardCommand::None);
}

// The "Cmd+" prefix is swapped for the screen's notation: "Cmd+A" with "^" gives "^A". An empty
// shortcut stays empty, and "F5", having no prefix, comes back unchanged.
TEST(ShortcutNotation, WritesTheCommandKeyInTheScreensNotation) {
  EXPECT_EQ(platform::ShortcutNotation("Cmd+Q", "Ctrl+"), "Ctrl+Q");
  EXPECT_EQ(platform::ShortcutNotation("Cmd+A", "^"), "^A");
  EXPECT_EQ(platform::ShortcutNotation("", "Ctrl+"), "");
  EXPECT_EQ(platform::ShortcutNotation("F5", "Ctrl+"), "F5");
}

}  // namespace
