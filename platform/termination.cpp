// The termination watch: signal handlers that record the signal and write one
// byte to a pipe that pollers watch.

#include "platform/termination.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace platform {

namespace {

constexpr std::array<int, 4> kTerminationSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

volatile std::sig_atomic_t requested = 0;
int watches = 0;  // only the outermost watch installs and restores
int pipe_read = -1;
int pipe_write = -1;

struct Replaced {
  bool installed = false;
  struct sigaction before {};
};
std::array<Replaced, kTerminationSignals.size()> replaced;

void OnTermination(int signal) {
  const int saved_errno = errno;
  if (!requested) requested = signal;
  if (pipe_write >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(pipe_write, &byte, 1);  // full: already readable
  }
  errno = saved_errno;
}

bool OpenPipe() {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  for (int fd : fds) {
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
  pipe_read = fds[0];
  pipe_write = fds[1];
  return true;
}

}  // namespace

TerminationWatch::TerminationWatch() {
  if (watches++) return;
  requested = 0;
  if (!OpenPipe()) return;  // no pipe: the signals keep their own actions
  for (std::size_t i = 0; i < kTerminationSignals.size(); ++i) {
    struct sigaction action {};
    action.sa_handler = OnTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    struct sigaction before {};
    if (::sigaction(kTerminationSignals[i], nullptr, &before) != 0) continue;
    if (before.sa_handler == SIG_IGN) continue;  // ignored when we started: stays ignored
    if (::sigaction(kTerminationSignals[i], &action, &replaced[i].before) == 0) replaced[i].installed = true;
  }
}

TerminationWatch::~TerminationWatch() {
  if (--watches) return;
  for (std::size_t i = 0; i < kTerminationSignals.size(); ++i) {
    if (replaced[i].installed) ::sigaction(kTerminationSignals[i], &replaced[i].before, nullptr);
    replaced[i].installed = false;
  }
  if (pipe_write >= 0) ::close(pipe_write);
  if (pipe_read >= 0) ::close(pipe_read);
  pipe_read = pipe_write = -1;
}

int TerminationSignal() { return requested; }

void RequestTermination(int signal) { OnTermination(signal); }

int TerminationDescriptor() { return pipe_read; }

void ThrowIfTerminationRequested() {
  if (int signal = requested) throw TerminationRequested(signal);
}

}  // namespace platform
