// The report window as built from its layout records, and its menu bar.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/main_menu_bar.h"
#include "platform/describe.h"
#include "platform/label.h"
#include "platform/menu_policy.h"
#include "platform/window_description.h"
#include "platform/window.h"
#include "report/layout_records.h"
#include "report/window1.h"
#include "support/program_run.h"

namespace {

using testing_support::RunProgram;

// rfind from position 0 only matches the prefix at the start, so this keeps the lines that begin
// with it, in their original order.
std::vector<std::string> LinesStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> found;
  for (const auto& l : lines) {
    if (l.rfind(prefix, 0) == 0) found.push_back(l);
  }
  return found;
}

TEST(Window1, LabelsAsTheirRecordsBuildThemInCreationOrder) {
  // The program is run and its screen record is read back as text lines.
  auto run = RunProgram();
  // Tab order follows creation order, 0 to 12; caption labels are black at left 20 and value
  // labels red at left 132, on rows 32 apart starting at 52.
  EXPECT_EQ(LinesStartingWith(run.screen->Record(), "label "),
            (std::vector<std::string>{
                "label Label1 \"System\" #000000 at 20,52 100x20 align 0 tab 0",
                "label Label2 \"CPU\" #000000 at 20,84 100x20 align 0 tab 1",
                "label Label3 \"Memory\" #000000 at 20,116 100x20 align 0 tab 2",
                "label Label4 \"Disk\" #000000 at 20,148 100x20 align 0 tab 3",
                "label Label5 \"Video\" #000000 at 20,180 100x20 align 0 tab 4",
                "label Label6 \"Wireless\" #000000 at 20,212 100x20 align 0 tab 5",
                "label Label7 \"Unknown\" #FF0000 at 132,52 61x20 align 0 tab 6",
                "label Label8 \"Unknown\" #FF0000 at 132,84 61x20 align 0 tab 7",
                "label Label9 \"Unknown\" #FF0000 at 132,116 61x20 align 0 tab 8",
                "label Label10 \"Unknown\" #FF0000 at 132,148 61x20 align 0 tab 9",
                "label Label11 \"Unknown\" #FF0000 at 132,180 61x20 align 0 tab 10",
                "label Label12 \"Unknown\" #FF0000 at 132,212 61x20 align 0 tab 11",
                "label Label13 \"Unknown\" #000000 at 57,20 100x20 align 1 tab 12",
            }));
}

// The record is applied to a plain Window, so these values come from kWindow1 alone, without
// running the program.
TEST(Window1, WindowRecordGivesAFixedWindowThatCanCloseAndMinimiseOnly) {
  platform::Window window;
  window.ApplyLayoutRecord(platform::View(layout::kWindow1));
  const platform::WindowProperties& p = window.Properties();
  EXPECT_EQ(p.Width, 213);
  EXPECT_EQ(p.Height, 252);
  EXPECT_EQ(p.MinWidth, 64);
  EXPECT_EQ(p.MinHeight, 64);
  EXPECT_EQ(p.MaxWidth, 32000);
  EXPECT_EQ(p.MaxHeight, 32000);
  EXPECT_EQ(p.Title, "Redodiraduv");
  EXPECT_TRUE(p.CloseButton);
  EXPECT_FALSE(p.Resizeable);
  EXPECT_FALSE(p.MaximizeButton);
  EXPECT_TRUE(p.MinimizeButton);
  EXPECT_FALSE(p.FullScreenButton);
  EXPECT_FALSE(p.FullScreen);
  EXPECT_EQ(p.Placement, 2);
  EXPECT_TRUE(p.Visible);
  EXPECT_FALSE(p.HasBackColor);
  EXPECT_EQ(p.BackColor.ToString(), "#FFFFFF");
  EXPECT_TRUE(p.MenuBarVisible);
}

// Applies a record to a fresh object of its kind; throws what the applier throws.
void Apply(std::string_view record, bool is_window) {
  // Applied to a temporary, so only whether the applier throws is observed.
  if (is_window) {
    platform::Window().ApplyLayoutRecord(record);
  } else {
    platform::Label().ApplyLayoutRecord(record);
  }
}

// The applier reads until the record's last byte, so a record that applies
// cleanly, fails one byte short and fails with one byte more is read entry by
// entry to exactly its length.
void ExpectExactlyConsumed(std::string_view record, bool is_window) {
  EXPECT_NO_THROW(Apply(record, is_window));
  // One byte short leaves the last entry incomplete, which must throw LayoutRecordException.
  EXPECT_THROW(Apply(record.substr(0, record.size() - 1), is_window), platform::LayoutRecordException);
  std::string longer(record);
  longer += 'X';
  // A trailing byte that the record does not account for must throw as well, so leftovers are
  // rejected rather than ignored.
  EXPECT_THROW(Apply(longer, is_window), platform::LayoutRecordException);
}

TEST(Window1, EveryRecordConsumesExactlyItsStoredLength) {
  EXPECT_EQ(layout::kWindow1.size(), 297u);
  ExpectExactlyConsumed(platform::View(layout::kWindow1), true);
  // One expected length per label record, in the order of layout::kLabels.
  const std::size_t lengths[] = {384, 381, 384, 382, 383, 386, 385, 385, 385, 386, 386, 386, 386};
  for (std::size_t i = 0; i < layout::kLabels.size(); ++i) {
    const auto& record = layout::kLabels[i];
    EXPECT_EQ(record.bytes.size(), lengths[i]) << record.name;
    ExpectExactlyConsumed(record.bytes, false);
    platform::Label label;
    label.ApplyLayoutRecord(record.bytes);
    EXPECT_EQ(label.Properties().Name, record.name);  // the record names the label it builds
    EXPECT_EQ(label.Properties().Index, INT32_MIN);
    EXPECT_EQ(label.Properties().TextFont, "System");
    EXPECT_FALSE(label.Properties().MultiLine);
  }
}

TEST(Window1, AccessorsFindTheLabelBuiltFromTheSameNamedRecord) {
  int checks = 0;
  // The callback runs once per message; the counter lets only the first call do the checks, so
  // Window1() is reached while the program is running.
  RunProgram({.on_message = [&](std::string_view) {
    if (checks++) return;
    platform::Ref<class Window1> window = Window1();
    // Two calls return the same label, so the accessor finds an existing label rather than
    // building a new one.
    EXPECT_EQ(window->Label7(), window->Label7());
    EXPECT_EQ(window->Label7()->Properties().Top, 52);
    EXPECT_EQ(window->Label7()->Properties().Left, 132);
    EXPECT_EQ(window->Label13()->Properties().Top, 20);
    EXPECT_EQ(window->Label1()->Text(), "System");
    EXPECT_EQ(window->Label12()->TextColor().ToString(), "#FF0000");
  }});
  // Fails if no message arrived, since then none of the checks above ran.
  EXPECT_GT(checks, 0);
}

TEST(MainMenuBar, FileThenEditWithTheirEntriesShortcutsAndSeparators) {
  auto run = RunProgram();
  // Each entry is written as its text, its shortcut in brackets, empty when it has none, and its
  // children in braces, with "-" for a separator; both bars must show this same tree, each exactly
  // once.
  const std::string tree =
      "&File []{&Quit [Cmd+Q]} "
      "&Edit []{&Undo [Cmd+Z] - Cu&t [Cmd+X] &Copy [Cmd+C] &Paste [Cmd+V] &Delete [] - Select &All [Cmd+A]}";
  EXPECT_EQ(LinesStartingWith(run.screen->Record(), "application menu bar "),
            std::vector<std::string>{"application menu bar " + tree});
  EXPECT_EQ(LinesStartingWith(run.screen->Record(), "window menu bar "),
            std::vector<std::string>{"window menu bar " + tree});
}

TEST(MainMenuBar, WindowAccessorsReachEntriesBelowTheMenus) {
  int checks = 0;
  RunProgram({.on_message = [&](std::string_view) {
    if (checks++) return;
    platform::Ref<class Window1> window = Window1();
    EXPECT_EQ(window->EditSelectAll()->Text(), "Select &All");
    EXPECT_EQ(window->EditSelectAll(), window->EditMenu()->Child("EditSelectAll"));
    EXPECT_EQ(window->FileQuit()->KeyboardShortcut(), "Cmd+Q");
    // A separator has no shortcut at all, while an entry written with empty brackets has an empty
    // one; has_value tells the two apart.
    EXPECT_FALSE(window->EditSeparator1()->KeyboardShortcut().has_value());
    EXPECT_EQ(window->EditClear()->KeyboardShortcut(), "");
    for (const auto& entry : {window->EditUndo(), window->EditCut(), window->EditCopy(),
                              window->EditPaste(), window->EditClear(), window->EditSeparator2(),
                              window->FileMenu()}) {
      EXPECT_TRUE(entry->AutoEnable());
      EXPECT_TRUE(entry->Visible());
    }
    EXPECT_EQ(window->MenuBar()->Children().size(), 2u);
    EXPECT_EQ(window->FileMenu()->Children().size(), 1u);
    // Eight counts both separators along with the six commands shown in the tree.
    EXPECT_EQ(window->EditMenu()->Children().size(), 8u);
  }});
  EXPECT_GT(checks, 0);
}

TEST(Window1, ScreenReadersMeetTheModelThenEachCaptionAndItsValue) {
  int checks = 0;
  RunProgram({.on_message = [&](std::string_view) {
    if (checks++) return;
    platform::Ref<class Window1> window = Window1();
    std::vector<std::string> order;
    // Label13 sits alone at top 20 and reads first; each later row reads its caption at left 20
    // before its value at left 132.
    for (const platform::Label* label : platform::ReadingOrder(*window)) order.push_back(label->Properties().Name);
    EXPECT_EQ(order, (std::vector<std::string>{"Label13", "Label1", "Label7", "Label2", "Label8", "Label3", "Label9",
                                               "Label4", "Label10", "Label5", "Label11", "Label6", "Label12"}));
    const std::vector<std::pair<platform::Ref<platform::Label>, platform::Ref<platform::Label>>> rows{
        {window->Label1(), window->Label7()},  {window->Label2(), window->Label8()},
        {window->Label3(), window->Label9()},  {window->Label4(), window->Label10()},
        {window->Label5(), window->Label11()}, {window->Label6(), window->Label12()}};
    for (const auto& [caption, value] : rows) {
      EXPECT_EQ(platform::CaptionOf(*window, *value), caption.get()) << value->Properties().Name;
      // A caption has nothing before it on its row, so it has no caption of its own.
      EXPECT_EQ(platform::CaptionOf(*window, *caption), nullptr) << caption->Properties().Name;
    }
    EXPECT_EQ(platform::CaptionOf(*window, *window->Label13()), nullptr);
  }});
  EXPECT_GT(checks, 0);
}

TEST(MainMenuBar, OnMacOSFileIsLeftOutOnceQuitHasMovedAndEditStays) {
  int checks = 0;
  RunProgram({.on_message = [&](std::string_view) {
    if (checks++) return;
    platform::Ref<class Window1> window = Window1();
    using platform::QuitPlacement;
    // File holds only Quit, so once Quit moves to the application menu nothing is left and File is
    // not shown, while Edit keeps its other entries.
    EXPECT_FALSE(platform::DescribeMenu(*window->FileMenu(), {}).IsShown(QuitPlacement::ApplicationMenu));
    EXPECT_TRUE(platform::DescribeMenu(*window->EditMenu(), {}).IsShown(QuitPlacement::ApplicationMenu));
    EXPECT_TRUE(platform::DescribeMenu(*window->FileMenu(), {}).IsShown(QuitPlacement::InItsMenu));
    EXPECT_TRUE(platform::DescribeMenu(*window->EditMenu(), {}).IsShown(QuitPlacement::InItsMenu));
  }});
  EXPECT_GT(checks, 0);
}

}  // namespace
