#pragma once
// The process's signals, owned from its first instruction to its last.
// Every signal whose default action ends the process has a handler of ours
// from the moment OwnSignals is first called (main does so first of all,
// before any screen or library is opened, so that no library finds the
// default action and puts in its own) until the process has exited: through
// the run, its finalisation and the C library's exit. A signal the process
// was started with ignored stays ignored, as a background job's SIGINT and
// nohup's SIGHUP must.
//
// Requests (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGPIPE,
// SIGXCPU, ...: kRequestSignals) may come from outside at any moment. While
// a run listens (TerminationWatch), one is recorded, and whatever the run is
// waiting on (the event loop, a message box, a command) notices within a
// fraction of a second; the run ends in order with 128 + the signal's number
// (ExitStatusOfSignal), its probe's processes ended and its
// screen restored. Where no run listens (before the screen opens, while it
// opens, after the run has ended), nothing would notice: the handler itself
// ends the process, in order and with async-signal-safe calls only: what
// must be undone at once (UndoAtOnceWhenEnded) is undone, then the process
// exits with 128 + N.
//
// Crashes (SIGSEGV, SIGABRT, ...: signal_chain.h) cannot wait at any moment:
// what must be undone at once is undone, then the signal goes on to the
// action it replaced, so that a sanitizer's or crash reporter's report still
// appears.

#include <signal.h>

#include <exception>

namespace platform {

// Notes which request signals the process was started with ignored; called
// once, first thing in the process (process_start.h), before OwnSignals.
// Where it was never called, the actions found when the signals are taken
// count as the start (a test's in-process run).
void NoteSignalsIgnoredAtStart();

// Takes every request and crash signal but those ignored at the start, for
// the rest of the process; a request signal whose action a library has
// changed since is taken back. Called first thing in the process; each run
// and each screen calls it again, so that whoever uses the platform without
// main gets the same.
void OwnSignals();
// Takes the crash signals alone (once, for the rest of the process), where a
// caller's own handlers for requests must stay: a command run outside a run.
void OwnCrashSignals();

// Adds `undo` to what a handler does at once before the process ends from a
// signal: it must be async-signal-safe, is kept for the rest of the process
// (adding it again changes nothing), and checks for itself whether it has
// anything to undo. At most a few: the terminal, the probe's group.
void UndoAtOnceWhenEnded(void (*undo)());

// For its life, signals sent from outside are held back (delivered when it
// ends), while a state that the handlers read is changed: a screen being
// opened or closed is undone either whole or not at all. Crash signals are
// held too only where a crash meanwhile would leave something half undone
// (a crash the process itself causes while they are held takes the default
// action, with no report).
enum class Held { Requests, RequestsAndCrashes };

class SignalsHeld {
 public:
  explicit SignalsHeld(Held which);
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t saved_;
};

// A run listening for requests: while it lives, a request is recorded for
// the run to notice, and the run's descriptor becomes readable; once it has
// ended, a request ends the process at once again.
class TerminationWatch {
 public:
  TerminationWatch();
  ~TerminationWatch();
  TerminationWatch(const TerminationWatch&) = delete;
  TerminationWatch& operator=(const TerminationWatch&) = delete;

  // Stops listening and returns the signal that asked the run to end, or 0:
  // a request that comes after this ends the process itself, so none is lost
  // between the run's last look and the process's exit.
  int End();

 private:
  bool ended_ = false;
};

// The signal that asked the run to end, or 0.
int TerminationSignal();
// A descriptor that becomes readable once the run is asked to end (and stays
// so), for poll; -1 while no watch is installed.
int TerminationDescriptor();

// Raised by the platform's waiting operations (a message box, a command) once
// the run has been asked to end: it unwinds the running handler, and the
// framework then ends the run as Signal() asks (ExitStatusOfSignal), showing nothing.
class TerminationRequested : public std::exception {
 public:
  explicit TerminationRequested(int signal) : signal_(signal) {}
  int Signal() const { return signal_; }
  const char* what() const noexcept override { return "the run was asked to end"; }

 private:
  int signal_;
};

// Asks the run to end as signal `signal` would, whatever that signal's
// disposition (a screen whose terminal has gone away asks as SIGHUP).
void RequestTermination(int signal);

// Raises TerminationRequested if the run has been asked to end.
void ThrowIfTerminationRequested();

// The exit status of a run that signal `signal` asked to end: 128 + its
// number, as a shell reports a process the signal ended. The one place a
// request to end becomes a status.
int ExitStatusOfSignal(int signal);

}  // namespace platform
