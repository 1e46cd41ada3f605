// The description of a window that every screen draws, and how it is built:
// the room beside each label, the reading order and captions of labels, the
// labels and menu entries as described, the visible entries and the menus
// shown once Quit has gone where the screen puts it.

#include "platform/window_description.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/describe.h"
#include "platform/label.h"
#include "platform/layout_record.h"
#include "platform/menu_item.h"
#include "platform/window.h"

namespace {

using platform::MenuItem;
using platform::QuitPlacement;
using platform::Span;
using platform::StandardCommand;

// A window 200 wide; the label under test stands at 50..90 across and 20..30
// down, and one other label stands somewhere around it.
struct Neighbour {
  // A label covers left to left+width across and top to top+height down; the cases expect rows
  // that only meet at an edge not to be shared, while boxes that meet across do limit each other.
  int left, top, width, height;
  // A hidden neighbour is still added to the window, but HiddenNeighbourTakesNoRoom expects it to
  // leave the room unchanged.
  bool visible = true;
};

struct RoomCase {
  const char* name;
  std::vector<Neighbour> others;
  // The left and right ends of the free room expected around the subject.
  Span expected;
};

// Lets GoogleTest print a failing case by its name instead of by its bytes.
void PrintTo(const RoomCase& c, std::ostream* os) { *os << c.name; }

// Worked through NearestOnEachSideWins: on the right, 150 and 120 both share rows with 20..30 and
// the nearer start, 120, wins; on the left, the box 0..10 ends at 10 and the box 15..35, whose
// rows 15..25 reach into 20..30, ends at 35, so the room is 35..120.
// RightNeighbourSharingTheLastRow shares row 29, while RowBelowOnlyTouches starts at 30 and shares
// none.
const RoomCase kRooms[] = {
    {"AloneTheWholeWidth", {}, {0, 200}},
    {"RightNeighbourOnTheSameRow", {{120, 20, 30, 10}}, {0, 120}},
    {"LeftNeighbourOnTheSameRow", {{10, 20, 20, 10}}, {30, 200}},
    {"RightNeighbourSharingTheLastRow", {{120, 29, 30, 10}}, {0, 120}},
    {"LeftNeighbourSharingTheFirstRow", {{10, 11, 20, 10}}, {30, 200}},
    {"RowAboveOnlyTouches", {{120, 10, 30, 10}}, {0, 200}},
    {"RowBelowOnlyTouches", {{120, 30, 30, 10}}, {0, 200}},
    {"TouchingOnTheRightLimitsThere", {{90, 20, 30, 10}}, {0, 90}},
    {"HiddenNeighbourTakesNoRoom", {{120, 20, 30, 10, false}}, {0, 200}},
    {"OverlappingNeighbourIsBesideNeither", {{60, 20, 30, 10}}, {0, 200}},
    {"NearestOnEachSideWins", {{150, 20, 30, 10}, {120, 25, 10, 10}, {0, 20, 10, 10}, {15, 15, 20, 10}}, {35, 120}},
};

class RoomWindow : public platform::Window {
 public:
  // Writes the neighbour's box as a layout record and adds the label under the given name, so the
  // subject must be added first to be found at the front of Controls().
  void Add(std::string_view name, const Neighbour& at) {
    auto label = std::make_shared<platform::Label>();
    // The visible flag is one byte, 1 or 0; building it with std::string(1, c) keeps a zero byte
    // in the record instead of ending the string there.
    label->ApplyLayoutRecord(Entry("Left", at.left) + Entry("Top", at.top) + Entry("Width", at.width) +
                             Entry("Height", at.height) + "Visible " + std::string(1, at.visible ? '\x01' : '\x00'));
    AddControl(name, label);
  }
  // An entry is the key, a space and the value as four bytes, lowest first; for example 200 gives
  // the key, a space and then the bytes 0xC8, 0, 0, 0.
  static std::string Entry(std::string_view key, std::int32_t value) {
    std::string e(key);
    e += ' ';
    // Shifting an unsigned copy keeps the shift defined for negative values, which come out in
    // two's complement.
    for (int i = 0; i < 4; ++i) e += static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
    return e;
  }
};

class LabelRooms : public testing::TestWithParam<RoomCase> {};

TEST_P(LabelRooms, AreLimitedOnlyByVisibleLabelsSharingARow) {
  const RoomCase& c = GetParam();
  RoomWindow window;
  // The window's own width of 200 bounds the room when no neighbour limits it, as in
  // AloneTheWholeWidth.
  window.ApplyLayoutRecord(RoomWindow::Entry("Width", 200) + RoomWindow::Entry("Height", 100));
  window.Add("Subject", {50, 20, 40, 10});
  for (std::size_t i = 0; i < c.others.size(); ++i) window.Add("Other" + std::to_string(i), c.others[i]);
  // The subject is the first control because it was added before any neighbour; the reference cast
  // throws std::bad_cast if that control is not a Label.
  const auto& subject = dynamic_cast<const platform::Label&>(*window.Controls().front().second);
  const Span got = platform::LabelRoom(window, subject);
  EXPECT_EQ(got.left, c.expected.left);
  EXPECT_EQ(got.right, c.expected.right);
}

// Each case is named after its name field, so a failure reports which arrangement broke.
INSTANTIATE_TEST_SUITE_P(Cases, LabelRooms, testing::ValuesIn(kRooms),
                         [](const auto& info) { return std::string(info.param.name); });

// A window whose labels are boxes on a grid, for the reading order and captions.
class Grid : public platform::Window {
 public:
  // Builds a label from a record holding only position, width and visibility, and sets its text to
  // the name so that tests can identify labels by Text().
  const platform::Label& Add(std::string_view name, std::int32_t left, std::int32_t top, std::int32_t width,
                             bool visible = true) {
    auto label = std::make_shared<platform::Label>();
    const auto record = platform::RecordWriter<36>{}
                            .Integer("Left", left)
                            .Integer("Top", top)
                            .Integer("Width", width)
                            .Boolean("Visible", visible)
                            .Finish();
    label->ApplyLayoutRecord(platform::View(record));
    label->Text(name);
    AddControl(name, label);
    return *label;
  }
};

// A null caption reads as "none", so expectations compare names instead of pointers.
std::string NameOf(const platform::Label* label) { return label ? label->Text() : "none"; }

// The labels are added out of reading order, so the expected order can only come from their
// positions: top 20 first, then the row at 52 from left 20 to left 132, then the row at 84.
TEST(ReadingOrder, RowByRowFromTheTopAndLeftToRightWithinARow) {
  Grid grid;
  grid.Add("value", 132, 52, 61);
  grid.Add("caption", 20, 52, 100);
  grid.Add("title", 57, 20, 100);
  grid.Add("second caption", 20, 84, 100);
  std::vector<std::string> order;
  for (const platform::Label* label : platform::ReadingOrder(grid)) order.push_back(label->Text());
  EXPECT_EQ(order, (std::vector<std::string>{"title", "caption", "value", "second caption"}));
}

// Worked through unit at 120: caption ends at 60 and value at 110, both before it, and value is
// nearer; the hidden box 112..118 is nearer still but is skipped.
TEST(CaptionOf, IsTheNearestLabelBeforeItOnItsRow) {
  Grid grid;
  const platform::Label& caption = grid.Add("caption", 0, 52, 60);
  const platform::Label& value = grid.Add("value", 70, 52, 40);
  const platform::Label& unit = grid.Add("unit", 120, 52, 30);
  const platform::Label& below = grid.Add("below", 70, 84, 40);
  const platform::Label& overlapping = grid.Add("overlapping", 100, 60, 40);  // shares rows, starts inside value
  // A hidden label is nobody's caption, however near it stands.
  grid.Add("hidden", 112, 52, 6, false);
  // The only label before "after hidden" on its row is hidden, so it gets no caption at all rather
  // than one from another row.
  grid.Add("hidden alone", 0, 116, 60, false);
  const platform::Label& after_hidden = grid.Add("after hidden", 70, 116, 40);
  EXPECT_EQ(NameOf(platform::CaptionOf(grid, caption)), "none");
  EXPECT_EQ(NameOf(platform::CaptionOf(grid, value)), "caption");
  EXPECT_EQ(NameOf(platform::CaptionOf(grid, unit)), "value");  // the nearest, not the first of the row
  EXPECT_EQ(NameOf(platform::CaptionOf(grid, below)), "none");   // another row
  EXPECT_EQ(NameOf(platform::CaptionOf(grid, overlapping)), "caption");  // value does not end before it
  EXPECT_EQ(NameOf(platform::CaptionOf(grid, after_hidden)), "none");
}

// The description a screen renders, built once from the window and its menu bar.
TEST(DescribeWindow, GivesEachLabelItsShownTextRoomReadingOrderAndCaption) {
  // Labels are described in the order they were added; reading_order and caption hold indices into
  // that list, with -1 for no caption.
  Grid grid;
  grid.Add("value", 132, 52, 61);
  grid.Add("caption", 20, 52, 100);
  grid.Add("title", 57, 20, 100);
  const platform::WindowDescription d = platform::DescribeWindow(grid, {.command_key = "Ctrl+"});
  ASSERT_EQ(d.labels.size(), 3u);
  std::vector<std::string> added, read;
  for (const auto& l : d.labels) added.push_back(l.name);
  for (int i : d.reading_order) read.push_back(d.labels[i].name);
  EXPECT_EQ(added, (std::vector<std::string>{"value", "caption", "title"}));  // as added
  EXPECT_EQ(read, (std::vector<std::string>{"title", "caption", "value"}));
  // Checked first so that the index used below is never -1.
  ASSERT_GE(d.labels[0].caption, 0);
  EXPECT_EQ(d.labels[d.labels[0].caption].name, "caption");  // the value is named by its caption
  EXPECT_EQ(d.labels[1].caption, -1);
  EXPECT_EQ(d.labels[2].caption, -1);
  // The room starts where the caption's box, 20 plus 100, ends.
  EXPECT_EQ(d.labels[0].room.left, 120);  // the caption's box ends there
  EXPECT_EQ(d.labels[0].room.right, 600);  // a window's default width
  EXPECT_EQ(d.labels[0].text, "value");
  EXPECT_EQ(d.labels[0].left, 132);
  EXPECT_EQ(d.labels[0].width, 61);
}

TEST(DescribeWindow, GivesEachMenuEntryItsNotationStateAndCommand) {
  // One File menu holds Copy, a hidden entry and Quit, so hidden filtering and the shortcut
  // notation are checked on the same menu.
  auto bar = std::make_shared<platform::MenuBar>();
  platform::Ref<MenuItem> file = std::make_shared<MenuItem>(), copy = std::make_shared<MenuItem>(),
                          hidden = std::make_shared<MenuItem>();
  platform::Ref<MenuItem> quit = std::make_shared<platform::QuitMenuItem>();
  file->Text("&File");
  quit->Text("&Quit");
  quit->KeyboardShortcut("Cmd+Q");
  copy->Text("&Copy");
  copy->KeyboardShortcut("Cmd+C");
  copy->AutoEnable(true);  // nothing handles it: disabled
  hidden->Text("&Hidden");
  hidden->Visible(false);
  bar->Append(file);
  for (const auto& entry : {copy, hidden, quit}) file->Append(entry);
  // With command_key "Ctrl+", the stored Cmd+Q and Cmd+C are expected as Ctrl+Q and Ctrl+C in
  // shown_shortcut, while shortcut keeps the stored text.
  const platform::MenuDescription d = platform::DescribeMenu(*bar, {.command_key = "Ctrl+"});
  ASSERT_EQ(d.children.size(), 1u);
  const platform::MenuDescription& menu = d.children[0];
  // The & marker is dropped from plain_text and the letter after it becomes access_key.
  EXPECT_EQ(menu.plain_text, "File");
  EXPECT_EQ(menu.access_key, 'F');
  const auto visible = menu.VisibleChildren();
  ASSERT_EQ(visible.size(), 2u);
  // Entries are described by id; DescribedItem maps an id back to the item in the bar, here
  // showing that the hidden entry was skipped between Copy and Quit.
  EXPECT_EQ(platform::DescribedItem(*bar, visible[0]->id), copy.get());
  EXPECT_EQ(visible[0]->shown_shortcut, "Ctrl+C");
  EXPECT_FALSE(visible[0]->enabled);
  EXPECT_EQ(visible[0]->command, StandardCommand::Copy);
  EXPECT_EQ(platform::DescribedItem(*bar, visible[1]->id), quit.get());
  EXPECT_EQ(visible[1]->shortcut, "Cmd+Q");
  EXPECT_EQ(visible[1]->shown_shortcut, "Ctrl+Q");
  EXPECT_TRUE(visible[1]->enabled);
  EXPECT_EQ(visible[1]->command, StandardCommand::Quit);
  EXPECT_TRUE(menu.IsShown(QuitPlacement::ApplicationMenu));  // Copy stays when Quit moves
}

TEST(VisibleChildren, LeavesOutHiddenEntriesAndKeepsOrder) {
  // Entries are told apart by Name rather than Text here, and no options are passed, so the
  // defaults apply.
  auto menu = std::make_shared<MenuItem>();
  std::vector<platform::Ref<MenuItem>> items;
  for (const char* name : {"a", "b", "c", "d"}) {
    auto item = std::make_shared<MenuItem>();
    item->Name(name);
    menu->Append(item);
    items.push_back(item);
  }
  // Hiding the second and the last entry checks that filtering neither stops at the first hidden
  // one nor shifts the order of those kept.
  items[1]->Visible(false);
  items[3]->Visible(false);
  const platform::MenuDescription d = platform::DescribeMenu(*menu, {});
  auto visible = d.VisibleChildren();
  ASSERT_EQ(visible.size(), 2u);
  EXPECT_EQ(visible[0]->name, "a");
  EXPECT_EQ(visible[1]->name, "c");
}

// A menu's entries, each written as its text, "Quit" for the quit item and a
// leading "~" for a hidden entry.
struct MenuCase {
  const char* name;
  std::vector<std::string> entries;
  // Whether the menu is shown when Quit stays as an entry of its own menu.
  bool shown_where_quit_stays;
  bool shown_where_quit_moves;  // macOS
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

// Where Quit moves to the application menu it no longer counts, so a menu is shown there only if a
// visible entry other than a separator is left: QuitWithAnotherEntry keeps &Open, while
// QuitAfterASeparator keeps only "-" and is left out. Separators or hidden entries alone never
// show a menu, even where Quit stays.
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
    // The quit entry is marked by its QuitMenuItem type, not by its text.
    if (entry == "Quit") {
      item = std::make_shared<platform::QuitMenuItem>();
      item->Text("&Quit");
      item->KeyboardShortcut("Cmd+Q");
    } else {
      item = std::make_shared<MenuItem>();
      // The "~" is cut from the text and makes the entry hidden; a "-" entry is an ordinary item
      // whose text is "-".
      item->Text(entry.starts_with("~") ? entry.substr(1) : entry);
      item->Visible(!entry.starts_with("~"));
    }
    menu.Append(item);
  }
  // Described without a placement, the menu answers IsShown for each placement; below, a
  // description made for one placement must agree in its shown field.
  const platform::MenuDescription d = platform::DescribeMenu(menu, {});
  EXPECT_EQ(d.IsShown(QuitPlacement::InItsMenu), c.shown_where_quit_stays);
  EXPECT_EQ(d.IsShown(QuitPlacement::ApplicationMenu), c.shown_where_quit_moves);
  // As a screen that says where it puts Quit finds it described.
  EXPECT_EQ(platform::DescribeMenu(menu, {.quit = QuitPlacement::InItsMenu}).shown, c.shown_where_quit_stays);
  EXPECT_EQ(platform::DescribeMenu(menu, {.quit = QuitPlacement::ApplicationMenu}).shown, c.shown_where_quit_moves);
}

INSTANTIATE_TEST_SUITE_P(Cases, MenusShown, testing::ValuesIn(kMenus),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
