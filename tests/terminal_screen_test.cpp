// The terminal screen in a child process on a pseudo-terminal of its own:
// how Ctrl+C, a hang-up or the end of input ends the run, while keys are
// read and while a command runs, and where it refuses to draw.

#include "platform/terminal/terminal_screen.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "platform/termination.h"
#include "platform/window_description.h"
#include "support/pty_run.h"

namespace {

using testing_support::ChildRun;
using testing_support::Control;
using testing_support::Describe;
using testing_support::RunOnPty;

// The screen's key loop on a terminal: how the run is asked to end.
class InterruptedAt : public platform::ScreenEvents {
 public:
  explicit InterruptedAt(platform::Screen& screen) : screen_(screen) {}
  // An entry chosen ends the loop too, and says which: 100 * window + item.
  void MenuItemChosen(int window, int item) override {
    chosen = 100 * window + item;
    screen_.EndEventLoop();
  }
  void WindowCloseRequested(int) override {}
  void EndRequested(int signal) override {
    status = platform::ExitStatusOfSignal(signal);
    screen_.EndEventLoop();
  }
  int EndIfAsked() override {
    const int signal = platform::TerminationSignal();
    if (signal) EndRequested(signal);
    return signal;
  }
  int status = 0;
  int chosen = 0;

 private:
  platform::Screen& screen_;
};

// A window of the size the cases need, with no menu bar.
platform::WindowDescription AWindow(int id, std::string title) {
  platform::WindowDescription window;
  window.id = id;
  window.title = std::move(title);
  window.width = 200;
  window.height = 100;
  return window;
}

enum class Then { Type, HangUp, EndInput };
// What the program does meanwhile: the screen reads keys (its event loop), or
// it reads none (a command runs, ended only once the run is asked to end).
enum class Meanwhile { ReadKeys, RunACommand };
// What the screen shows as the keys come: nothing yet, or a window that has
// no menu bar (a shortcut typed then finds no entry and does nothing).
enum class Shown { Nothing, WindowWithoutMenuBar };

struct KeyCase {
  const char* name;
  Control control;
  Then then;
  std::string typed;
  int status;
  Meanwhile meanwhile = Meanwhile::ReadKeys;
  Shown shown = Shown::Nothing;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

int ServeUntilInterrupted(const KeyCase& c, const std::function<void()>& ready) {
  platform::TerminationWatch watch;
  std::string why;
  auto screen = platform::OpenTerminalScreen("Test", why);
  if (!screen) return 99;
  InterruptedAt events(*screen);
  if (c.shown == Shown::WindowWithoutMenuBar) screen->ShowWindow(AWindow(1, "Test"));
  if (c.then == Then::EndInput) {  // input that has ended: a pipe with no writer left
    int ends[2];
    if (::pipe(ends) != 0 || ::dup2(ends[0], STDIN_FILENO) < 0) return 98;
    ::close(ends[0]);
    ::close(ends[1]);
  }
  ready();
  if (c.meanwhile == Meanwhile::RunACommand) {
    platform::CommandLimits limits;
    limits.time_limit = std::chrono::seconds(5);
    const platform::CommandOutcome outcome = platform::RunUntilAskedToEnd("sleep 5", limits, screen->LentDescriptors());
    if (!outcome.stopped) return 97;  // never asked to end
    return 128 + platform::TerminationSignal();
  }
  screen->RunEventLoop(events);
  return events.status;
}

class TerminalScreenOnAPty : public testing::TestWithParam<KeyCase> {};

TEST_P(TerminalScreenOnAPty, EndsTheRunWithItsStatus) {
  const KeyCase& c = GetParam();
  const auto body = [&](const std::function<void()>& ready) { return ServeUntilInterrupted(c, ready); };
  const ChildRun run = RunOnPty(c.control, body, [&](int& master) {
    if (c.then == Then::HangUp) {
      ::close(master);
      master = -1;
    } else {
      [[maybe_unused]] ssize_t n = ::write(master, c.typed.data(), c.typed.size());
    }
  });
  EXPECT_EQ(run.exited, c.status) << Describe(run);
}

INSTANTIATE_TEST_SUITE_P(
    , TerminalScreenOnAPty,
    testing::Values(KeyCase{"CtrlCOnItsControllingTerminal", Control::Controlling, Then::Type, "\x03", 130},
                    KeyCase{"CtrlCOnAnotherTerminal", Control::NotControlling, Then::Type, "\x03", 130},
                    KeyCase{"CtrlZIsAKeyNotASuspend", Control::Controlling, Then::Type, "\x1a\x03", 130},
                    KeyCase{"CtrlBackslashIsAKeyNotAQuit", Control::Controlling, Then::Type, "\x1c\x03", 130},
                    // Ctrl+A and Ctrl+Q are shortcuts of no entry here: the run goes on.
                    // (On another terminal, so that no SIGINT flushes them unread.)
                    KeyCase{"ShortcutsWithNoWindowShown", Control::NotControlling, Then::Type, "\x01\x11\x03", 130},
                    KeyCase{"ShortcutsInAWindowWithoutAMenuBar", Control::NotControlling, Then::Type, "\x01\x11\x03",
                            130, Meanwhile::ReadKeys, Shown::WindowWithoutMenuBar},
                    KeyCase{"HangUpOfItsControllingTerminal", Control::Controlling, Then::HangUp, "", 129},
                    KeyCase{"HangUpSeenOnTheInput", Control::NotControlling, Then::HangUp, "", 129},
                    KeyCase{"EndOfInput", Control::NotControlling, Then::EndInput, "", 129},
                    KeyCase{"CtrlCOnItsControllingTerminalWhileACommandRuns", Control::Controlling, Then::Type,
                            "\x03", 130, Meanwhile::RunACommand},
                    KeyCase{"CtrlCOnAnotherTerminalWhileACommandRuns", Control::NotControlling, Then::Type, "\x03",
                            130, Meanwhile::RunACommand},
                    KeyCase{"HangUpWhileACommandRuns", Control::NotControlling, Then::HangUp, "", 129,
                            Meanwhile::RunACommand}),
    [](const auto& info) { return std::string(info.param.name); });

// The terminal's input lent to a command's wait, where the terminal raises no
// signals: a wake-up that finds nothing to read (another process on the
// terminal took the key first) is no hang-up, and never waits for a key;
// only several in a row are.
TEST(TerminalScreenLentInput, AWakeUpWithNothingToReadIsNoHangUp) {
  const ChildRun run = RunOnPty(Control::NotControlling, [](const std::function<void()>&) {
    std::string why;
    auto screen = platform::OpenTerminalScreen("Test", why);
    if (!screen) return 99;
    auto lent = screen->LentDescriptors();
    if (lent.size() != 1 || lent[0].fd != STDIN_FILENO) return 98;
    if (lent[0].meaning(POLLIN) != 0) return 10;
    if (lent[0].meaning(POLLIN) != 0) return 11;
    if (lent[0].meaning(POLLIN) != SIGHUP) return 12;
    return 0;
  });
  EXPECT_EQ(run.exited, 0) << Describe(run) << " (10, 11: an empty wake-up taken as a hang-up; 12: never)";
}

// What the screen is told of another window (one it does not show: closed,
// or changed) leaves the one it shows as it is: a shortcut typed next still
// chooses that window's entry.
enum class Told { CloseAnother, ChangeAnother };

TEST(TerminalScreenOtherWindows, LeaveTheShownWindowAsItIs) {
  for (const Told told : {Told::CloseAnother, Told::ChangeAnother}) {
    SCOPED_TRACE(told == Told::CloseAnother ? "another window closed" : "another window changed");
    const ChildRun run = RunOnPty(
        Control::NotControlling,
        [&](const std::function<void()>& ready) {
          std::string why;
          auto screen = platform::OpenTerminalScreen("Test", why);
          if (!screen) return 99;
          platform::MenuDescription select_all;
          select_all.id = 2;
          select_all.name = select_all.text = select_all.plain_text = "Select All";
          select_all.shortcut = "Cmd+A";
          platform::MenuDescription edit;
          edit.id = 1;
          edit.name = edit.text = edit.plain_text = "Edit";
          edit.children = {select_all};
          platform::WindowDescription shown = AWindow(1, "Shown");
          shown.menu_bar = platform::MenuDescription{};
          shown.menu_bar->children = {edit};
          screen->ShowWindow(shown);
          const platform::WindowDescription other = AWindow(2, "Other");
          if (told == Told::CloseAnother) {
            screen->CloseWindow(other.id);
          } else {
            screen->WindowChanged(other);
          }
          InterruptedAt events(*screen);
          ready();
          screen->RunEventLoop(events);
          return events.chosen == 102 ? 0 : 10;
        },
        [](int& master) { [[maybe_unused]] ssize_t n = ::write(master, "\x01", 1); });  // Ctrl+A
    EXPECT_EQ(run.exited, 0) << Describe(run) << " (10: the shown window's shortcut chose nothing, or another)";
  }
}

// Only a terminal on both standard input and output is drawn on.
struct RedirectCase {
  const char* name;
  int descriptor;  // the one that is a file
};
void PrintTo(const RedirectCase& c, std::ostream* os) { *os << c.name; }

class TerminalScreenRefuses : public testing::TestWithParam<RedirectCase> {};

TEST_P(TerminalScreenRefuses, WhereInputOrOutputIsAFile) {
  const std::string file = testing::TempDir() + "terminal-redirect-" + GetParam().name;
  const int descriptor = GetParam().descriptor;
  const ChildRun run = RunOnPty(Control::Controlling, [&](const std::function<void()>&) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ::dup2(fd, descriptor) < 0) return 90;
    std::string why;
    auto screen = platform::OpenTerminalScreen("Test", why);
    if (screen) return 1;
    std::fprintf(stderr, "%s", why.c_str());
    return 0;
  });
  EXPECT_EQ(run.exited, 0) << Describe(run);
  EXPECT_NE(run.error.find("not a terminal"), std::string::npos) << run.error;
  struct stat drawn {};
  ASSERT_EQ(::stat(file.c_str(), &drawn), 0) << file << ": " << std::strerror(errno);
  EXPECT_EQ(drawn.st_size, 0) << "something was drawn into the file";
  ::unlink(file.c_str());
}

INSTANTIATE_TEST_SUITE_P(, TerminalScreenRefuses,
                         testing::Values(RedirectCase{"OutputToAFile", STDOUT_FILENO},
                                         RedirectCase{"InputFromAFile", STDIN_FILENO}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
