// The shell-runner object: created only once bound, keeps its result, and
// where the shell cannot be started reports 127 and says why once; its notes
// on the command's standard error stand on lines of their own; a request to
// end the run while the command runs ends the run.

#include "platform/shell.h"

#include <sys/resource.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/command.h"
#include "platform/headless/headless_screen.h"
#include "platform/runtime.h"
#include "platform/termination.h"
#include "support/pid_file.h"
#include "support/processes.h"

using testing_support::PidFile;
using testing_support::WithFiles;

namespace {

using namespace std::string_literals;

// Where the shell cannot be started, the shell-runner object reports 127 and
// says why on standard error, once, in the system's words.
struct StartFailureCase {
  const char* name;
  int resource;
  const char* reason;
};

void PrintTo(const StartFailureCase& c, std::ostream* os) { *os << c.name; }

// Standard error goes to a file for the life of the object.
class CapturedStandardError {
 public:
  CapturedStandardError() {
    std::fflush(stderr);
    file_ = std::tmpfile();
    saved_ = ::dup(STDERR_FILENO);
    if (file_) ::dup2(::fileno(file_), STDERR_FILENO);
  }
  ~CapturedStandardError() {
    Release();
    if (file_) std::fclose(file_);
  }
  CapturedStandardError(const CapturedStandardError&) = delete;
  CapturedStandardError& operator=(const CapturedStandardError&) = delete;
  // Gives standard error back and returns what was written to it.
  std::string Release() {
    if (saved_ >= 0) {
      std::fflush(stderr);
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
      saved_ = -1;
    }
    std::string text;
    if (!file_) return text;
    std::rewind(file_);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) text.append(buffer, n);
    return text;
  }

 private:
  std::FILE* file_ = nullptr;
  int saved_ = -1;
};

class ShellStartFailure : public testing::TestWithParam<StartFailureCase> {};

// Runs the probe with the resource exhausted; what differs from what is
// expected, or nothing.
std::string StartWithoutTheResource(const StartFailureCase& c) {
  platform::RuntimeInit(std::make_shared<platform::HeadlessScreen>(), {"Test", 1, 2, 3});
  platform::SetUpFrameworkClasses();
  platform::BindShellRunner();
  platform::Ref<platform::Shell> shell = platform::Create<platform::Shell>();
  std::string said;
  {
    CapturedStandardError captured;
    rlimit before{};
    ::getrlimit(c.resource, &before);
    rlimit low = before;
    if (c.resource == RLIMIT_NOFILE) {
      low.rlim_cur = static_cast<rlim_t>(::dup(STDIN_FILENO));  // the lowest free number: none is left
      ::close(static_cast<int>(low.rlim_cur));
    } else {
      low.rlim_cur = 0;
    }
    if (::setrlimit(c.resource, &low) != 0) return "the limit could not be lowered";
    shell->Execute("echo MacPro1,1");
    ::setrlimit(c.resource, &before);
    said = captured.Release();
  }
  std::string wrong;
  if (shell->ErrorCode() != platform::kExitCannotStart) {
    wrong += "error code " + std::to_string(shell->ErrorCode()) + "; ";
  }
  if (said != "Test: cannot start /bin/sh: "s + c.reason + "\n") wrong += "standard error said: " + said;
  shell = nullptr;
  if (platform::RuntimeExit() != 0) wrong += "; the run did not end with 0";
  return wrong;
}

TEST_P(ShellStartFailure, SaysWhyOnceOnStandardError) {
  const StartFailureCase& c = GetParam();
  if (c.resource == RLIMIT_NPROC && ::geteuid() == 0) {
    // The process limit does not bind root: the case runs as nobody, in a
    // process of its own.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
          if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(2);
          const std::string wrong = StartWithoutTheResource(c);
          std::fputs(wrong.c_str(), stderr);
          std::_Exit(wrong.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "^$");
    return;
  }
  const std::string wrong = StartWithoutTheResource(c);
  EXPECT_EQ(wrong, "");
}

const StartFailureCase kStartFailures[] = {
    {"TooManyOpenFiles", RLIMIT_NOFILE, "Too many open files"},
    {"ProcessLimit", RLIMIT_NPROC, "Resource temporarily unavailable"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ShellStartFailure, testing::ValuesIn(kStartFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// Notes about what the command wrote to standard error are passed on after
// it, each on a line of its own: after a last line cut at the cap, after
// one that ends exactly at the cap (no empty line between), and none at all
// where nothing was dropped.
struct NoteCase {
  const char* name;
  const char* command;
  std::size_t cap;    // bytes of the command's standard error kept
  const char* said;   // on our standard error
};
void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.name; }

class ShellErrorOutputNotes : public testing::TestWithParam<NoteCase> {};

TEST_P(ShellErrorOutputNotes, StandOnLinesOfTheirOwn) {
  const NoteCase& c = GetParam();
  platform::RuntimeOptions options;
  options.shell_limits.max_error_output = c.cap;
  platform::RuntimeInit(std::make_shared<platform::HeadlessScreen>(), {"Test", 1, 2, 3}, options);
  platform::SetUpFrameworkClasses();
  platform::BindShellRunner();
  std::string said;
  {
    platform::Ref<platform::Shell> shell = platform::Create<platform::Shell>();
    CapturedStandardError captured;
    shell->Execute(c.command);
    said = captured.Release();
  }
  platform::RuntimeExit();
  EXPECT_EQ(said, c.said);
}

const NoteCase kNoteCases[] = {
    {"WithinTheCap", "printf 'abc\\n' >&2", 16, "abc\n"},
    {"NothingDropped", "printf 'partial' >&2", 8, "partial"},
    {"CutMidLine", "printf 'complaint that goes on' >&2", 8,
     "complain\n[14 more bytes of the command's standard error were dropped]\n"},
    {"CutAtALineEnd", "printf 'line of\\nand more\\n' >&2", 8,
     "line of\n[9 more bytes of the command's standard error were dropped]\n"},
    {"CutJustAfterALineEnd", "printf 'abc\\ndefgh' >&2", 4,
     "abc\n[5 more bytes of the command's standard error were dropped]\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ShellErrorOutputNotes, testing::ValuesIn(kNoteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A request to end that arrives while the command runs ends the run, also
// where the command then exits with status 0: its output is no answer.
TEST(Shell, ARequestWhileTheCommandRunsEndsTheRunEvenWhereTheCommandExitsZero) {
  platform::RuntimeInit(std::make_shared<platform::HeadlessScreen>(), {"Test", 1, 2, 3});
  platform::SetUpFrameworkClasses();
  platform::BindShellRunner();
  PidFile group, unused;
  std::thread ask([&] {
    for (int i = 0; i < 500 && group.Read() == 0; ++i) ::usleep(10'000);
    ::kill(::getpid(), SIGTERM);
  });
  int ended_as = 0;
  {
    platform::Ref<platform::Shell> shell = platform::Create<platform::Shell>();
    try {
      shell->Execute(
          WithFiles("trap 'exit 0' TERM; echo $$ > @GROUP@; printf MacPro1,1; while :; do sleep 1; done", group, unused));
    } catch (const platform::TerminationRequested& request) {
      ended_as = request.Signal();
    }
    EXPECT_EQ(shell->Result(), "") << "the command's output was taken as its answer";
  }
  ask.join();
  platform::RuntimeExit();
  EXPECT_EQ(ended_as, SIGTERM);
  EXPECT_TRUE(testing_support::GroupEnds(group.Read()));
}

// A request that comes as the command ends by itself (here the command asks
// for it and exits at once) ends the run as well: nothing of the command's
// outcome is taken as its answer.
TEST(Shell, ARequestAsTheCommandEndsEndsTheRun) {
  platform::RuntimeInit(std::make_shared<platform::HeadlessScreen>(), {"Test", 1, 2, 3});
  platform::SetUpFrameworkClasses();
  platform::BindShellRunner();
  int ended_as = 0;
  {
    platform::Ref<platform::Shell> shell = platform::Create<platform::Shell>();
    try {
      shell->Execute("printf MacPro1,1; kill -TERM $PPID; exit 0");
    } catch (const platform::TerminationRequested& request) {
      ended_as = request.Signal();
    }
    EXPECT_EQ(shell->Result(), "") << "the command's output was taken as its answer";
  }
  platform::RuntimeExit();
  EXPECT_EQ(ended_as, SIGTERM);
}

TEST(Shell, CreatedOnlyAfterBindingAndKeepsItsResult) {
  platform::RuntimeInit(std::make_shared<platform::HeadlessScreen>(), {"Test", 1, 2, 3});
  platform::SetUpFrameworkClasses();
  try {
    platform::Create<platform::Shell>();
    ADD_FAILURE() << "a shell was created before binding";
  } catch (const platform::Failure& e) {
    EXPECT_NE(std::string(e.what()).find("bound"), std::string::npos) << e.what();
  }
  platform::BindShellRunner();
  platform::Ref<platform::Shell> shell = platform::Create<platform::Shell>();
  shell->Execute("printf 'MacPro1,1\\n'; exit 2");
  EXPECT_EQ(shell->ErrorCode(), 2);
  EXPECT_EQ(shell->Result(), "MacPro1,1\n");
  shell->Execute("true");
  EXPECT_EQ(shell->ErrorCode(), 0);
  EXPECT_EQ(shell->Result(), "");
  shell = nullptr;
  EXPECT_EQ(platform::RuntimeExit(), 0);
}

}  // namespace
