#pragma once
// The signals whose default action ends the process, in their two kinds, and
// passing a caught one on to the action it replaced. A request (SIGTERM,
// SIGUSR1, SIGALRM, ...) can wait for the run to end in order; a crash
// (SIGSEGV, SIGABRT, ...) cannot, so its handlers undo what must be undone at
// once and then pass it on, so that whatever was there before us (the
// default action, a sanitizer's or crash reporter's report) still runs.

#include <signal.h>

#include <array>
#include <cstddef>

namespace platform {

// Signals that end the process by default and that may come at any moment
// from outside: the run can end in order. (So can the realtime signals,
// SIGRTMIN to SIGRTMAX, where the system has them: their numbers are known
// only when the program runs.)
inline constexpr std::array kRequestSignals{
    SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGPIPE, SIGXCPU, SIGXFSZ,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// Signals that end the process by default and usually mean the process
// itself went wrong: nothing more of the run may be trusted to run. SIGEMT
// (an emulator trap) is one where the system has it: macOS ends a process on
// it with a core, as on SIGILL (xnu, bsd/sys/signalvar.h, sigprop). What else
// macOS's <sys/signal.h> names is ignored or stops by default there (SIGURG,
// SIGCHLD, SIGIO, SIGWINCH, SIGINFO; SIGTSTP, SIGTTIN, SIGTTOU), or cannot
// be caught (SIGKILL, SIGSTOP).
inline constexpr std::array kCrashSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS,
#ifdef SIGEMT
                                          SIGEMT,
#endif
};

// Puts `replaced` back as the action for `signal` and hands the signal to it:
// a handler is called with the same arguments, the default action is taken
// at once (the signal is unblocked and raised again), an ignored signal is
// dropped. Async-signal-safe; for use inside a handler installed with
// SA_SIGINFO.
void PassOn(int signal, const struct sigaction& replaced, siginfo_t* info, void* context);

// A handler of ours on every crash signal, and the actions it replaced.
// Install puts `handler` (installed with SA_SIGINFO) on each crash signal,
// except one found ignored, which stays ignored; the handler, once it has
// done what cannot wait, calls PassOnCrash, which hands the signal to the
// action it replaced; Restore puts the replaced actions back. Handlers read
// it, so an instance lives in static storage.
class CrashHandlers {
 public:
  using Handler = void (*)(int, siginfo_t*, void*);
  // `mask`: the signals held back while the handler runs (none by default).
  void Install(Handler handler, const sigset_t* mask = nullptr);
  void Restore();
  // Async-signal-safe.
  void PassOnCrash(int signal, siginfo_t* info, void* context) const;

 private:
  std::array<struct sigaction, kCrashSignals.size()> replaced_{};
  std::array<bool, kCrashSignals.size()> installed_{};
};

}  // namespace platform
