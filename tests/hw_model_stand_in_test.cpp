// The stand-in for sysctl's hw.model on Linux: which commands and outcomes it
// answers from the firmware, and which it leaves as they are. Each case runs
// in a child process with a mount namespace of its own, whose /sys/class is a
// tmpfs holding the case's dmi/id files; that needs root.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>

#include "platform/command.h"
#include "platform/hw_model_stand_in.h"

namespace {

constexpr const char* kProbe = "sysctl -n hw.model";
constexpr const char* kComplaint = "sysctl: cannot stat /proc/sys/hw/model: No such file or directory\n";

struct StandInCase {
  const char* name;
  std::optional<std::string> vendor;  // sys_vendor's text; none: no dmi/id at all
  std::string command;
  std::int32_t exit_code;             // the command's own outcome
  std::string output;
  bool answered;                      // the firmware's model replaces it
};

void PrintTo(const StandInCase& c, std::ostream* os) { *os << c.name; }

constexpr const char* kModel = "Macmini6,2\n";

const StandInCase kCases[] = {
    {"FailedProbe", "Apple Inc.\n", kProbe, 255, "", true},
    {"FailedProbeOnAnOlderMac", "Apple Computer, Inc.\n", kProbe, 1, "", true},
    {"ProbeThatAnswered", "Apple Inc.\n", kProbe, 0, "MacPro1,1\n", false},
    {"OtherVariable", "Apple Inc.\n", "sysctl -n hw.ncpu", 255, "", false},
    {"OtherFormOfTheProbe", "Apple Inc.\n", "sysctl hw.model", 255, "", false},
    {"OtherCommand", "Apple Inc.\n", "exit 3", 3, "", false},
    {"OtherVendor", "Dell Inc.\n", kProbe, 255, "", false},
    {"VendorNamedLikeApple", "Apple\n", kProbe, 255, "", false},
    {"NoFirmwareFiles", std::nullopt, kProbe, 127, "", false},
};

bool WriteFile(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool whole = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return ::close(fd) == 0 && whole;
}

bool WriteAll(int fd, const std::string& text) {
  return ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

// In the child: the namespace, the firmware's files, then the stand-in. It
// writes "refused <why>", or the outcome as "<exit code>\0<output>\0<error output>".
[[noreturn]] void RunInChild(const StandInCase& c, int out) {
  auto refuse = [out](const char* step) {
    const std::string why = std::string("refused ") + step + ": " + std::strerror(errno);
    WriteAll(out, why);
    ::_exit(0);
  };
  if (::unshare(CLONE_NEWNS) != 0) refuse("unshare(CLONE_NEWNS)");
  // Source and type are ignored here; given as "none", since valgrind checks them.
  if (::mount("none", "/", "none", MS_REC | MS_PRIVATE, nullptr) != 0) refuse("making / private");
  if (::mount("firmware", "/sys/class", "tmpfs", 0, nullptr) != 0) refuse("a tmpfs over /sys/class");
  if (c.vendor) {
    if (::mkdir("/sys/class/dmi", 0755) != 0 || ::mkdir("/sys/class/dmi/id", 0755) != 0 ||
        !WriteFile("/sys/class/dmi/id/sys_vendor", *c.vendor) ||
        !WriteFile("/sys/class/dmi/id/product_name", kModel)) {
      refuse("writing the firmware's files");
    }
  }
  platform::CommandOutcome outcome;
  outcome.exit_code = c.exit_code;
  outcome.output = c.output;
  outcome.error_output = kComplaint;
  platform::AnswerHwModelFromFirmware(c.command, outcome);
  std::string result = std::to_string(outcome.exit_code);
  result.append(1, '\0').append(outcome.output).append(1, '\0').append(outcome.error_output);
  ::_exit(WriteAll(out, result) ? 0 : 1);
}

class HwModelStandIn : public testing::TestWithParam<StandInCase> {};

TEST_P(HwModelStandIn, AnswersOnlyTheFailedProbeOnApplesFirmware) {
  const StandInCase& c = GetParam();
  int fds[2];
  ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    RunInChild(c, fds[1]);
  }
  ::close(fds[1]);
  std::string got;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    ASSERT_GT(n, 0) << std::strerror(errno);
    got.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended with status " << status;

  if (got.rfind("refused ", 0) == 0) {
    const std::string why = "a private mount namespace with a tmpfs over /sys/class (root): " + got.substr(8);
    const char* ci = std::getenv("CI");
    if (ci && *ci) FAIL() << why << " (CI must run every check)";
    GTEST_SKIP() << why;
  }
  const std::size_t first = got.find('\0');
  const std::size_t second = got.find('\0', first + 1);
  ASSERT_NE(second, std::string::npos) << "the child wrote " << got;
  const std::string exit_code = got.substr(0, first);
  const std::string output = got.substr(first + 1, second - first - 1);
  const std::string error_output = got.substr(second + 1);
  if (c.answered) {
    EXPECT_EQ(exit_code, "0");
    EXPECT_EQ(output, kModel);
    EXPECT_EQ(error_output, "") << "the failed probe's complaint is kept";
  } else {
    EXPECT_EQ(exit_code, std::to_string(c.exit_code));
    EXPECT_EQ(output, c.output);
    EXPECT_EQ(error_output, kComplaint);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, HwModelStandIn, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<StandInCase>& info) { return info.param.name; });

}  // namespace
