// The process's signal handlers: a request recorded for the listening run
// (and one byte written to a pipe that pollers watch), or the process ended
// at once where no run listens; a crash undone at once and passed on.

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
// that "the first request wins" holds whatever runs between a look and a
// store (a handler is also called directly, by RequestTermination, with the
// signals not held back). Lock-free, so a handler may use it.
std::atomic<int> requested{0};
static_assert(std::atomic<int>::is_always_lock_free);
volatile std::sig_atomic_t listening = 0;  // a run notices requests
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

// By signal number: what the process was started with, where that was noted.
bool start_noted = false;
std::array<bool, NSIG> ignored_at_start{};

bool Ignored(int signal) {
  struct sigaction current {};
  return ::sigaction(signal, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
         current.sa_handler == SIG_IGN;
}

bool IgnoredAtStart(int signal) { return start_noted ? ignored_at_start[signal] : Ignored(signal); }

// What is undone at once before the process ends from a handler.
constexpr std::size_t kUndoSlots = 4;
void (*volatile undos[kUndoSlots])() = {};

void UndoAtOnce() {
  for (auto& slot : undos) {
    if (void (*undo)() = slot) undo();
  }
}

// Request and crash signals alike (or requests alone), held back while a
// handler runs and while SignalsHeld lives.
sigset_t OurSignals(Held which = Held::RequestsAndCrashes) {
  sigset_t set;
  sigemptyset(&set);
  ForEachRequestSignal([&](int signal) { sigaddset(&set, signal); });
  if (which == Held::RequestsAndCrashes) {
    for (int signal : kCrashSignals) sigaddset(&set, signal);
  }
  return set;
}

void Record(int signal) {
  int none = 0;
  requested.compare_exchange_strong(none, signal);
  if (pipe_write >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(pipe_write, &byte, 1);  // full: already readable
  }
}

void OnRequest(int signal) {
  const int saved_errno = errno;
  if (!listening) {
    // Nothing would notice: the process ends here, as the run would have.
    UndoAtOnce();
    ::_exit(ExitStatusOfSignal(signal));
  }
  Record(signal);
  errno = saved_errno;
}

CrashHandlers crash_handlers;
bool crashes_owned = false;

void OnCrash(int signal, siginfo_t* info, void* context) {
  UndoAtOnce();
  crash_handlers.PassOnCrash(signal, info, context);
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

void OwnSignals() {
  const sigset_t ours = OurSignals();
  ForEachRequestSignal([&](int signal) {
    // Ignored when we started: stays ignored. (A library may have set SIGPIPE
    // ignored since, for its own sockets; it is ours all the same.)
    if (IgnoredAtStart(signal)) return;
    struct sigaction action {};
    action.sa_handler = OnRequest;
    action.sa_mask = ours;
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
  });
  OwnCrashSignals();
}

void OwnCrashSignals() {
  if (crashes_owned) return;  // once: what they replaced is what they pass on to
  const sigset_t ours = OurSignals();
  crash_handlers.Install(OnCrash, &ours);
  crashes_owned = true;
}

void UndoAtOnceWhenEnded(void (*undo)()) {
  for (auto& slot : undos) {
    if (slot == undo) return;
    if (!slot) {
      slot = undo;
      return;
    }
  }
}

SignalsHeld::SignalsHeld(Held which) {
  const sigset_t ours = OurSignals(which);
  ::pthread_sigmask(SIG_BLOCK, &ours, &saved_);
}

SignalsHeld::~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

TerminationWatch::TerminationWatch() {
  OwnSignals();
  requested.store(0);
  OpenPipe();  // no pipe: requests are still recorded, and noticed where the run looks
  std::atomic_signal_fence(std::memory_order_seq_cst);
  listening = 1;
}

int TerminationWatch::End() {
  if (!ended_) {
    ended_ = true;
    OwnSignals();  // through the C library's exit, whatever a library did meanwhile
    listening = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (pipe_write >= 0) ::close(pipe_write);
    if (pipe_read >= 0) ::close(pipe_read);
    pipe_read = pipe_write = -1;
  }
  return requested;
}

TerminationWatch::~TerminationWatch() { End(); }

int TerminationSignal() { return requested; }

void RequestTermination(int signal) { Record(signal); }

int TerminationDescriptor() { return pipe_read; }

void ThrowIfTerminationRequested() {
  if (int signal = requested) throw TerminationRequested(signal);
}

int ExitStatusOfSignal(int signal) { return 128 + signal; }

}  // namespace platform
