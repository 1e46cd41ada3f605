// The command runner: exit codes and output byte for byte, the time limit
// and the caps, a stop request, and the conditions of the process that runs
// it.

#include "platform/command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/pid_file.h"
#include "support/processes.h"
#include "support/ticks.h"

using testing_support::PidFile;
using testing_support::WithFiles;

namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using platform::CommandLimits;
using platform::RunShellCommand;

// Our own standard input, for the life of the object, is an open pipe that
// never delivers anything: a command that read our standard input instead of
// its own empty one would wait for ever, whatever the test runner was given.
class OpenPipeAsStandardInput {
 public:
  OpenPipeAsStandardInput() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    saved_ = ::dup(STDIN_FILENO);
    ::dup2(fds[0], STDIN_FILENO);
    ::close(fds[0]);
    write_end_ = fds[1];
  }
  ~OpenPipeAsStandardInput() {
    if (saved_ >= 0) {
      ::dup2(saved_, STDIN_FILENO);
      ::close(saved_);
    }
    if (write_end_ >= 0) ::close(write_end_);
  }
  OpenPipeAsStandardInput(const OpenPipeAsStandardInput&) = delete;
  OpenPipeAsStandardInput& operator=(const OpenPipeAsStandardInput&) = delete;

 private:
  int saved_ = -1;
  int write_end_ = -1;
};

CommandLimits ShortLimits() {
  CommandLimits limits;
  limits.time_limit = 3000ms;
  limits.grace = 200ms;
  return limits;
}

struct CommandCase {
  const char* name;
  std::string command;
  std::int32_t exit_code;
  std::string output;
};

// Test names carry the case; gtest need not print its bytes.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class ShellCommand : public testing::TestWithParam<CommandCase> {};

TEST_P(ShellCommand, ExitCodeAndOutputByteForByte) {
  const CommandCase& c = GetParam();
  OpenPipeAsStandardInput stdin_open;
  platform::CommandOutcome outcome = RunShellCommand(c.command, ShortLimits());
  EXPECT_EQ(outcome.exit_code, c.exit_code);
  EXPECT_EQ(outcome.output, c.output);
  EXPECT_FALSE(outcome.stopped);
}

const CommandCase kCommands[] = {
    {"Success", "echo MacPro1,1", 0, "MacPro1,1\n"},
    {"NoFinalLineFeed", "printf MacPro1,1", 0, "MacPro1,1"},
    {"NulByte", "printf 'a\\000b\\n'", 0, "a\0b\n"s},
    {"ExitOne", "printf partial; exit 1", 1, "partial"},
    {"NotFound", "/nonexistent/sysctl -n hw.model", 127, ""},
    {"KilledBySignal", "printf before; kill -KILL $$", 128 + 9, "before"},
    {"TerminatedBySignal", "kill -TERM $$", 128 + 15, ""},
    {"StandardErrorIsNotOutput", "echo err >&2; echo out", 0, "out\n"},
    {"StandardInputIsEmpty", "cat; echo done", 0, "done\n"},
    {"CommandWithNulCannotStart", "echo a\0echo b"s, 127, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, ShellCommand, testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShellCommand, StandardErrorIsKeptApartUpToItsCap) {
  platform::CommandOutcome outcome = RunShellCommand("echo out; printf 'no such thing\\n' >&2; exit 4");
  EXPECT_EQ(outcome.exit_code, 4);
  EXPECT_EQ(outcome.output, "out\n");
  EXPECT_EQ(outcome.error_output, "no such thing\n");
  EXPECT_EQ(outcome.error_bytes_dropped, 0u);
}

// Conditions of the process that runs the command, set for one case.
enum class Quirk { None, ChildSignalIgnored, ChildNoWait, PeriodicSignal, RapidSignal };

class ScopedQuirk {
 public:
  explicit ScopedQuirk(Quirk quirk) : quirk_(quirk) {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    switch (quirk_) {
      case Quirk::None:
        return;
      case Quirk::ChildSignalIgnored:  // as a parent that ignored SIGCHLD leaves it across exec
        action.sa_handler = SIG_IGN;
        ::sigaction(SIGCHLD, &action, &before_);
        return;
      case Quirk::ChildNoWait:  // children reaped by the system, SIGCHLD itself not ignored
        action.sa_handler = SIG_DFL;
        action.sa_flags = SA_NOCLDWAIT;
        ::sigaction(SIGCHLD, &action, &before_);
        return;
      case Quirk::PeriodicSignal:  // a timer whose handler does not restart system calls
        ticks_.emplace(5000);
        return;
      case Quirk::RapidSignal:  // the same, so often that every blocking call is cut short
        ticks_.emplace(1000);
        return;
    }
  }
  ~ScopedQuirk() {
    switch (quirk_) {
      case Quirk::None:
        return;
      case Quirk::ChildSignalIgnored:
      case Quirk::ChildNoWait:
        ::sigaction(SIGCHLD, &before_, nullptr);
        return;
      case Quirk::PeriodicSignal:
      case Quirk::RapidSignal:
        return;  // the ticks stop with ticks_
    }
  }
  ScopedQuirk(const ScopedQuirk&) = delete;
  ScopedQuirk& operator=(const ScopedQuirk&) = delete;

 private:
  Quirk quirk_;
  struct sigaction before_ {};
  std::optional<testing_support::Ticks> ticks_;
};

struct QuirkCase {
  const char* name;
  Quirk quirk;
  // @GROUP@ is where the command writes its group ($$: the shell leads it);
  // @ESCAPED@, where it writes a process that left the group.
  std::string command;
  std::int32_t exit_code;
  std::string output;
  std::size_t error_bytes = 0;
  std::size_t error_bytes_dropped = 0;
  std::chrono::milliseconds time_limit = 3000ms;
  // A stop is requested once the command has written its group.
  bool stop_once_started = false;
};

void PrintTo(const QuirkCase& c, std::ostream* os) { *os << c.name; }

std::string Lines(const std::string& line, int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += line + "\n";
  return lines;
}

// A shell that ignores SIGTERM and holds 200 MiB, and writes its group once it holds them.
const std::string kBigShell =
    "exec python3 -c 'import os, signal, time; signal.signal(signal.SIGTERM, signal.SIG_IGN); "
    "b = bytearray(200 << 20); open(\"@GROUP@\", \"w\").write(str(os.getpid())); time.sleep(30)'";

const QuirkCase kQuirks[] = {
    // waitpid would fail with ECHILD and the status would be lost.
    {"ChildSignalIgnored", Quirk::ChildSignalIgnored, "echo $$ > @GROUP@; echo MacPro1,1; exit 3", 3,
     "MacPro1,1\n"},
    // The same with SIGCHLD at its default but the flag that has children reaped by the system.
    {"ChildNoWaitFlag", Quirk::ChildNoWait, "echo $$ > @GROUP@; echo MacPro1,1; exit 3", 3, "MacPro1,1\n"},
    // Reaping the shell after SIGKILL waits (here some 20 ms, while the
    // system frees the 200 MiB it holds), and a signal may cut that wait short.
    {"RapidSignalWhileReapingATimedOutShell", Quirk::RapidSignal, "printf MacPro1,1; " + kBigShell,
     platform::kExitTimedOut, "MacPro1,1", 0, 0, 1000ms},
    {"RapidSignalWhileReapingAStoppedShell", Quirk::RapidSignal, "printf MacPro1,1; " + kBigShell,
     128 + SIGKILL, "MacPro1,1", 0, 0, 3000ms, true},
    // A stopped shell has not ended: the runner waits on, until it is continued and ends...
    {"StoppedThenContinued", Quirk::None,
     "echo $$ > @GROUP@; (sleep 0.3; kill -CONT $$) & kill -STOP $$; echo MacPro1,1", 0, "MacPro1,1\n"},
    // ... or until the time limit.
    {"StoppedForGood", Quirk::None, "echo $$ > @GROUP@; printf MacPro1,1; kill -STOP $$", platform::kExitTimedOut,
     "MacPro1,1", 0, 0, 500ms},
    {"PeriodicSignalWhileWaiting", Quirk::PeriodicSignal, "echo $$ > @GROUP@; sleep 0.3; echo MacPro1,1", 0,
     "MacPro1,1\n"},
    {"PeriodicSignalWhileReading", Quirk::PeriodicSignal,
     "echo $$ > @GROUP@; i=0; while [ $i -lt 3000 ]; do echo MacPro1,1; i=$((i+1)); done", 0,
     Lines("MacPro1,1", 3000)},
    // The shell has ended; what it left holding the pipe must not hold us up to the time limit.
    {"BackgroundHolder", Quirk::None, "echo $$ > @GROUP@; printf 'MacPro2,1\\n'; (sleep 30 &); exit 0", 0,
     "MacPro2,1\n"},
    {"SetsidHolder", Quirk::None,
     "echo $$ > @GROUP@; printf 'MacPro2,1\\n'; python3 " NEW_SESSION " sleep 30 & echo $! > @ESCAPED@; exit 0", 0,
     "MacPro2,1\n"},
    {"StandardErrorFlood", Quirk::None,
     "echo $$ > @GROUP@; head -c 1000000 /dev/zero | tr '\\0' e >&2; echo MacPro1,1", 0, "MacPro1,1\n",
     64 << 10, 1000000 - (64 << 10)},
};

class ShellCommandQuirks : public testing::TestWithParam<QuirkCase> {};

TEST_P(ShellCommandQuirks, GiveTheCommandsOwnResultAndLeaveNothingOfItsGroup) {
  const QuirkCase& c = GetParam();
  PidFile group, escaped;
  platform::CommandOutcome outcome;
  int stop[2] = {-1, -1};
  std::thread request;
  if (c.stop_once_started) {
    ASSERT_EQ(::pipe(stop), 0);
    request = std::thread([&] {
      for (int i = 0; i < 500 && group.Read() == 0; ++i) ::usleep(10'000);
      char byte = 1;
      [[maybe_unused]] ssize_t n = ::write(stop[1], &byte, 1);
    });
  }
  {
    ScopedQuirk quirk(c.quirk);
    CommandLimits limits = ShortLimits();
    limits.time_limit = c.time_limit;
    outcome = RunShellCommand(WithFiles(c.command, group, escaped), limits, stop[0]);
  }
  if (request.joinable()) request.join();
  for (int fd : stop) {
    if (fd >= 0) ::close(fd);
  }
  EXPECT_EQ(outcome.stopped, c.stop_once_started);
  EXPECT_EQ(outcome.exit_code, c.exit_code);
  EXPECT_EQ(outcome.output, c.output);
  EXPECT_EQ(outcome.error_output.size(), c.error_bytes);
  EXPECT_EQ(outcome.error_bytes_dropped, c.error_bytes_dropped);
  if (pid_t holder = escaped.Read()) ::kill(holder, SIGKILL);  // out of our reach by design
  ASSERT_GT(group.Read(), 0);
  // The shell was reaped: no zombie of it is left to this process.
  int status;
  const pid_t left = ::waitpid(group.Read(), &status, WNOHANG);
  EXPECT_TRUE(left < 0 && errno == ECHILD) << "the shell was left unreaped";
  EXPECT_TRUE(testing_support::GroupEnds(group.Read()))
      << "still running in the group: " << testing::PrintToString(testing_support::RunningInGroup(group.Read()));
}

INSTANTIATE_TEST_SUITE_P(Cases, ShellCommandQuirks, testing::ValuesIn(kQuirks),
                         [](const auto& info) { return std::string(info.param.name); });

// A crash of the calling process while a command runs (SIGABRT, SIGSEGV, ...,
// here sent from outside) cannot wait for the run to end in order: the
// command's group is ended at once, then the crash takes its course (here
// the default action), also where no run and no main took the signals first.
TEST(CommandDeathTest, ACrashWhileTheCommandRunsEndsItsGroupThenTakesItsCourse) {
  // valgrind takes the signals of the process it runs and delivers them as
  // it sees fit: a crash passed on to the default action there need not end it.
  if (const char* preload = std::getenv("LD_PRELOAD"); preload && std::strstr(preload, "vgpreload")) {
    GTEST_SKIP() << "under valgrind, which takes signals of its own";
  }
  GTEST_FLAG_SET(death_test_style, "fast");  // the child writes the group to this very file
  PidFile group;
  const std::string command = std::string("echo $$ > ") + group.path() + "; sleep 30";
  EXPECT_EXIT(
      {
        ::signal(SIGABRT, SIG_DFL);
        std::thread crash([&] {
          for (int i = 0; i < 500 && group.Read() == 0; ++i) ::usleep(10'000);
          ::kill(::getpid(), SIGABRT);
        });
        crash.detach();
        CommandLimits limits;
        limits.time_limit = std::chrono::seconds(60);
        RunShellCommand(command, limits);
        ::_exit(0);  // the command ended: the crash never came
      },
      testing::KilledBySignal(SIGABRT), "");
  ASSERT_GT(group.Read(), 0) << "the command never started";
  EXPECT_TRUE(testing_support::GroupEnds(group.Read()))
      << "still running in the group: " << testing::PrintToString(testing_support::RunningInGroup(group.Read()));
}

TEST(ShellCommandStop, EndsTheCommandAndItsGroupOnceTheStopDescriptorIsReadable) {
  PidFile group, unused;
  int stop[2];
  ASSERT_EQ(::pipe(stop), 0);
  std::thread request([&] {
    for (int i = 0; i < 500 && group.Read() == 0; ++i) ::usleep(10'000);
    char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(stop[1], &byte, 1);
  });
  platform::CommandOutcome outcome = RunShellCommand(
      WithFiles("echo $$ > @GROUP@; printf MacPro1,1; sleep 30 & wait", group, unused), {}, stop[0]);
  request.join();
  ::close(stop[0]);
  ::close(stop[1]);
  EXPECT_TRUE(outcome.stopped);
  EXPECT_EQ(outcome.output, "MacPro1,1");
  EXPECT_TRUE(testing_support::GroupEnds(group.Read()));
}

// What else may end a command early: a descriptor more that its wait
// watches, where what made it ready says so (a key typed that asks the run to
// end). One whose readiness says nothing is watched on and the command runs
// to its end. A stop gives the group a short grace whatever grace the time
// limit gives: a command that ignores SIGTERM is killed soon after, not an
// hour later (with the time limit's grace this test would not end).
enum class Ready { StopDescriptor, WatchedEnds, WatchedSaysNothing };
struct StopCase {
  const char* name;
  Ready ready;
  const char* command;
  bool stopped;
  std::int32_t exit_code;
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class ShellCommandStopSources : public testing::TestWithParam<StopCase> {};

TEST_P(ShellCommandStopSources, EndTheCommandOnlyWhenTheySaySo) {
  const StopCase& c = GetParam();
  PidFile group, told;
  int stop[2], watched[2];
  ASSERT_EQ(::pipe(stop), 0);
  ASSERT_EQ(::pipe(watched), 0);
  std::thread ready([&] {
    for (int i = 0; i < 500 && group.Read() == 0; ++i) ::usleep(10'000);
    char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(c.ready == Ready::StopDescriptor ? stop[1] : watched[1], &byte, 1);
  });
  int calls = 0;
  const std::vector<platform::WatchedDescriptor> watch{{watched[0], POLLIN, [&](short revents) {
                                                          ++calls;
                                                          char byte;
                                                          if (revents & POLLIN) {
                                                            [[maybe_unused]] ssize_t n = ::read(watched[0], &byte, 1);
                                                          }
                                                          std::ofstream(told.path()) << 1;  // the command may end now
                                                          return c.ready == Ready::WatchedEnds;
                                                        }}};
  CommandLimits limits;
  limits.time_limit = 60s;
  limits.grace = 1h;
  platform::CommandOutcome outcome = RunShellCommand(WithFiles(c.command, group, told), limits, stop[0], watch);
  ready.join();
  for (int fd : {stop[0], stop[1], watched[0], watched[1]}) ::close(fd);
  EXPECT_EQ(outcome.stopped, c.stopped);
  EXPECT_EQ(outcome.exit_code, c.exit_code);
  EXPECT_EQ(outcome.output, "MacPro1,1");
  EXPECT_EQ(calls, c.ready == Ready::StopDescriptor ? 0 : 1);
  EXPECT_TRUE(testing_support::GroupEnds(group.Read()));
}

const StopCase kStopCases[] = {
    {"StopDescriptorWithAnHoursGrace", Ready::StopDescriptor,
     "trap '' TERM; echo $$ > @GROUP@; printf MacPro1,1; while :; do sleep 0.05; done", true, 128 + SIGKILL},
    {"WatchedThatEndsIt", Ready::WatchedEnds, "echo $$ > @GROUP@; printf MacPro1,1; sleep 30 & wait", true,
     128 + SIGTERM},
    // What it writes on its way out is still taken meanwhile: a full pipe
    // would hold it up until it is killed.
    {"WritesMuchOnItsWayOut", Ready::StopDescriptor,
     "trap 'head -c 200000 /dev/zero >&2; exit 5' TERM; echo $$ > @GROUP@; printf MacPro1,1; "
     "while :; do sleep 0.05; done",
     true, 5},
    {"WatchedThatSaysNothing", Ready::WatchedSaysNothing,
     "echo $$ > @GROUP@; printf MacPro1,1; while [ ! -s @ESCAPED@ ]; do sleep 0.01; done; exit 3", false, 3},
};

INSTANTIATE_TEST_SUITE_P(Cases, ShellCommandStopSources, testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShellCommandLimits, TimeLimitEndsTheWholeProcessGroup) {
  char pids[] = "/tmp/redodiraduv-pids-XXXXXX";
  int fd = ::mkstemp(pids);
  ASSERT_GE(fd, 0);
  ::close(fd);
  CommandLimits limits;
  limits.time_limit = 300ms;
  limits.grace = 200ms;
  std::string command = "sleep 30 & echo $! > "s + pids + "; printf started; wait";
  platform::CommandOutcome outcome = RunShellCommand(command, limits);
  EXPECT_EQ(outcome.exit_code, platform::kExitTimedOut);
  EXPECT_EQ(outcome.output, "started");
  pid_t background = 0;
  std::ifstream(pids) >> background;
  std::remove(pids);
  ASSERT_GT(background, 0);
  for (int i = 0; i < 100 && testing_support::Running(background); ++i) ::usleep(10'000);
  EXPECT_FALSE(testing_support::Running(background)) << "the background child survived";
}

TEST(ShellCommandLimits, ShellThatIgnoresTermIsKilledAfterTheGracePeriod) {
  CommandLimits limits;
  limits.time_limit = 200ms;
  limits.grace = 200ms;
  platform::CommandOutcome outcome =
      RunShellCommand("trap '' TERM; while :; do sleep 0.05; done", limits);
  EXPECT_EQ(outcome.exit_code, platform::kExitTimedOut);
}

TEST(ShellCommandLimits, OutputOverTheCapIsDroppedWhileTheChildRunsToTheEnd) {
  CommandLimits limits;
  limits.max_output = 1000;
  platform::CommandOutcome outcome = RunShellCommand("head -c 300000 /dev/zero; echo end >&2", limits);
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_EQ(outcome.output, std::string(1000, '\0'));

  outcome = RunShellCommand("head -c 3000000 /dev/zero | tr '\\0' x; exit 3");
  EXPECT_EQ(outcome.exit_code, 3);
  EXPECT_EQ(outcome.output.size(), std::size_t{1} << 20);
}

TEST(ShellCommandLimits, ChildSeesOnlyStandardDescriptors) {
  // The shell itself says which descriptors it has, by duplicating each (not
  // every system has /proc). It probes 0 to 9: shells keep their own at 10
  // and above, so the one left open here is moved to 9.
  int opened = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(opened, 3);
  const int leaked = 9;
  ASSERT_EQ(::dup2(opened, leaked), leaked);  // deliberately without FD_CLOEXEC
  ::close(opened);
  platform::CommandOutcome outcome =
      RunShellCommand("for n in 0 1 2 3 4 5 6 7 8 9; do if { true >&$n; } 2> /dev/null; then echo $n; fi; done");
  ::close(leaked);
  EXPECT_EQ(outcome.output, "0\n1\n2\n");
}

// Every way a command can end leaves the descriptors as they were.
struct DescriptorCase {
  const char* name;
  std::string command;
  std::chrono::milliseconds time_limit;
  bool stop_at_once;
};

void PrintTo(const DescriptorCase& c, std::ostream* os) { *os << c.name; }

class ShellCommandDescriptors : public testing::TestWithParam<DescriptorCase> {};

TEST_P(ShellCommandDescriptors, AreAllClosedAfterTheRun) {
  const DescriptorCase& c = GetParam();
  int stop[2];
  ASSERT_EQ(::pipe(stop), 0);
  if (c.stop_at_once) {
    char byte = 1;
    ASSERT_EQ(::write(stop[1], &byte, 1), 1);
  }
  const int before = testing_support::OpenDescriptors();
  CommandLimits limits = ShortLimits();
  limits.time_limit = c.time_limit;
  RunShellCommand(c.command, limits, stop[0]);
  EXPECT_EQ(testing_support::OpenDescriptors(), before);
  ::close(stop[0]);
  ::close(stop[1]);
}

const DescriptorCase kDescriptorCases[] = {
    {"Ends", "echo MacPro1,1; echo complaint >&2", 3000ms, false},
    {"TimedOut", "sleep 30", 100ms, false},
    {"Stopped", "sleep 30", 3000ms, true},
    {"CannotStart", "echo a\0echo b"s, 3000ms, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ShellCommandDescriptors, testing::ValuesIn(kDescriptorCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
