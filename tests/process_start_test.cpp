// The start of the process: each standard descriptor it was started without
// is there afterwards, on /dev/null and the right way round (standard input
// reads end of file, output and error take what is written).

#include "platform/process_start.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

struct ClosedCase {
  const char* name;
  std::vector<int> closed;
};
void PrintTo(const ClosedCase& c, std::ostream* os) { *os << c.name; }

// In a child of its own (the start takes the process's signals): closes
// `closed`, starts, then checks each standard descriptor; exits 0 when all
// are as they should be, else with the number of the first that is not + 10.
[[noreturn]] void StartWithout(const std::vector<int>& closed) {
  for (int fd : closed) ::close(fd);
  platform::StartProcess();
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) std::_Exit(10 + fd);
    const bool reads = (flags & O_ACCMODE) == O_RDONLY || (flags & O_ACCMODE) == O_RDWR;
    const bool writes = (flags & O_ACCMODE) == O_WRONLY || (flags & O_ACCMODE) == O_RDWR;
    if (fd == STDIN_FILENO) {
      char byte;
      // Reading the one that was closed: end of file, not an error.
      if (!reads || ::read(fd, &byte, 1) != 0) std::_Exit(10 + fd);
    } else if (!writes) {
      std::_Exit(10 + fd);
    }
  }
  std::_Exit(0);
}

class StartedWithout : public testing::TestWithParam<ClosedCase> {};

TEST_P(StartedWithout, EachStandardDescriptorIsThereTheRightWayRound) {
  EXPECT_EXIT(StartWithout(GetParam().closed), testing::ExitedWithCode(0), "");
}

const ClosedCase kClosed[] = {
    {"Input", {STDIN_FILENO}},
    {"Output", {STDOUT_FILENO}},
    {"Error", {STDERR_FILENO}},
    {"AllThree", {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}},
};

INSTANTIATE_TEST_SUITE_P(, StartedWithout, testing::ValuesIn(kClosed),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
