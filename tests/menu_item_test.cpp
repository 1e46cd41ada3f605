#include "platform/menu_item.h"

#include "platform/describe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

namespace {

using platform::MenuItem;
using platform::Ref;

Ref<MenuItem> Item(const char* name, const char* text, bool auto_enable = true) {
  auto item = std::make_shared<MenuItem>();
  item->Name(name);
  item->Text(text);
  item->AutoEnable(auto_enable);
  return item;
}

// A bar with File{Quit} and Edit{Copy, -, Hidden}.
struct Tree {
  Ref<platform::MenuBar> bar = std::make_shared<platform::MenuBar>();
  Ref<MenuItem> file = Item("FileMenu", "&File");
  Ref<MenuItem> quit = std::make_shared<platform::QuitMenuItem>();
  Ref<MenuItem> edit = Item("EditMenu", "&Edit");
  Ref<MenuItem> copy = Item("EditCopy", "&Copy");
  Ref<MenuItem> separator = Item("EditSeparator1", "-");
  Ref<MenuItem> hidden = Item("Hidden", "Hi&dden", false);

  Tree() {
    quit->Name("FileQuit");
    quit->Text("&Quit");
    quit->AutoEnable(true);
    quit->KeyboardShortcut("Cmd+Q");
    copy->KeyboardShortcut("Cmd+C");
    hidden->KeyboardShortcut("Cmd+H");
    hidden->Visible(false);
    file->KeyboardShortcut("");
    bar->Append(file);
    file->Append(quit);
    bar->Append(edit);
    edit->Append(copy);
    edit->Append(separator);
    edit->Append(hidden);
  }
};

TEST(MenuItem, ChildLooksAtDirectChildrenOnlyAndFindItemAtAnyDepth) {
  Tree t;
  EXPECT_EQ(t.bar->Child("FileMenu"), t.file);
  EXPECT_FALSE(t.bar->Child("EditCopy"));
  EXPECT_EQ(t.bar->FindItem("EditCopy"), t.copy);
  EXPECT_EQ(t.bar->FindItem("FileQuit"), t.quit);
  EXPECT_FALSE(t.bar->FindItem("Nothing"));
}

TEST(MenuItem, ShortcutSetButEmptyDiffersFromNotSet) {
  Tree t;
  ASSERT_TRUE(t.file->KeyboardShortcut().has_value());
  EXPECT_EQ(*t.file->KeyboardShortcut(), "");
  EXPECT_FALSE(t.separator->KeyboardShortcut().has_value());
}

TEST(MenuItem, AccessKeysAndSeparators) {
  const std::tuple<const char*, char, const char*> cases[] = {
      {"&File", 'F', "File"}, {"Cu&t", 't', "Cut"}, {"Select &All", 'A', "Select All"},
      {"R&&D", 0, "R&D"},     {"Plain", 0, "Plain"}, {"Trailing&", 0, "Trailing&"},
  };
  for (const auto& [text, key, plain] : cases) {
    Ref<MenuItem> item = Item("x", text);
    EXPECT_EQ(item->AccessKey(), key) << text;
    EXPECT_EQ(item->PlainText(), plain) << text;
  }
  EXPECT_TRUE(Item("x", "-")->IsSeparator());
  EXPECT_FALSE(Item("x", "--")->IsSeparator());
}

TEST(MenuItem, AutomaticEnablingAndShortcutLookup) {
  Tree t;
  EXPECT_TRUE(t.file->IsEnabled());    // a menu
  EXPECT_TRUE(t.quit->IsEnabled());    // has an action
  EXPECT_FALSE(t.copy->IsEnabled());   // nothing here handles Copy
  EXPECT_TRUE(t.hidden->IsEnabled());  // not automatically enabled
  // The lookup a screen makes, on the bar's description, of the entry a key stands for.
  const platform::MenuDescription bar = platform::DescribeMenu(*t.bar, {});
  const auto find_shortcut = [&](std::string_view shortcut) -> MenuItem* {
    const platform::MenuDescription* entry = bar.FindShortcut(shortcut);
    return entry ? platform::DescribedItem(*t.bar, entry->id) : nullptr;
  };
  EXPECT_EQ(find_shortcut("Cmd+Q"), t.quit.get());
  EXPECT_EQ(find_shortcut("cmd+q"), t.quit.get());
  EXPECT_FALSE(find_shortcut("Cmd+C"));  // disabled
  EXPECT_FALSE(find_shortcut("Cmd+H"));  // invisible
  EXPECT_FALSE(find_shortcut(""));       // an empty shortcut is no key
}

TEST(MenuItem, AppendingNoItemRaisesNilObject) {
  Tree t;
  EXPECT_THROW(t.bar->Append(nullptr), platform::NilObjectException);
  Ref<MenuItem> none;
  EXPECT_THROW(none->Append(t.copy), platform::NilObjectException);
}

}  // namespace
