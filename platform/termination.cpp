// The termination watch: signal handlers that record the signal and write one
// byte to a pipe that pollers watch.

#include "platform/termination.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>

#include "platform/signal_chain.h"

namespace platform {

namespace {

// The first request's signal, or 0. Set with one compare-and-exchange, so
// that "the first request wins" holds also when a second signal's handler
// runs inside the first one's between its look and its store (a plain "if
// none yet, set it" would let the second be overwritten by the first).
// Lock-free, so a handler may use it.
std::atomic<int> requested{0};
static_assert(std::atomic<int>::is_always_lock_free);
int watches = 0;  // only the outermost watch installs and restores
int pipe_read = -1;
int pipe_write = -1;

// Calls `f` with every request signal this system has: the table, then the
// realtime signals where there are any (their default action ends the
// process too).
template <class F>
void ForEachRequestSignal(F f) {
  for (int signal : kRequestSignals) f(signal);
#ifdef SIGRTMIN
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) f(signal);
#endif
}

// By signal number: what the process was started with, where that was noted,
// and what the watch replaced.
bool start_noted = false;
std::array<bool, NSIG> ignored_at_start{};

struct Replaced {
  bool installed = false;
  struct sigaction before {};
};
std::array<Replaced, NSIG> replaced;

bool Ignored(int signal) {
  struct sigaction current {};
  return ::sigaction(signal, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
         current.sa_handler == SIG_IGN;
}

void OnTermination(int signal) {
  const int saved_errno = errno;
  int none = 0;
  requested.compare_exchange_strong(none, signal);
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

void NoteSignalsIgnoredAtStart() {
  ForEachRequestSignal([](int signal) { ignored_at_start[signal] = Ignored(signal); });
  start_noted = true;
}

TerminationWatch::TerminationWatch() {
  if (watches++) return;
  requested.store(0);
  if (!OpenPipe()) return;  // no pipe: the signals keep their own actions
  ForEachRequestSignal([](int signal) {
    // Ignored when we started: stays ignored. (A library may have set SIGPIPE
    // ignored since, for its own sockets; during the run it is ours.)
    if (start_noted ? ignored_at_start[signal] : Ignored(signal)) return;
    struct sigaction action {};
    action.sa_handler = OnTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(signal, &action, &replaced[signal].before) == 0) replaced[signal].installed = true;
  });
}

TerminationWatch::~TerminationWatch() {
  if (--watches) return;
  ForEachRequestSignal([](int signal) {
    if (replaced[signal].installed) ::sigaction(signal, &replaced[signal].before, nullptr);
    replaced[signal].installed = false;
  });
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
