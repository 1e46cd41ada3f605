#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "platform/command.h"
#include "platform/headless/headless_screen.h"
#include "platform/runtime.h"
#include "platform/shell.h"

namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using platform::CommandLimits;
using platform::RunShellCommand;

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
  platform::CommandOutcome outcome = RunShellCommand(c.command);
  EXPECT_EQ(outcome.exit_code, c.exit_code);
  EXPECT_EQ(outcome.output, c.output);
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

// The kernel's view of a process: absent, a zombie, or running.
bool Running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pid_field, comm, state;
  if (!(stat >> pid_field >> comm >> state)) return false;
  return state != "Z";
}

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
  if (::access("/proc/self/stat", R_OK) == 0) {
    for (int i = 0; i < 100 && Running(background); ++i) ::usleep(10'000);
    EXPECT_FALSE(Running(background)) << "the background child survived";
  }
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
  if (::access("/proc/self/fd", R_OK) != 0) GTEST_SKIP() << "no /proc on this system";
  int leaked = ::open("/dev/null", O_RDONLY);  // deliberately without O_CLOEXEC
  ASSERT_GE(leaked, 3);
  platform::CommandOutcome outcome = RunShellCommand("ls /proc/$$/fd; :");
  ::close(leaked);
  EXPECT_EQ(outcome.output, "0\n1\n2\n");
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
