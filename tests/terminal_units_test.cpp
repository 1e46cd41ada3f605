// The terminal screen's units: text in character cells (display columns,
// clipping, wrap), the menu model (keys, access keys, bounds, disabled
// entries), what keys mean, the UTF-8 locale fallback, and, in a child
// process on a pseudo-terminal of its own, the session and the screen's key
// loop (signal handlers, held standard error, Ctrl+C, a hang-up, refusal).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#ifdef __linux__
#include <sched.h>
#endif

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/menu_item.h"
#include "platform/screen.h"
#include "platform/terminal/menu_model.h"
#include "platform/text.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/terminal_screen.h"
#include "platform/terminal/terminal_session.h"
#include "platform/terminal/text_layout.h"
#include "platform/terminal/utf8_locale.h"
#include "platform/window_description.h"
#include "platform/runtime.h"
#include "platform/shell.h"
#include "platform/termination.h"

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
const std::string kEmoji = "\xF0\x9F\x98\x80";  // U+1F600, four bytes from the lead byte F0, two columns

TEST_F(TextLayout, ColumnsCountWideCharactersTwiceAndMarksNotAtAll) {
  const std::pair<std::string, int> cases[] = {
      {"MacPro1,1", 9}, {kWide, 6}, {"e\xCC\x81", 1} /* e and a combining acute */,
      {"\u21B5", 1},    {"a\tb", 3} /* a control character is one blank */, {"", 0},
      {kEmoji, 2},      {"a" + kEmoji + "b", 4},
  };
  for (const auto& [text, columns] : cases) EXPECT_EQ(terminal::Columns(text), columns) << text;
}

TEST_F(TextLayout, GlyphsTakeEachCharacterWholeWhateverItsLength) {
  const auto glyphs = terminal::Glyphs("a\u00e9\u21B5" + kEmoji + "z");
  ASSERT_EQ(glyphs.size(), 5u);
  const std::pair<std::string, int> expected[] = {{"a", 1}, {"\u00e9", 1}, {"\u21B5", 1}, {kEmoji, 2}, {"z", 1}};
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    EXPECT_EQ(glyphs[i].bytes, expected[i].first) << i;
    EXPECT_EQ(glyphs[i].columns, expected[i].second) << i;
  }
}

TEST_F(TextLayout, ClipNeverSplitsACharacterNorGoesPastItsColumns) {
  const std::tuple<std::string, int, std::string> cases[] = {
      {"MacPro1,1", 20, "MacPro1,1"},
      {"MacPro1,1", 6, "MacPro"},
      {kWide, 5, "\xEF\xBC\xAD\xEF\xBD\x81"},  // two wide letters; half of the third is not drawn
      {kWide, 1, ""},
      {"\u00e9t\u00e9", 2, "\u00e9t"},
      {kEmoji + kEmoji, 3, kEmoji},
      {kEmoji + "x", 1, ""},
  };
  for (const auto& [text, columns, clipped] : cases) {
    EXPECT_EQ(terminal::Clip(text, columns), clipped) << text << " in " << columns;
    EXPECT_LE(terminal::Columns(terminal::Clip(text, columns)), columns);
  }
}

// The layout reads text with the platform's one decoder: an ill-formed
// sequence counts and draws as the U+FFFD the repair for display makes of it.
TEST_F(TextLayout, IllFormedTextIsLaidOutAsItsRepair) {
  const std::string cases[] = {
      "\xFF" "abc",           "\xE0\x80\x80x", "Mac\xC3",         "\xED\xA0\x80ok", "\xF4\x90\x80\x80",
      "\xE2\x82" "\xE2\x82\xAC", "\x80\x80\x80",  "ab\xF0\x9F\x98", "\xC0\xAF",         "\xF0\x9F\x98\x80\xFE",
  };
  for (const std::string& bad : cases) {
    const std::string repaired = platform::ForDisplay(bad);
    EXPECT_EQ(terminal::Clip(bad, 1000), repaired) << testing::PrintToString(bad);
    EXPECT_EQ(terminal::Columns(bad), terminal::Columns(repaired)) << testing::PrintToString(bad);
    EXPECT_EQ(terminal::Glyphs(bad).size(), terminal::Glyphs(repaired).size()) << testing::PrintToString(bad);
    std::string wrapped;
    for (const std::string& line : terminal::Wrap(bad, 1000)) wrapped += line;
    EXPECT_EQ(wrapped, repaired) << testing::PrintToString(bad);
  }
  EXPECT_EQ(terminal::Columns("\xFF" "abc"), 4);
  EXPECT_EQ(terminal::Clip("\xE0\x80\x80x", 10), "\uFFFD\uFFFD\uFFFDx");
}

TEST_F(TextLayout, EllipsisOnlyWhereTheTextDoesNotFit) {
  EXPECT_EQ(terminal::ClipWithEllipsis("MacBookPro11,1", 14), "MacBookPro11,1");
  EXPECT_EQ(terminal::ClipWithEllipsis("MacBookPro11,1", 10), "MacBookPr\u2026");
  EXPECT_EQ(terminal::ClipWithEllipsis(kWide, 4), "\xEF\xBC\xAD\u2026");  // 2 + 1 columns: the second wide letter would make 5
  EXPECT_EQ(terminal::ClipWithEllipsis("abc", 0), "");
}

TEST_F(TextLayout, AccessKeyColumnIsWhereTheMarkedCharacterIsDrawn) {
  const std::pair<std::string, int> cases[] = {
      {"&File", 0},         {"Cu&t", 2},        {"Select &All", 7},  {"Paste &as", 6} /* not the first "a" */,
      {"Save && E&xit", 8}, {"&&Co", -1},       {"\u00c9&dit", 1},   {kWide + "&x", 6},
      {kEmoji + "&y", 2},   {"Plain", -1},      {"End&", -1},        {"", -1},
  };
  for (const auto& [marked, column] : cases) EXPECT_EQ(terminal::AccessKeyColumn(marked), column) << marked;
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
      {kEmoji + kEmoji + kEmoji, 4, Lines{kEmoji + kEmoji, kEmoji}},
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
  menu.SetBar(platform::DescribeMenu(*b.bar, "Ctrl+"));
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
  menu.SetBar(platform::DescribeMenu(*b.bar, "Ctrl+"));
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
  menu.SetBar(platform::DescribeMenu(*b.bar, "Ctrl+"));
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

// What the keys a terminal delivers stand for.
TEST(TerminalKeys, OnlyAnUnreservedCtrlLetterIsACommandShortcut) {
  const std::pair<int, std::optional<std::string>> cases[] = {
      {17, "Cmd+Q"}, {26, "Cmd+Z"}, {24, "Cmd+X"}, {22, "Cmd+V"}, {1, "Cmd+A"}, {19, "Cmd+S"},
      {3, std::nullopt} /* Ctrl+C ends the run */, {8, std::nullopt} /* Backspace */, {9, std::nullopt} /* Tab */,
      {10, std::nullopt} /* Return */, {13, std::nullopt} /* Return */, {0, std::nullopt}, {27, std::nullopt},
      {'q', std::nullopt}, {'Q', std::nullopt},
  };
  for (const auto& [key, shortcut] : cases) EXPECT_EQ(terminal::ShortcutOfKey(key), shortcut) << key;
}

// A menu shows a shortcut only where pressing it does what the entry says:
// every shortcut shown is one ShortcutOfKey gives back for its key.
TEST(TerminalKeys, AShortcutIsShownOnlyWhereItsKeyDoesWhatTheEntrySays) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"Cmd+Q", "Ctrl+Q"}, {"Cmd+Z", "Ctrl+Z"}, {"Cmd+X", "Ctrl+X"}, {"Cmd+V", "Ctrl+V"}, {"Cmd+A", "Ctrl+A"},
      {"Cmd+C", std::nullopt}, {"Cmd+c", std::nullopt}, {"Cmd+H", std::nullopt}, {"Cmd+I", std::nullopt},
      {"Cmd+J", std::nullopt}, {"Cmd+M", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& [shortcut, shown] : cases) EXPECT_EQ(terminal::ShownShortcut(shortcut), shown) << shortcut;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string shortcut = std::string("Cmd+") + letter;
    EXPECT_EQ(terminal::ShownShortcut(shortcut).has_value(),
              terminal::ShortcutOfKey(letter - 'A' + 1) == std::optional<std::string>(shortcut))
        << shortcut;
  }
}

// One read of a ready terminal that yields no key (another process on the
// terminal took the byte first) is no end of its input; several in a row are,
// and a key or a quiet wait between them starts the count again.
TEST(TerminalKeys, OnlyEmptyReadsInARowMeanTheInputEnded) {
  using platform::terminal::EmptyReads;
  struct Step {
    char read;  // 'k': a key, '-': nothing, 'q': no input ready in a while
    bool ended;
  };
  const std::vector<std::vector<Step>> cases = {
      {{'-', false}},
      {{'-', false}, {'-', false}, {'-', true}},
      {{'-', false}, {'-', false}, {'k', false}, {'-', false}, {'-', false}, {'-', true}},
      {{'-', false}, {'-', false}, {'q', false}, {'-', false}, {'-', false}, {'-', true}},
      {{'k', false}, {'k', false}, {'k', false}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EmptyReads reads;
    for (std::size_t step = 0; step < cases[i].size(); ++step) {
      const Step& s = cases[i][step];
      if (s.read == 'q') {
        reads.Reset();
        continue;
      }
      EXPECT_EQ(reads.Ended(s.read == 'k'), s.ended) << "case " << i << ", step " << step;
    }
  }
}

TEST(TerminalKeys, ReturnSpaceAndEscapeDismissAMessage) {
  constexpr int kEnter = 0x157;  // what a terminal library may name its Enter key
  const std::pair<int, bool> cases[] = {
      {'\n', true}, {'\r', true}, {kEnter, true}, {' ', true}, {27, true},
      {'q', false}, {'x', false}, {3, false}, {9, false}, {0, false},
  };
  for (const auto& [key, dismisses] : cases) EXPECT_EQ(terminal::IsDismissKey(key, kEnter), dismisses) << key;
}

// The UTF-8 locale: the user's where it is UTF-8, else the fallbacks in order.
TEST(Utf8Locale, FallbacksAreTheNamesOfEachSystemInOrder) {
  const std::vector<std::string> names(terminal::kUtf8LocaleFallbacks.begin(), terminal::kUtf8LocaleFallbacks.end());
  EXPECT_EQ(names, (std::vector<std::string>{"C.UTF-8", "UTF-8", "en_US.UTF-8"}));
}

struct LocaleCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> environment;  // a null value unsets
};
void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

class Utf8LocaleIsChosen : public testing::TestWithParam<LocaleCase> {};

TEST_P(Utf8LocaleIsChosen, WhateverTheEnvironmentSays) {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) ::unsetenv(variable);
  for (const auto& [variable, value] : GetParam().environment) {
    if (value) ::setenv(variable, value, 1);
  }
  const std::string chosen = terminal::UseUtf8CharacterLocale();
  EXPECT_EQ(std::string(::nl_langinfo(CODESET)), "UTF-8");
  // Of the fallbacks, the first this system has (here, on Linux, C.UTF-8).
  EXPECT_EQ(chosen, "C.UTF-8");
  EXPECT_EQ(terminal::Columns("\u2026\u21B5"), 2);
  std::setlocale(LC_CTYPE, "C");
}

INSTANTIATE_TEST_SUITE_P(, Utf8LocaleIsChosen,
                         testing::Values(LocaleCase{"NothingSet", {}}, LocaleCase{"LangC", {{"LANG", "C"}}},
                                         LocaleCase{"AllPosix", {{"LC_ALL", "POSIX"}, {"LANG", "C.UTF-8"}}},
                                         LocaleCase{"Unknown", {{"LANG", "xx_YY.UTF-8"}}},
                                         LocaleCase{"OwnUtf8", {{"LC_CTYPE", "C.UTF-8"}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A child process on a pseudo-terminal of 100 x 30 of its own, in a session
// of its own, the terminal its controlling one or not; its standard error is
// a pipe read here. `body` runs in the child (its result the exit status) and
// calls `ready` where the parent may type; `drive` then types, and may end
// the terminal by closing its master side (setting it to -1). On its
// controlling terminal, the body runs as a shell with job control runs a
// command: in a process group of its own in the foreground, its parent the
// session's leader, so that the terminal's stop signals would stop it.
enum class Control { Controlling, NotControlling };

struct ChildRun {
  int exited = -1;  // the exit status, -1 where it did not exit
  int signal = 0;   // the signal that ended it
  bool stopped = false;  // by the terminal

  bool timed_out = false;
  std::string error;  // what it wrote to standard error
};

using Body = std::function<int(const std::function<void()>& ready)>;
using Driver = std::function<void(int& master)>;

constexpr int kStoppedByTheTerminal = 200;

ChildRun RunOnPty(Control control, const Body& body, const Driver& drive = {}) {
  ChildRun run;
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
    return run;
  }
  const std::string slave_name = ::ptsname(master);
  const winsize size{30, 100, 0, 0};
  ::ioctl(master, TIOCSWINSZ, &size);
  int error[2], ready[2];
  if (::pipe(error) != 0 || ::pipe(ready) != 0) {
    ADD_FAILURE() << "no pipe";
    return run;
  }
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(master);
    ::close(error[0]);
    ::close(ready[0]);
    ::setsid();
    const int slave = ::open(slave_name.c_str(), O_RDWR | (control == Control::Controlling ? 0 : O_NOCTTY));
    if (slave < 0) ::_exit(90);
    if (control == Control::Controlling && ::ioctl(slave, TIOCSCTTY, 0) != 0) ::_exit(91);
    ::dup2(slave, STDIN_FILENO);
    ::dup2(slave, STDOUT_FILENO);
    ::dup2(error[1], STDERR_FILENO);
    ::close(slave);
    ::close(error[1]);
    ::setenv("TERM", "xterm-256color", 1);
    const int ready_fd = ready[1];
    const auto run_body = [&] { return body([ready_fd] { [[maybe_unused]] ssize_t n = ::write(ready_fd, "r", 1); }); };
    if (control == Control::NotControlling) ::_exit(run_body());
    const pid_t job = ::fork();
    if (job == 0) {
      ::setpgid(0, 0);
      ::signal(SIGTTOU, SIG_IGN);
      ::tcsetpgrp(STDIN_FILENO, ::getpid());
      ::signal(SIGTTOU, SIG_DFL);
      ::_exit(run_body());
    }
    ::signal(SIGHUP, SIG_IGN);  // the leader outlives a hang-up, to report on its job
    int status = 0;
    while (::waitpid(job, &status, WUNTRACED) < 0 && errno == EINTR) {
    }
    if (WIFSTOPPED(status)) {
      ::kill(job, SIGKILL);
      ::_exit(kStoppedByTheTerminal);
    }
    if (WIFSIGNALED(status)) {
      ::signal(WTERMSIG(status), SIG_DFL);
      ::kill(::getpid(), WTERMSIG(status));
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
  }
  ::close(error[1]);
  ::close(ready[1]);
  int error_fd = error[0], ready_fd = ready[0];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    pollfd fds[3] = {{master, POLLIN, 0}, {error_fd, POLLIN, 0}, {ready_fd, POLLIN, 0}};
    ::poll(fds, 3, 50);
    char buffer[4096];
    if (master >= 0 && (fds[0].revents & (POLLIN | POLLHUP)) && ::read(master, buffer, sizeof buffer) <= 0) {
      // The child closed the terminal's last slave side: nothing more to drain.
    }
    if (error_fd >= 0 && fds[1].revents) {
      const ssize_t n = ::read(error_fd, buffer, sizeof buffer);
      if (n > 0) run.error.append(buffer, static_cast<std::size_t>(n));
      if (n <= 0) {
        ::close(error_fd);
        error_fd = -1;
      }
    }
    if (ready_fd >= 0 && fds[2].revents) {
      const ssize_t n = ::read(ready_fd, buffer, 1);
      if (n > 0 && drive) drive(master);
      if (n <= 0) {
        ::close(ready_fd);
        ready_fd = -1;
      }
    }
    int status = 0;
    const pid_t ended = ::waitpid(child, &status, WNOHANG | WUNTRACED);
    if (ended == child && WIFSTOPPED(status)) {
      run.stopped = true;
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      break;
    }
    if (ended == child) {
      if (WIFEXITED(status)) run.exited = WEXITSTATUS(status);
      if (run.exited == kStoppedByTheTerminal) {
        run.exited = -1;
        run.stopped = true;
      }
      if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
      while (error_fd >= 0) {  // what it wrote last
        const ssize_t n = ::read(error_fd, buffer, sizeof buffer);
        if (n <= 0) break;
        run.error.append(buffer, static_cast<std::size_t>(n));
      }
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      run.timed_out = true;
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      break;
    }
  }
  for (int fd : {master, error_fd, ready_fd}) {
    if (fd >= 0) ::close(fd);
  }
  return run;
}

std::string Describe(const ChildRun& run) {
  return "exited " + std::to_string(run.exited) + ", signal " + std::to_string(run.signal) +
         (run.stopped ? ", stopped" : "") + (run.timed_out ? ", timed out" : "") + "; standard error: " + run.error;
}

// The screen's key loop on a terminal: how the run is asked to end.
class InterruptedAt : public platform::ScreenEvents {
 public:
  explicit InterruptedAt(platform::Screen& screen) : screen_(screen) {}
  void MenuItemChosen(platform::MenuItem&) override {}
  void WindowCloseRequested(const platform::Window&) override {}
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

 private:
  platform::Screen& screen_;
};

enum class Then { Type, HangUp, EndInput };
// What the program does meanwhile: the screen reads keys (its event loop), or
// it reads none (a command runs, ended only once the run is asked to end).
enum class Meanwhile { ReadKeys, RunACommand };

struct KeyCase {
  const char* name;
  Control control;
  Then then;
  std::string typed;
  int status;
  Meanwhile meanwhile = Meanwhile::ReadKeys;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

int ServeUntilInterrupted(const KeyCase& c, const std::function<void()>& ready) {
  platform::TerminationWatch watch;
  std::string why;
  auto screen = platform::OpenTerminalScreen("Test", why);
  if (!screen) return 99;
  InterruptedAt events(*screen);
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
    const platform::CommandOutcome outcome = platform::RunUntilAskedToEnd("sleep 5", limits, *screen);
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
  EXPECT_EQ(std::filesystem::file_size(file), 0u) << "something was drawn into the file";
  std::filesystem::remove(file);
}

INSTANTIATE_TEST_SUITE_P(, TerminalScreenRefuses,
                         testing::Values(RedirectCase{"OutputToAFile", STDOUT_FILENO},
                                         RedirectCase{"InputFromAFile", STDIN_FILENO}),
                         [](const auto& info) { return std::string(info.param.name); });

// The session puts in its crash handlers while it is open, and puts back
// the ones it replaced when it ends.
void Replaced(int) {}

TEST(TerminalSession, CrashHandlersAreItsOwnOnlyWhileItIsOpen) {
  const ChildRun run = RunOnPty(Control::Controlling, [](const std::function<void()>&) {
    const int signals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
    struct sigaction mine {};
    mine.sa_handler = Replaced;
    sigemptyset(&mine.sa_mask);
    for (int s : signals) ::sigaction(s, &mine, nullptr);
    auto handler = [](int s) {
      struct sigaction now {};
      ::sigaction(s, nullptr, &now);
      return now.sa_handler;
    };
    std::string why;
    auto session = platform::terminal::TerminalSession::Open("Test", why);
    if (!session) return 90;
    for (int s : signals) {
      if (handler(s) == Replaced) return 10 + s;  // not restoring the terminal on a crash
    }
    session.reset();
    for (int s : signals) {
      if (handler(s) != Replaced) return 50 + s;  // still ours once the session has ended
    }
    return 0;
  });
  EXPECT_EQ(run.exited, 0) << Describe(run) << " (10 + N: signal N not handled while open; 50 + N: not put back)";
}

// Standard error while the terminal is drawn: held, and written out after.
struct HeldCase {
  const char* name;
  std::optional<std::string> tmpdir;  // "fresh": a new empty folder
  bool system_folder_writable;
  std::size_t written;
  bool all_written_out;
  bool lost_said;
  std::size_t line_end_at = 0;  // where the text has a line end of its own (0: none but the first)
};
void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class HeldStandardError : public testing::TestWithParam<HeldCase> {};

// More than a pipe holds (64 KiB on Linux, 16 to 64 KiB on macOS), less than
// the held file's cap: only a file holds it all.
constexpr std::size_t kMoreThanAPipe = 128 << 10;
// The held file's cap: what is held beyond it is dropped, and said so.
constexpr std::size_t kHeldCap = 256 << 10;

// The descriptors open in this process.
int OpenDescriptors() {
  int open = 0;
  for (int fd = 0; fd < 1024; ++fd) open += ::fcntl(fd, F_GETFD) != -1;
  return open;
}

TEST_P(HeldStandardError, IsWrittenOutAfterAndSaidLostOnlyWhenItWas) {
  const HeldCase& c = GetParam();
  std::string tmpdir = c.tmpdir.value_or("");
  std::filesystem::path fresh;
  if (c.tmpdir == "fresh") {
    fresh = std::filesystem::path(testing::TempDir()) / (std::string("held-") + c.name);
    std::filesystem::create_directories(fresh);
    tmpdir = fresh.string();
  }
  const ChildRun run = RunOnPty(Control::Controlling, [&](const std::function<void()>&) {
    if (!c.system_folder_writable) {
#ifdef __linux__
      // A mount namespace of our own, where the system's temporary folder is read-only.
      if (::unshare(CLONE_NEWNS) != 0) return 77;
      if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 77;
      if (::mount("tmpfs", P_tmpdir, "tmpfs", MS_RDONLY, nullptr) != 0) return 77;
#else
      return 77;
#endif
    }
    if (c.tmpdir) {
      ::setenv("TMPDIR", tmpdir.c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
    const int open_before = OpenDescriptors();
    std::string why;
    auto session = platform::terminal::TerminalSession::Open("Test", why);
    if (!session) return 90;
    std::string text = "complaint from the probe\n";
    text.resize(std::max(text.size(), c.written), 'x');
    if (c.written == 0) text.clear();
    if (c.line_end_at) text[c.line_end_at] = '\n';
    for (std::size_t at = 0; at < text.size();) {
      const ssize_t n = ::write(STDERR_FILENO, text.data() + at, text.size() - at);
      if (n <= 0) break;  // a full pipe refuses the rest
      at += static_cast<std::size_t>(n);
    }
    if (!fresh.empty() && !std::filesystem::is_empty(fresh)) return 91;  // the holding file has a name
    session.reset();
    if (OpenDescriptors() != open_before) return 92;  // a descriptor of what held it is left open
    return 0;
  });
  if (run.exited == 77) {
    GTEST_SKIP() << "no mount namespace here to make the system's temporary folder read-only";
  }
  EXPECT_EQ(run.exited, 0) << Describe(run)
                           << " (91: the holding file could be seen in TMPDIR; 92: a descriptor is left open)";
  if (c.written > 0) {
    EXPECT_EQ(run.error.rfind("complaint from the probe\n", 0), 0u) << run.error.substr(0, 200);
  }
  if (c.all_written_out) {
    EXPECT_EQ(run.error.size(), c.written) << run.error.substr(0, 200);
  }
  const std::string last = run.error.substr(run.error.size() > 300 ? run.error.size() - 300 : 0);
  EXPECT_EQ(run.error.find("were lost") != std::string::npos, c.lost_said) << last;
  // Each note the session adds starts a line of its own, with no empty line before it.
  for (const std::string note : {"[", "Test: some messages"}) {
    for (std::size_t at = run.error.find(note); at != std::string::npos; at = run.error.find(note, at + 1)) {
      EXPECT_TRUE(at == 0 || run.error[at - 1] == '\n') << "glued to the line before: " << last;
      EXPECT_FALSE(at >= 2 && run.error[at - 1] == '\n' && run.error[at - 2] == '\n') << "an empty line before: " << last;
    }
  }
  if (!fresh.empty()) {
    EXPECT_TRUE(std::filesystem::is_empty(fresh)) << "the holding file is left in " << fresh;
    std::filesystem::remove_all(fresh);
  }
}

INSTANTIATE_TEST_SUITE_P(
    , HeldStandardError,
    testing::Values(HeldCase{"InTmpdir", "fresh", true, kMoreThanAPipe, true, false},
                    HeldCase{"TmpdirUnset", std::nullopt, true, kMoreThanAPipe, true, false},
                    HeldCase{"TmpdirEmpty", "", true, kMoreThanAPipe, true, false},
                    HeldCase{"TmpdirMissing", "/nonexistent/folder", true, kMoreThanAPipe, true, false},
                    HeldCase{"TmpdirUnwritable", "/proc", true, kMoreThanAPipe, true, false},
                    HeldCase{"NoFolderNothingWritten", "/proc", false, 0, true, false},
                    HeldCase{"NoFolderAFewLines", "/proc", false, 100, true, false},
                    HeldCase{"NoFolderMoreThanAPipeHolds", "/proc", false, 1 << 20, false, true},
                    HeldCase{"NoFolderFullPipeEndingAtALineEnd", "/proc", false, 1 << 20, false, true, (64 << 10) - 1},
                    HeldCase{"MoreThanTheCap", "fresh", true, kHeldCap + 1000, false, false},
                    HeldCase{"MoreThanTheCapWithALineEndAtIt", "fresh", true, kHeldCap + 1000, false, false,
                             kHeldCap - 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
