#pragma once
// Requests to end the run: every signal whose default action ends the
// process and that may come from outside at any moment (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGPIPE, SIGXCPU, ...: kRequestSignals),
// caught for the life of a run so that whatever the run is waiting on (the
// event loop, a message box, a command) notices within a fraction of a second
// and the run ends with 128 + the signal's number (ExitStatusOfSignal, in the
// run time), its probe's processes
// ended and its screen restored. A signal the process was started with
// ignored stays ignored, as a background job's SIGINT and nohup's SIGHUP must,
// even where a library has since changed its action. Crash signals are not
// requests: see signal_chain.h.

#include <exception>

namespace platform {

// Notes which request signals the process was started with ignored; called
// once, first thing in the process (process_start.h). Where it was never
// called, the actions found when the watch is installed count as the start.
void NoteSignalsIgnoredAtStart();

// Installs the handlers while it lives and restores the ones it replaced.
class TerminationWatch {
 public:
  TerminationWatch();
  ~TerminationWatch();
  TerminationWatch(const TerminationWatch&) = delete;
  TerminationWatch& operator=(const TerminationWatch&) = delete;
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

}  // namespace platform
