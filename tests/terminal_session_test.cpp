// The terminal session in a child process on a pseudo-terminal of its own:
// its crash handlers while it is open, and standard error held while the
// terminal is drawn and written out after.

#include "platform/terminal/terminal_session.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>
#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/pty_run.h"

namespace {

using testing_support::ChildRun;
using testing_support::Control;
using testing_support::Describe;
using testing_support::RunOnPty;

// The session takes the process's signals before curses starts, so that
// ncurses finds handlers in place and puts in none of its own (it would
// for SIGINT and SIGTERM, and end the process with 1), and gives none back
// when it closes: the process's handlers stand through the run's end and the
// process's exit. SIGHUP, which ncurses never takes, shows which handler is
// the process's own.
TEST(TerminalSession, FindsTheProcesssHandlersInPlaceAndLeavesThemThere) {
  const ChildRun run = RunOnPty(Control::Controlling, [](const std::function<void()>&) {
    const int requests[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    const int crashes[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
    for (int s : requests) ::signal(s, SIG_DFL);
    for (int s : crashes) ::signal(s, SIG_DFL);
    auto handler = [](int s) {
      struct sigaction now {};
      ::sigaction(s, nullptr, &now);
      return (now.sa_flags & SA_SIGINFO) ? reinterpret_cast<void*>(now.sa_sigaction)
                                         : reinterpret_cast<void*>(now.sa_handler);
    };
    std::string why;
    auto session = platform::terminal::TerminalSession::Open("Test", why);
    if (!session) return 90;
    const void* ours = handler(SIGHUP);
    if (ours == reinterpret_cast<void*>(SIG_DFL)) return 91;  // the process's handlers were not taken
    for (int s : requests) {
      if (handler(s) != ours) return 10 + s;  // another's handler (curses') runs in place of ours
    }
    for (int s : crashes) {
      if (handler(s) == reinterpret_cast<void*>(SIG_DFL)) return 10 + s;  // a crash would leave the terminal broken
    }
    session.reset();
    for (int s : requests) {
      if (handler(s) != ours) return 50 + s;  // given away when the session ended
    }
    for (int s : crashes) {
      if (handler(s) == reinterpret_cast<void*>(SIG_DFL)) return 50 + s;
    }
    return 0;
  });
  EXPECT_EQ(run.exited, 0) << Describe(run)
                           << " (10 + N: signal N not the process's while open; 50 + N: not once it has ended)";
}

// Standard error while the terminal is drawn: held, and written out after.
// The folders these cases need are made with POSIX calls: Apple's libc++
// makes std::filesystem unavailable below macOS 10.15, and every target is
// built for 10.13 (libc++'s __availability, _LIBCPP_AVAILABILITY_FILESYSTEM_LIBRARY).

// The names in `folder`, or nullopt where it cannot be read.
std::optional<std::vector<std::string>> NamesIn(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return std::nullopt;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

// Which TMPDIR a case sets.
enum class Tmpdir {
  Unset,
  Empty,
  Fresh,        // a new empty folder
  Missing,      // a folder that does not exist
  NotAFolder,   // a regular file by that name: nobody can make a file in it, root included
};

struct HeldCase {
  const char* name;
  Tmpdir tmpdir;
  bool system_folder_writable;
  std::size_t written;
  bool all_written_out;
  bool lost_said;
};
void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class HeldStandardError : public testing::TestWithParam<HeldCase> {};

// More than a pipe holds (64 KiB on Linux, 16 to 64 KiB on macOS), less than
// the held file's cap: only a file holds it all.
constexpr std::size_t kMoreThanAPipe = 128 << 10;

TEST_P(HeldStandardError, IsWrittenOutAfterAndSaidLostOnlyWhenItWas) {
  const HeldCase& c = GetParam();
  // A folder of this case's own, for the fresh TMPDIR or the file named as one.
  std::string own = testing::TempDir() + "held-" + c.name + "-XXXXXX";
  ASSERT_NE(::mkdtemp(own.data()), nullptr) << own << ": " << std::strerror(errno);
  std::string tmpdir, fresh;
  switch (c.tmpdir) {
    case Tmpdir::Unset:
    case Tmpdir::Empty:
      break;
    case Tmpdir::Fresh:
      tmpdir = fresh = own;
      break;
    case Tmpdir::Missing:
      tmpdir = own + "/missing/folder";
      break;
    case Tmpdir::NotAFolder: {
      tmpdir = own + "/file";
      const int fd = ::open(tmpdir.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
      ASSERT_GE(fd, 0) << tmpdir << ": " << std::strerror(errno);
      ::close(fd);
      break;
    }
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
    if (c.tmpdir == Tmpdir::Unset) {
      ::unsetenv("TMPDIR");
    } else {
      ::setenv("TMPDIR", tmpdir.c_str(), 1);
    }
    std::string why;
    auto session = platform::terminal::TerminalSession::Open("Test", why);
    if (!session) return 90;
    std::string text = "complaint from the probe\n";
    text.resize(std::max(text.size(), c.written), 'x');
    if (c.written == 0) text.clear();
    for (std::size_t at = 0; at < text.size();) {
      const ssize_t n = ::write(STDERR_FILENO, text.data() + at, text.size() - at);
      if (n <= 0) break;  // a full pipe refuses the rest
      at += static_cast<std::size_t>(n);
    }
    if (!fresh.empty() && NamesIn(fresh) != std::vector<std::string>{}) return 91;  // the holding file has a name
    return 0;
  });
  const auto left = NamesIn(own);
  for (const std::string& name : left.value_or(std::vector<std::string>{})) ::unlink((own + "/" + name).c_str());
  ::rmdir(own.c_str());
  if (run.exited == 77) {
    GTEST_SKIP() << "no mount namespace here to make the system's temporary folder read-only";
  }
  EXPECT_EQ(run.exited, 0) << Describe(run) << " (91: the holding file could be seen in TMPDIR)";
  if (c.written > 0) {
    EXPECT_EQ(run.error.rfind("complaint from the probe\n", 0), 0u) << run.error.substr(0, 200);
  }
  if (c.all_written_out) {
    EXPECT_EQ(run.error.size(), c.written) << run.error.substr(0, 200);
  }
  const std::string last = run.error.substr(run.error.size() > 300 ? run.error.size() - 300 : 0);
  EXPECT_EQ(run.error.find("were lost") != std::string::npos, c.lost_said) << last;
  if (!fresh.empty()) {
    EXPECT_EQ(left, std::vector<std::string>{}) << "the holding file is left in " << fresh;
  } else if (c.tmpdir == Tmpdir::NotAFolder) {
    EXPECT_EQ(left, std::vector<std::string>{"file"}) << "the file named as TMPDIR is changed or gone";
  }
}

INSTANTIATE_TEST_SUITE_P(
    , HeldStandardError,
    testing::Values(HeldCase{"InTmpdir", Tmpdir::Fresh, true, kMoreThanAPipe, true, false},
                    HeldCase{"TmpdirUnset", Tmpdir::Unset, true, kMoreThanAPipe, true, false},
                    HeldCase{"TmpdirEmpty", Tmpdir::Empty, true, kMoreThanAPipe, true, false},
                    HeldCase{"TmpdirMissing", Tmpdir::Missing, true, kMoreThanAPipe, true, false},
                    HeldCase{"TmpdirUnwritable", Tmpdir::NotAFolder, true, kMoreThanAPipe, true, false},
                    HeldCase{"NoFolderNothingWritten", Tmpdir::NotAFolder, false, 0, true, false},
                    HeldCase{"NoFolderAFewLines", Tmpdir::NotAFolder, false, 100, true, false},
                    HeldCase{"NoFolderMoreThanAPipeHolds", Tmpdir::NotAFolder, false, 1 << 20, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
