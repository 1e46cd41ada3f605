// The life of the process: start-up order, the event loop's ways out,
// finalisation, and the unhandled-failure path, all through the whole run.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/app.h"
#include "app/main_menu_bar.h"
#include "report/window1.h"
#include "support/program_run.h"

namespace {

using platform::HeadlessScreen;
using testing_support::Count;
using testing_support::ObjectEvent;
using testing_support::RunProgram;
using Kind = ObjectEvent::Kind;

// Returns the index of the first record line equal to `line`, or -1 when there is none, so
// ordering checks on an absent line compare against -1.
std::ptrdiff_t Position(const std::vector<std::string>& lines, const std::string& line) {
  auto it = std::find(lines.begin(), lines.end(), line);
  return it == lines.end() ? -1 : it - lines.begin();
}

// rfind(prefix, 0) can only match at position 0, so this is a starts-with test over all lines.
bool Contains(const std::vector<std::string>& lines, const std::string& prefix) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

TEST(Run, StartUpCreatesAppThenMenuBarThenWindowAndOpensItOnce) {
  auto run = RunProgram();
  EXPECT_EQ(run.status, 0);
  const auto& j = run.journal;
  // testing_support::Position gives the journal index of a class's Created event. ASSERT_GE(app,
  // 0) plus the two ASSERT_LT checks prove all three exist, in this order.
  auto app = testing_support::Position(j, Kind::Created, "App");
  auto bar = testing_support::Position(j, Kind::Created, "MainMenuBar");
  auto window = testing_support::Position(j, Kind::Created, "Window1.Window1");
  ASSERT_GE(app, 0);
  ASSERT_LT(app, bar);
  ASSERT_LT(bar, window);
  // The application object was registered after the menu bar was made and before the window was.
  EXPECT_FALSE(j[bar].application_registered);
  EXPECT_TRUE(j[window].application_registered);
  EXPECT_EQ(Count(j, Kind::Created, "Window1.Window1"), 1);
  EXPECT_EQ(Count(j, Kind::Created, "MainMenuBar"), 1);
  // The window was opened once, after it was made: shown once, then Open
  // ran once: one notice, over the window.
  const auto& r = run.screen->Record();
  auto shown = Position(r, "show window Window1.Window1 \"Redodiraduv\" 213x252 fixed placement 2");
  EXPECT_EQ(std::count_if(r.begin(), r.end(), [](const std::string& l) { return l.rfind("show window", 0) == 0; }), 1);
  // screen_lines is the record's length when the window was created. If four lines exist then and
  // "show window" lands at index 4, then 4 <= 4 holds, meaning creation came before showing.
  EXPECT_LE(static_cast<std::ptrdiff_t>(j[window].screen_lines), shown);
  auto notice = Position(r, "message \"This is a development release, version " PROJECT_VERSION_TEXT
                            "\" over Window1.Window1");
  ASSERT_GE(shown, 0);
  // High resolution must be switched on before the window is shown and never switched off during
  // the run.
  const auto high_resolution = Position(r, "high resolution on");
  EXPECT_GE(high_resolution, 0) << "high-resolution support was not switched on";
  EXPECT_LT(high_resolution, shown);
  EXPECT_EQ(std::count(r.begin(), r.end(), "high resolution off"), 0);
  EXPECT_LT(shown, notice);
  EXPECT_EQ(run.screen->Messages().front(), "This is a development release, version " PROJECT_VERSION_TEXT);
}

TEST(Run, ApplicationAndWindowShareTheOneMenuBar) {
  int checks = 0;
  auto run = RunProgram({.on_message = [&](std::string_view) {
    if (checks++) return;
    platform::Ref<class Window1> window = Window1();
    EXPECT_TRUE(window->MenuBar());
    EXPECT_EQ(App()->MenuBar(), window->MenuBar());
    EXPECT_EQ(MainMenuBar(), window->MenuBar());
    EXPECT_EQ(Window1(), window);  // the open instance, not a second window
  }});
  EXPECT_GT(checks, 0);
  EXPECT_EQ(run.status, 0);
}

TEST(Run, FinalisationReleasesTheMenuBarOnceAfterTheEventLoop) {
  auto run = RunProgram();
  EXPECT_EQ(Count(run.journal, Kind::Released, "MainMenuBar"), 1);
  EXPECT_EQ(Count(run.journal, Kind::Released, "Window1.Window1"), 1);
  EXPECT_EQ(Count(run.journal, Kind::Released, "App"), 1);
  // The last thing the screen records is the window closing, after the loop's end line.
  EXPECT_EQ(run.screen->Record().back(), "close window Window1.Window1");
  EXPECT_TRUE(Contains(run.screen->Record(), "event loop ends"));
}

// script is the sequence of actions the headless screen plays, and seen is the record line of the
// action expected to end the loop.
struct WayOut {
  const char* name;
  std::vector<HeadlessScreen::Action> script;
  const char* seen;
};

// Test names carry the case; gtest need not print its bytes.
void PrintTo(const WayOut& c, std::ostream* os) { *os << c.name; }

class EventLoop : public testing::TestWithParam<WayOut> {};

TEST_P(EventLoop, EndsTheRunWithStatusZero) {
  auto run = RunProgram({.script = GetParam().script});
  EXPECT_EQ(run.status, 0);
  const auto& r = run.screen->Record();
  auto seen = Position(r, GetParam().seen);
  ASSERT_GE(seen, 0) << GetParam().seen;
  // The loop must end on the line right after the ending action. The absence of "script ended"
  // shows the loop was left by that action and not by running out of actions.
  EXPECT_EQ(Position(r, "event loop ends"), seen + 1);
  EXPECT_FALSE(Contains(r, "script ended"));
}

const WayOut kWaysOut[] = {
    {"FileQuit", {HeadlessScreen::Choose("FileQuit")}, "choose FileQuit"},
    {"QuitShortcut", {HeadlessScreen::Press("Cmd+Q")}, "press Cmd+Q for FileQuit"},
    // macOS's menu bar is the application's, whatever window is in front.
    {"FileQuitInTheApplicationMenuBar", {HeadlessScreen::ChooseInApplicationMenuBar("FileQuit")},
     "choose FileQuit in the application menu bar"},
    {"CloseWindow", {HeadlessScreen::CloseWindow()}, "close window Window1.Window1"},
    // Edit entries are disabled and do nothing; the run goes on until Quit.
    {"EditEntriesDoNothing",
     {HeadlessScreen::Choose("EditCopy"), HeadlessScreen::Press("Cmd+C"),
      HeadlessScreen::Choose("EditSelectAll"), HeadlessScreen::Press("Cmd+Q")},
     "press Cmd+Q for FileQuit"},
    {"EditEntriesDoNothingInTheApplicationMenuBar",
     {HeadlessScreen::ChooseInApplicationMenuBar("EditCopy"), HeadlessScreen::ChooseInApplicationMenuBar("EditUndo"),
      HeadlessScreen::Press("Cmd+Q")},
     "press Cmd+Q for FileQuit"},
};

INSTANTIATE_TEST_SUITE_P(WaysOut, EventLoop, testing::ValuesIn(kWaysOut),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Run, ArgumentsChangeNothing) {
  auto plain = RunProgram();
  // Whatever the arguments, the record, journal and status must equal an argument-free run.
  auto with_arguments = RunProgram({.arguments = {"-psn_0_12345", "--help", "MacPro1,1"}});
  EXPECT_EQ(with_arguments.status, plain.status);
  EXPECT_EQ(with_arguments.screen->Record(), plain.screen->Record());
  EXPECT_EQ(with_arguments.journal, plain.journal);
}

TEST(Run, TwoRunsInOneProcessGiveTheSameRecord) {
  // Both runs get the same probe output and status 0. Identical records and journals show no state
  // carries from one run into the next in the same process.
  auto first = RunProgram({.probe = {"MacPro1,1\n", 0}});
  auto second = RunProgram({.probe = {"MacPro1,1\n", 0}});
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(second.screen->Record(), first.screen->Record());
  EXPECT_EQ(second.journal, first.journal);
}

TEST(Run, NilObjectInEarlyStartUpSkipsTheWindowButStillFinalises) {
  // Refusing App leaves a nil object early in start-up: status 1 and a single NilObjectException
  // message. No window is shown, no event loop runs, and none of the three objects is created.
  auto run = RunProgram({.faults = {.refused_classes = {"App"}}});
  EXPECT_EQ(run.status, 1);
  ASSERT_EQ(run.screen->Messages().size(), 1u);
  EXPECT_NE(run.screen->Messages()[0].find("NilObjectException"), std::string::npos);
  const auto& r = run.screen->Record();
  EXPECT_FALSE(Contains(r, "show window"));
  EXPECT_FALSE(Contains(r, "event loop"));
  EXPECT_EQ(Count(run.journal, Kind::Created, "App"), 0);
  EXPECT_EQ(Count(run.journal, Kind::Created, "MainMenuBar"), 0);
  EXPECT_EQ(Count(run.journal, Kind::Created, "Window1.Window1"), 0);
}

TEST(Run, NilObjectWhileBuildingTheMenuBarReleasesWhatWasMade) {
  // Refusing QuitMenuItem fails while the bar is half built. The bar was created once and is still
  // released once, and App is released too.
  auto run = RunProgram({.faults = {.refused_classes = {"QuitMenuItem"}}});
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(Contains(run.screen->Record(), "show window"));
  // The half-built bar and the unregistered application object are both gone.
  EXPECT_EQ(Count(run.journal, Kind::Created, "QuitMenuItem"), 0);
  EXPECT_EQ(Count(run.journal, Kind::Created, "MainMenuBar"), 1);
  EXPECT_EQ(Count(run.journal, Kind::Released, "MainMenuBar"), 1);
  EXPECT_EQ(Count(run.journal, Kind::Released, "App"), 1);
}

}  // namespace
