// The command runner: spawning the shell, reading its two pipes, and ending
// its process group without ever signalling a group id that may have been
// handed to someone else, also when the process crashes meanwhile.

#include "platform/command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include "platform/process_environment.h"
#include "platform/termination.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Owns a file descriptor.
class Fd {
 public:
  Fd() = default;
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
  int fd_ = -1;
};

bool MakePipe(Fd& read_end, Fd& write_end) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  read_end.Reset(fds[0]);
  write_end.Reset(fds[1]);
  return ::fcntl(fds[0], F_SETFD, FD_CLOEXEC) == 0 && ::fcntl(fds[1], F_SETFD, FD_CLOEXEC) == 0 &&
         ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK) == 0;
}

// Owns the spawn attributes and file actions; destroys only what it initialised.
class SpawnSetup {
 public:
  SpawnSetup(int stdout_fd, int stderr_fd) {
    attr_ready_ = (error_ = posix_spawnattr_init(&attr_)) == 0;
    actions_ready_ = attr_ready_ && (error_ = posix_spawn_file_actions_init(&actions_)) == 0;
    if (!attr_ready_ || !actions_ready_) return;
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD, SIGTTOU, SIGTTIN, SIGTSTP}) {
      sigaddset(&defaults, sig);
    }
    short flags = POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_CLOEXEC_DEFAULT
    flags |= POSIX_SPAWN_CLOEXEC_DEFAULT;  // macOS: only the descriptors set up below survive
#endif
    // Each call returns its error number, 0 for success.
    error_ = posix_spawnattr_setflags(&attr_, flags);
    if (!error_) error_ = posix_spawnattr_setpgroup(&attr_, 0);
    if (!error_) error_ = posix_spawnattr_setsigmask(&attr_, &none);
    if (!error_) error_ = posix_spawnattr_setsigdefault(&attr_, &defaults);
    if (!error_) error_ = posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
    if (!error_) error_ = posix_spawn_file_actions_adddup2(&actions_, stdout_fd, 1);
    if (!error_) error_ = posix_spawn_file_actions_adddup2(&actions_, stderr_fd, 2);
#if !defined(POSIX_SPAWN_CLOEXEC_DEFAULT) && defined(__GLIBC__) && \
    (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    if (!error_) error_ = posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
#endif
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
  ~SpawnSetup() {
    if (actions_ready_) posix_spawn_file_actions_destroy(&actions_);
    if (attr_ready_) posix_spawnattr_destroy(&attr_);
  }

  bool ok() const { return attr_ready_ && actions_ready_ && error_ == 0; }
  // Why it is not ok: an error number.
  int error() const { return error_; }
  const posix_spawnattr_t* attr() const { return &attr_; }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }

 private:
  posix_spawnattr_t attr_;
  posix_spawn_file_actions_t actions_;
  bool attr_ready_ = false;
  bool actions_ready_ = false;
  int error_ = 0;
};

// The group of the command that is running, for the process's handlers: a
// crash of this process (SIGSEGV, SIGABRT, ... also when sent from outside)
// cannot wait for the run to end in order, so they end the group at once
// and pass the signal on. One command runs at a time.
volatile std::sig_atomic_t running_group = 0;

void EndRunningGroup() {
  if (const pid_t group = running_group) ::kill(-group, SIGKILL);
}

// The shell and the process group it leads. The shell is left unreaped (a
// zombie) until its group has been signalled for the last time: while the
// zombie exists, neither its process id nor its group id can be given to
// another process, so a signal to the group can only reach what we started.
// While it is unreaped, a crash of this process ends the group too.
// Whatever way the run leaves, the destructor ends the group and reaps.
class ChildGroup {
 public:
  explicit ChildGroup(pid_t pid) : pid_(pid) {
    OwnCrashSignals();
    UndoAtOnceWhenEnded(EndRunningGroup);
    running_group = pid;
  }
  ChildGroup(const ChildGroup&) = delete;
  ChildGroup& operator=(const ChildGroup&) = delete;
  ~ChildGroup() {
    if (!reaped_) {
      Signal(SIGKILL);
      Reap();
    }
  }

  // True once the shell has ended (exited, killed, dumped core); it stays
  // unreaped. A stopped shell has not ended: macOS reports a stopped child
  // to waitid(WEXITED | WNOHANG | WNOWAIT) too (Go issue 19314), so the
  // reason it reports is what counts.
  bool Ended() {
    if (ended_) return true;
    for (;;) {
      siginfo_t info{};
      if (::waitid(P_PID, pid_, &info, WEXITED | WNOHANG | WNOWAIT) == 0) {
        ended_ = info.si_pid == pid_ &&
                 (info.si_code == CLD_EXITED || info.si_code == CLD_KILLED || info.si_code == CLD_DUMPED);
        return ended_;
      }
      if (errno != EINTR) return ended_ = true;  // gone already: Reap says so
    }
  }

  // A stopped member could not act on SIGTERM: it is continued as well.
  void Signal(int signal) const {
    ::kill(-pid_, signal);
    if (signal == SIGTERM) ::kill(-pid_, SIGCONT);
  }

  // Reaps the shell (after its end) and returns its exit code.
  std::int32_t Reap() {
    EndCrashGuard();
    int status = 0;
    pid_t r;
    while ((r = ::waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
    }
    reaped_ = true;
    if (r != pid_) return kExitStatusUnknown;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return kExitStatusUnknown;
  }

 private:
  // Before the reaping: once the shell is reaped its group id may be reused.
  void EndCrashGuard() {
    running_group = 0;
  }

  pid_t pid_;
  bool ended_ = false;
  bool reaped_ = false;
};

// Reads the command's two pipes into the outcome, each up to its cap.
class Collector {
 public:
  Collector(int out_fd, int err_fd, CommandOutcome& outcome, const CommandLimits& limits) {
    pipes_[0] = {out_fd, &outcome.output, limits.max_output, nullptr};
    pipes_[1] = {err_fd, &outcome.error_output, limits.max_error_output, &outcome.error_bytes_dropped};
  }

  // Waits up to `wait` for output, a closed pipe, the stop descriptor or one
  // of `watched`, and takes what has come. False once a stop is requested.
  bool Take(milliseconds wait, int stop_fd, const std::vector<WatchedDescriptor>& watched) {
    std::vector<pollfd> fds;
    for (const Pipe& p : pipes_) fds.push_back({p.fd, POLLIN, 0});
    fds.push_back({stop_fd, POLLIN, 0});
    for (const WatchedDescriptor& w : watched) fds.push_back({w.fd, w.events, 0});
    int ready = ::poll(fds.data(), fds.size(), static_cast<int>(wait.count()));
    if (ready <= 0) return true;  // nothing yet, or a signal cut the wait short
    if (stop_fd >= 0 && fds[2].revents) return false;
    for (std::size_t i = 0; i < watched.size(); ++i) {
      if (fds[3 + i].revents && watched[i].ends(fds[3 + i].revents)) return false;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].revents) Drain(pipes_[i]);
    }
    return true;
  }

  // Takes what is already in the pipes, without waiting for more.
  void TakeWhatIsThere() {
    for (Pipe& p : pipes_) Drain(p);
  }

 private:
  struct Pipe {
    int fd;
    std::string* into;
    std::size_t cap;
    std::size_t* dropped;
  };

  void Drain(Pipe& p) {
    if (p.fd < 0) return;
    char buffer[65536];
    for (;;) {
      ssize_t n = ::read(p.fd, buffer, sizeof buffer);
      if (n > 0) {
        std::size_t room = p.cap - std::min(p.cap, p.into->size());
        std::size_t kept = std::min<std::size_t>(room, static_cast<std::size_t>(n));
        p.into->append(buffer, kept);
        if (p.dropped) *p.dropped += static_cast<std::size_t>(n) - kept;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n == 0 || errno != EAGAIN) p.fd = -1;  // closed by every writer (the Fd still owns it)
      return;
    }
  }

  Pipe pipes_[2];
};

// A parent that ignored SIGCHLD (the setting survives exec) makes the system
// reap our children itself, and no exit status could ever be read.
void WaitForOwnChildren() {
  struct sigaction current {};
  if (::sigaction(SIGCHLD, nullptr, &current) != 0) return;
  if (current.sa_handler != SIG_IGN && !(current.sa_flags & SA_NOCLDWAIT)) return;
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  sigemptyset(&defaults.sa_mask);
  ::sigaction(SIGCHLD, &defaults, nullptr);
}

// The first wake-up comes soon (a probe usually ends within milliseconds),
// later ones more rarely.
milliseconds NextWait(milliseconds wait) { return std::min(wait * 2, milliseconds{20}); }

}  // namespace

CommandOutcome RunShellCommand(std::string_view command, const CommandLimits& limits, int stop_fd,
                               const std::vector<WatchedDescriptor>& watched) {
  CommandOutcome outcome;
  outcome.exit_code = kExitCannotStart;
  const auto cannot_start = [&outcome](const char* why) {
    outcome.cannot_start = std::string("cannot start /bin/sh: ") + why;
    return outcome;
  };
  // A NUL byte would silently cut the command short.
  if (command.find('\0') != std::string_view::npos) return cannot_start("the command holds a NUL byte");
  WaitForOwnChildren();

  Fd out_read, out_write, err_read, err_write;
  if (!MakePipe(out_read, out_write) || !MakePipe(err_read, err_write)) return cannot_start(std::strerror(errno));
  pid_t pid;
  {
    SpawnSetup setup(out_write.get(), err_write.get());
    if (!setup.ok()) return cannot_start(std::strerror(setup.error()));
    std::string text(command);
    char sh[] = "/bin/sh", dash_c[] = "-c";
    char* argv[] = {sh, dash_c, text.data(), nullptr};
    if (int error = posix_spawn(&pid, "/bin/sh", setup.actions(), setup.attr(), argv, ProcessEnvironment())) {
      return cannot_start(std::strerror(error));
    }
  }
  out_write.Close();
  err_write.Close();
  ChildGroup group(pid);
  Collector collector(out_read.get(), err_read.get(), outcome, limits);

  const Clock::time_point deadline = Clock::now() + limits.time_limit;
  milliseconds wait{1};
  bool stopped = false, timed_out = false;
  // Until the shell ends: read as output comes. Once it has ended, what it
  // left running may hold the pipes open for ever, so take what is there.
  while (!group.Ended()) {
    auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      timed_out = true;
      break;
    }
    if (!collector.Take(std::min(left, wait), stop_fd, watched)) {
      stopped = true;
      break;
    }
    wait = NextWait(wait);
  }

  // A stop asked for as the shell ended (the request's signal may have ended
  // it too) is a stop all the same.
  if (!stopped && !timed_out && stop_fd >= 0) {
    pollfd stop{stop_fd, POLLIN, 0};
    stopped = ::poll(&stop, 1, 0) > 0 && (stop.revents & POLLIN);
  }
  if (timed_out || stopped) {
    // The group gets its grace period (a stop request a shorter one), then SIGKILL.
    group.Signal(SIGTERM);
    const Clock::time_point until =
        Clock::now() + (stopped ? std::min(limits.grace, kStopGrace) : limits.grace);
    for (milliseconds nap{1}; !group.Ended() && Clock::now() < until; nap = NextWait(nap)) {
      collector.Take(nap, -1, {});
    }
  }
  collector.TakeWhatIsThere();
  group.Signal(SIGKILL);  // the shell has ended or must: nothing of its group stays
  std::int32_t code = group.Reap();
  outcome.stopped = stopped;
  outcome.exit_code = timed_out ? kExitTimedOut : code;
  return outcome;
}

}  // namespace platform
