#include "platform/command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

extern char** environ;

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// Owns a file descriptor.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { Close(); }
  int get() const { return fd_; }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

bool MakePipe(Fd& read_end, Fd& write_end) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  read_end.Reset(fds[0]);
  write_end.Reset(fds[1]);
  for (int fd : fds) {
    if (::fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) return false;
  }
  return true;
}

// Owns the spawn attributes and file actions.
struct SpawnSetup {
  posix_spawnattr_t attr;
  posix_spawn_file_actions_t actions;
  bool ok = false;

  SpawnSetup(int stdout_fd) {
    if (posix_spawnattr_init(&attr) != 0) return;
    if (posix_spawn_file_actions_init(&actions) != 0) {
      posix_spawnattr_destroy(&attr);
      return;
    }
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&defaults, sig);
    short flags = POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_CLOEXEC_DEFAULT
    flags |= POSIX_SPAWN_CLOEXEC_DEFAULT;  // macOS: only the descriptors set up below survive
#endif
    ok = posix_spawnattr_setflags(&attr, flags) == 0 && posix_spawnattr_setpgroup(&attr, 0) == 0 &&
         posix_spawnattr_setsigmask(&attr, &none) == 0 &&
         posix_spawnattr_setsigdefault(&attr, &defaults) == 0 &&
         posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
         posix_spawn_file_actions_adddup2(&actions, stdout_fd, 1) == 0;
#ifdef POSIX_SPAWN_CLOEXEC_DEFAULT
    ok = ok && posix_spawn_file_actions_adddup2(&actions, 2, 2) == 0;
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    ok = ok && posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0;
#endif
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
  }
};

int ExitCode(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return kExitCannotStart;
}

// waitpid without blocking; true once the child is reaped.
bool Reap(pid_t pid, int& status) {
  for (;;) {
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return true;
    if (r == 0) return false;
    if (errno != EINTR) {
      status = 0;
      return true;  // not ours to wait for any more
    }
  }
}

void Nap(std::chrono::microseconds us) {
  timespec ts{static_cast<time_t>(us.count() / 1'000'000), static_cast<long>(us.count() % 1'000'000) * 1000};
  while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

// Waits up to `limit` for the child to be reaped, checking more and more
// rarely: a child that has just closed its output usually exits at once.
bool ReapWithin(pid_t pid, int& status, Clock::time_point until) {
  std::chrono::microseconds nap{20};
  for (;;) {
    if (Reap(pid, status)) return true;
    if (Clock::now() >= until) return false;
    Nap(nap);
    nap = std::min(nap * 2, std::chrono::microseconds{10'000});
  }
}

void KillGroup(pid_t pid, int& status, std::chrono::milliseconds grace) {
  ::kill(-pid, SIGTERM);
  ::kill(pid, SIGTERM);
  // Give the group its grace period, then make sure of it.
  if (!ReapWithin(pid, status, Clock::now() + grace)) {
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  ::kill(-pid, SIGKILL);  // whatever else of the group still runs
}

}  // namespace

CommandOutcome RunShellCommand(std::string_view command, const CommandLimits& limits) {
  CommandOutcome outcome;
  outcome.exit_code = kExitCannotStart;
  // A NUL byte would silently cut the command short.
  if (command.find('\0') != std::string_view::npos) return outcome;

  Fd read_end, write_end;
  if (!MakePipe(read_end, write_end)) return outcome;
  SpawnSetup setup(write_end.get());
  if (!setup.ok) return outcome;

  std::string text(command);
  char sh[] = "/bin/sh", dash_c[] = "-c";
  char* argv[] = {sh, dash_c, text.data(), nullptr};
  pid_t pid;
  if (posix_spawn(&pid, "/bin/sh", &setup.actions, &setup.attr, argv, environ) != 0) return outcome;
  write_end.Close();

  const Clock::time_point deadline = Clock::now() + limits.time_limit;
  int status = 0;
  bool reaped = false, eof = false, timed_out = false;
  char buffer[65536];
  while (!eof) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      timed_out = true;
      break;
    }
    // Wake now and then to notice a shell that ended while something it
    // started still holds the pipe open.
    pollfd pfd{read_end.get(), POLLIN, 0};
    int ready = ::poll(&pfd, 1, static_cast<int>(std::min<long long>(left.count(), 50)));
    if (ready < 0 && errno != EINTR) break;
    if (ready > 0) {
      ssize_t n = ::read(read_end.get(), buffer, sizeof buffer);
      if (n > 0) {
        std::size_t room = limits.max_output - std::min(limits.max_output, outcome.output.size());
        outcome.output.append(buffer, std::min<std::size_t>(room, static_cast<std::size_t>(n)));
      } else if (n == 0 || errno != EINTR) {
        eof = true;
      }
    }
    if (!reaped) reaped = Reap(pid, status);
  }
  read_end.Close();

  if (!reaped && !timed_out) {
    reaped = ReapWithin(pid, status, deadline);
    timed_out = !reaped;
  }
  if (!reaped) {
    KillGroup(pid, status, limits.grace);
    outcome.exit_code = kExitTimedOut;
    return outcome;
  }
  if (timed_out) ::kill(-pid, SIGKILL);  // the shell ended; what it left holding the pipe goes too
  outcome.exit_code = ExitCode(status);
  return outcome;
}

}  // namespace platform
