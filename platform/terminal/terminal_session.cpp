// Starting and ending curses, holding standard error, restoring the terminal
// on a fatal signal.

#include "platform/terminal/terminal_session.h"

#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/terminal/utf8_locale.h"

#include "platform/error_output.h"
#include "platform/termination.h"

namespace platform::terminal {

namespace {

// What the session must undo, kept where a signal handler can reach it: only
// async-signal-safe calls use it there (tcsetattr, write, dup2, lseek, read).
struct Undo {
  bool active = false;
  termios modes{};
  bool have_modes = false;
  char leave[128] = {};  // leaves the alternate screen, shows the cursor, plain text
  std::size_t leave_length = 0;
  int saved_stderr = -1;   // our standard error while it is held
  int held = -1;           // what holds it (a file, or a pipe's read end), or -1
  bool held_in_pipe = false;  // no file could be made: a pipe holds what fits
  char app_name[64] = {};
};
Undo undo;


// How long writing out what was held may wait for standard error to take it
// (a pipe that nobody reads never does): what is not taken is dropped.
constexpr int kPatienceMs = 100;

// Held standard error beyond this is dropped, and the drop is said.
constexpr off_t kHeldCap = 256 << 10;
// What the held file's size is read with: a 32-bit off_t (32-bit Linux without
// _FILE_OFFSET_BITS=64) makes lseek fail once more than 2 GiB were held.
static_assert(sizeof(off_t) >= 8, "build with 64-bit file offsets");

void WriteAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    ssize_t n = ::write(fd, data, length);
    if (n <= 0) return;
    data += n;
    length -= static_cast<std::size_t>(n);
  }
}

void WriteText(int fd, const char* text) { WriteWithoutWaiting(fd, text, std::strlen(text), kPatienceMs); }

// Writes out what a pipe holds (its read end is non-blocking).
void WritePipeOut(int from) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n <= 0) return;
    WriteAll(STDERR_FILENO, buffer, static_cast<std::size_t>(n));
  }
}

// Gives standard error back and writes out what was held (async-signal-safe).
void ReleaseStandardError() {
  if (undo.saved_stderr < 0) return;
  // A pipe that has no room left has had to refuse what came after.
  pollfd room{STDERR_FILENO, POLLOUT, 0};
  const bool lost = undo.held_in_pipe && ::poll(&room, 1, 0) == 0;
  ::dup2(undo.saved_stderr, STDERR_FILENO);
  ::close(undo.saved_stderr);
  undo.saved_stderr = -1;
  if (undo.held >= 0 && undo.held_in_pipe) {
    WritePipeOut(undo.held);
    ::close(undo.held);
    undo.held = -1;
  } else if (undo.held >= 0) {
    const off_t size = ::lseek(undo.held, 0, SEEK_END);
    ::lseek(undo.held, 0, SEEK_SET);
    char buffer[4096];
    off_t left = size < kHeldCap ? size : kHeldCap;
    off_t dropped = size - left;
    bool taken = true;
    char last = '\n';
    while (left > 0) {
      ssize_t n = ::read(undo.held, buffer, left < static_cast<off_t>(sizeof buffer) ? left : sizeof buffer);
      if (n <= 0) break;
      left -= n;
      const std::size_t written =
          taken ? WriteWithoutWaiting(STDERR_FILENO, buffer, static_cast<std::size_t>(n), kPatienceMs) : 0;
      if (written) last = buffer[written - 1];
      taken = written == static_cast<std::size_t>(n);  // not taken once: the rest is dropped at once
      dropped += n - static_cast<off_t>(written);
    }
    if (dropped > 0) {
      // Only where standard error takes it now; written as one piece.
      char note[96];
      std::size_t at = 0;
      auto add = [&](const char* text) {
        for (; *text && at < sizeof note; ++text) note[at++] = *text;
      };
      if (last != '\n') add("\n");
      add("[");
      char digits[24];
      int d = sizeof digits;
      digits[--d] = '\0';
      do {
        digits[--d] = static_cast<char>('0' + dropped % 10);
        dropped /= 10;
      } while (dropped > 0 && d > 0);
      add(digits + d);
      add(" more bytes of standard error were dropped]\n");
      WriteWithoutWaiting(STDERR_FILENO, note, at, 0);
    }
    ::close(undo.held);
    undo.held = -1;
  }
  if (lost) {
    WriteText(STDERR_FILENO, undo.app_name);
    WriteText(STDERR_FILENO, ": some messages written to standard error while the terminal was drawn were lost "
                             "(no temporary file could be made to hold them all).\n");
  }
  undo.held_in_pipe = false;
}

// What the process's handlers do at once where the process ends from a
// signal (a crash, or a request with no run to end in order): the terminal
// as it was, then what was held. The signal then goes on (a crash to the
// action it replaced, whose report, a sanitizer's, reaches the restored
// terminal).
void RestoreAtOnce() {
  if (!undo.active) return;
  undo.active = false;
  if (undo.have_modes) ::tcsetattr(STDIN_FILENO, TCSANOW, &undo.modes);
  WriteAll(STDOUT_FILENO, undo.leave, undo.leave_length);
  ReleaseStandardError();
}

// An unlinked file to hold standard error in: in TMPDIR where it is set,
// else (or where that cannot be written) in the system's temporary folder.
int MakeHoldingFile() {
  const char* folders[] = {std::getenv("TMPDIR"), P_tmpdir, "/tmp"};
  for (const char* folder : folders) {
    if (!folder || !*folder) continue;
    std::string pattern = std::string(folder) + "/held-stderr-XXXXXX";
    const int held = ::mkstemp(pattern.data());
    if (held < 0) continue;
    ::unlink(pattern.c_str());
    ::fcntl(held, F_SETFD, FD_CLOEXEC);
    return held;
  }
  return -1;
}

// A pipe instead, where no file can be made: it holds what fits, and since
// neither end blocks, a writer is never held up by it; what does not fit is
// refused, and said to be lost afterwards. Returns the write end.
int MakeHoldingPipe() {
  int ends[2];
  if (::pipe(ends) != 0) return -1;
  for (int end : ends) {
    ::fcntl(end, F_SETFD, FD_CLOEXEC);
    ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
  }
  undo.held = ends[0];
  undo.held_in_pipe = true;
  return ends[1];
}

// While the drawing is up, what anything writes to standard error (our own
// diagnostics, a command's complaint passed on) is held, to be written out
// once the terminal is restored. Where nothing can hold it, it stays as it is.
void HoldStandardError() {
  std::fflush(stderr);
  undo.held = MakeHoldingFile();
  const int into = undo.held >= 0 ? undo.held : MakeHoldingPipe();
  undo.saved_stderr = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (undo.saved_stderr < 0 || into < 0 || ::dup2(into, STDERR_FILENO) < 0) {
    if (undo.saved_stderr >= 0) ::close(undo.saved_stderr);
    if (undo.held >= 0) ::close(undo.held);
    undo.saved_stderr = undo.held = -1;
    undo.held_in_pipe = false;
  }
  if (into >= 0 && into != undo.held) ::close(into);
}

void AddLeaveSequence(const char* capability) {
  char* text = tigetstr(const_cast<char*>(capability));
  if (!text || text == reinterpret_cast<char*>(-1)) return;
  const std::size_t length = std::strlen(text);
  if (undo.leave_length + length > sizeof undo.leave) return;
  std::memcpy(undo.leave + undo.leave_length, text, length);
  undo.leave_length += length;
}

void EndSession() {
  const SignalsHeld held(Held::RequestsAndCrashes);  // a signal meanwhile finds the terminal restored whole
  if (!undo.active) return;
  undo.active = false;
  endwin();
  ReleaseStandardError();
}

}  // namespace

std::unique_ptr<TerminalSession> TerminalSession::Open(std::string_view app_name, std::string& why) {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    why = "standard input and output are not a terminal";
    return nullptr;
  }
  // Text is UTF-8; a locale without it would show other characters as escapes.
  UseUtf8CharacterLocale();
  // The size is the terminal's own, followed as it changes: curses would
  // take LINES and COLUMNS exported by a shell or an editor as the size for
  // good. (ncurses' use_tioctl is meant to keep them in step, but 6.4 still
  // keeps the first size once the terminal is resized, and macOS's 5.7 has
  // no use_tioctl.) Nothing we start needs them: a program asks the terminal.
  ::unsetenv("LINES");
  ::unsetenv("COLUMNS");
  // The process's handlers stand before curses starts: ncurses puts in its
  // own for SIGINT and SIGTERM (endwin, then exit with 1) wherever it finds
  // the default action, and then no run could end in order. A signal sent
  // while the terminal is being set up waits until there is a whole session
  // to undo.
  OwnSignals();
  UndoAtOnceWhenEnded(RestoreAtOnce);
  const SignalsHeld held(Held::RequestsAndCrashes);
  undo.have_modes = ::tcgetattr(STDIN_FILENO, &undo.modes) == 0;
  SCREEN* terminal = newterm(nullptr, stdout, stdin);
  if (!terminal) {
    why = "the terminal type is unknown";
    return nullptr;
  }
  const char* place = tigetstr(const_cast<char*>("cup"));
  if (!place || place == reinterpret_cast<char*>(-1)) {
    endwin();
    delscreen(terminal);
    const char* type = std::getenv("TERM");
    why = std::string("the terminal type \"") + (type ? type : "") + "\" cannot place its cursor";
    return nullptr;
  }
  undo.leave_length = 0;
  AddLeaveSequence("rmcup");
  AddLeaveSequence("cnorm");
  AddLeaveSequence("sgr0");
  std::snprintf(undo.app_name, sizeof undo.app_name, "%.*s", static_cast<int>(app_name.size()), app_name.data());
  undo.active = true;
  HoldStandardError();
  static const bool restore_at_exit = [] { return std::atexit(EndSession) == 0; }();
  (void)restore_at_exit;

  std::unique_ptr<TerminalSession> session(new TerminalSession);
  if (has_colors() && start_color() == OK) {
    use_default_colors();  // outside the window, the terminal's own colours
    session->colours_ = COLORS;
  }
  return session;
}

TerminalSession::~TerminalSession() { EndSession(); }

TerminalSession::Input TerminalSession::WaitForInput(int milliseconds) const {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (::poll(&input, 1, milliseconds) <= 0) return Input::None;
  if (input.revents & POLLIN) return Input::Ready;
  return Input::Gone;  // POLLHUP, POLLERR or POLLNVAL and nothing left to read
}

}  // namespace platform::terminal
