// The terminal session in a child process on a pseudo-terminal of its own:
// its crash handlers while it is open, and standard error held while the
// terminal is drawn and written out after.

#include "platform/terminal/terminal_session.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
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
    if (!fresh.empty() && NamesIn(fresh) != std::vector<std::string>{}) return 91;  // the holding file has a name
    session.reset();
    if (OpenDescriptors() != open_before) return 92;  // a descriptor of what held it is left open
    return 0;
  });
  const auto left = NamesIn(own);
  for (const std::string& name : left.value_or(std::vector<std::string>{})) ::unlink((own + "/" + name).c_str());
  ::rmdir(own.c_str());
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
    EXPECT_EQ(left, std::vector<std::string>{}) << "the holding file is left in " << fresh;
  } else if (c.tmpdir == Tmpdir::NotAFolder) {
    EXPECT_EQ(left, std::vector<std::string>{"file"}) << "the file named as TMPDIR is changed or gone";
  }
}

// Written out to a standard error that takes nothing at first and then, a
// second later, everything (a reader that starts late, a pager): what comes
// out is what was held from its start up to where the first piece was
// refused, then at most the note of what was dropped, on a line of its own.
// Never a later piece after a hole, which would read as one text with its
// middle silently cut out.
TEST(HeldStandardErrorToALateReader, ComesOutFromTheStartWithNoPieceMissing) {
  // Numbered lines, more than a pipe holds and less than the cap, so that a
  // hole anywhere shows.
  std::string text;
  for (int line = 0; text.size() < kMoreThanAPipe + (64 << 10); ++line) {
    char numbered[32];
    std::snprintf(numbered, sizeof numbered, "held line %06d\n", line);
    text += numbered;
  }
  const ChildRun run = RunOnPty(Control::Controlling, [&](const std::function<void()>&) {
    // Standard error becomes a pipe that a reader of our own empties into
    // the harness's, starting a second after the session has ended.
    int late[2];
    if (::pipe(late) != 0) return 90;
    const pid_t reader = ::fork();
    if (reader == 0) {
      ::close(late[1]);
      ::sleep(1);
      char buffer[4096];
      for (ssize_t n; (n = ::read(late[0], buffer, sizeof buffer)) > 0;) {
        if (::write(STDERR_FILENO, buffer, static_cast<std::size_t>(n)) != n) ::_exit(1);
      }
      ::_exit(0);
    }
    ::close(late[0]);
    ::dup2(late[1], STDERR_FILENO);
    ::close(late[1]);
    ::unsetenv("TMPDIR");
    std::string why;
    auto session = platform::terminal::TerminalSession::Open("Test", why);
    if (!session) return 91;
    for (std::size_t at = 0; at < text.size();) {
      const ssize_t n = ::write(STDERR_FILENO, text.data() + at, text.size() - at);
      if (n <= 0) return 92;  // the held file refused it
      at += static_cast<std::size_t>(n);
    }
    session.reset();
    ::close(STDERR_FILENO);  // the reader's end of file
    int status = 0;
    if (::waitpid(reader, &status, 0) != reader || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 93;
    return 0;
  });
  ASSERT_EQ(run.exited, 0) << Describe(run) << " (91: no session; 92: not held; 93: the reader failed)";
  const std::size_t kept = static_cast<std::size_t>(
      std::mismatch(run.error.begin(), run.error.end(), text.begin(), text.end()).first - run.error.begin());
  EXPECT_GT(kept, 0u) << "nothing of what was held came out";
  EXPECT_LT(kept, text.size()) << "a standard error that took nothing for a second was waited for";
  std::string after = run.error.substr(kept);
  if (!after.empty() && kept > 0 && text[kept - 1] != '\n' && after[0] == '\n') after.erase(0, 1);
  EXPECT_TRUE(after.empty() || (after.rfind("[", 0) == 0 && after.find("were dropped]\n") == after.size() - 14))
      << "after " << kept << " bytes of what was held came: " << after.substr(0, 200);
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
                    HeldCase{"NoFolderMoreThanAPipeHolds", Tmpdir::NotAFolder, false, 1 << 20, false, true},
                    HeldCase{"NoFolderFullPipeEndingAtALineEnd", Tmpdir::NotAFolder, false, 1 << 20, false, true,
                             (64 << 10) - 1},
                    HeldCase{"MoreThanTheCap", Tmpdir::Fresh, true, kHeldCap + 1000, false, false},
                    HeldCase{"MoreThanTheCapWithALineEndAtIt", Tmpdir::Fresh, true, kHeldCap + 1000, false, false,
                             kHeldCap - 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
