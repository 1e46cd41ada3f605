// The pseudo-terminal harness: a child in a session of its own on a new
// pseudo-terminal, with job control where the terminal is its controlling one.

#include "support/pty_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace testing_support {

namespace {
constexpr int kStoppedByTheTerminal = 200;
}  // namespace

ChildRun RunOnPty(Control control, const Body& body, const Driver& drive) {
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
  // On its controlling terminal the body runs in a job of the leader's: a
  // group of its own, in the foreground. Ending the leader alone would leave
  // the job running (a body stuck in a loop with its signals held spins on),
  // so the foreground group, as last seen from the terminal's master side,
  // is ended with it.
  pid_t foreground = -1;
  const auto see_foreground = [&] {
    if (master < 0) return;
    if (const pid_t group = ::tcgetpgrp(master); group > 0) foreground = group;
  };
  const auto end_child = [&](int& status) {
    if (foreground > 0 && foreground != child) ::kill(-foreground, SIGKILL);
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    see_foreground();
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
      // The job is in the foreground by now, and the driver may close the
      // terminal: its group is read while it can be.
      see_foreground();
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
      end_child(status);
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
      end_child(status);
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

}  // namespace testing_support
