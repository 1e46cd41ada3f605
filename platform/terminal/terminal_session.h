#pragma once
// The terminal as a screen's session: curses started on our standard input
// and output in a UTF-8 locale, and refused where the terminal cannot place
// its cursor, at the terminal's own size; standard error held (up to a cap)
// while the drawing is up and written out once the terminal is restored (in
// a temporary file, else in a pipe, with what did not fit reported as lost),
// never written out to a reader that does not take it; where the process
// ends from a signal handler (a crash, or a request with no run to end in
// order), the process's handlers (termination.h) restore the terminal
// through it at once. It neither installs nor gives back a handler, and
// curses finds the process's own in place, so it puts in none. It also
// tells when the terminal has gone away (end of input, a hang-up).

#include <memory>
#include <string>
#include <string_view>

namespace platform::terminal {

class TerminalSession {
 public:
  // Opens the session; null where standard input and output are no terminal
  // that curses can draw on, with the reason in `why`.
  static std::unique_ptr<TerminalSession> Open(std::string_view app_name, std::string& why);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  enum class Input { None, Ready, Gone };
  // Waits up to `milliseconds` for a key; Gone once the terminal has gone away.
  Input WaitForInput(int milliseconds) const;

  // How many colours the terminal shows (0 where it has none).
  int Colours() const { return colours_; }

 private:
  TerminalSession() = default;
  int colours_ = 0;
};

}  // namespace platform::terminal
