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
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/error_output.h"
#include "platform/signal_chain.h"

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
  int held = -1;           // the file holding it, or -1
  bool lost = false;       // it could not be held: it went nowhere
  char app_name[64] = {};
};
Undo undo;

// Crash signals: the terminal is restored at once, then the signal goes on
// to the action it replaced. (The other signals that end the process are
// requests, after which the run ends in order and closes the session.)
constexpr auto kFatalSignals = kCrashSignals;
std::array<struct sigaction, kFatalSignals.size()> replaced{};
std::array<bool, kFatalSignals.size()> installed{};

// How long writing out what was held may wait for standard error to take it
// (a pipe that nobody reads never does): what is not taken is dropped.
constexpr int kPatienceMs = 100;

// Held standard error beyond this is dropped, and the drop is said.
constexpr off_t kHeldCap = 256 << 10;

void WriteAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    ssize_t n = ::write(fd, data, length);
    if (n <= 0) return;
    data += n;
    length -= static_cast<std::size_t>(n);
  }
}

void WriteText(int fd, const char* text) { WriteWithoutWaiting(fd, text, std::strlen(text), kPatienceMs); }

// Gives standard error back and writes out what was held (async-signal-safe).
void ReleaseStandardError() {
  if (undo.saved_stderr < 0) return;
  ::dup2(undo.saved_stderr, STDERR_FILENO);
  ::close(undo.saved_stderr);
  undo.saved_stderr = -1;
  if (undo.held >= 0) {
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
  if (undo.lost) {
    WriteText(STDERR_FILENO, undo.app_name);
    WriteText(STDERR_FILENO, ": messages written to standard error while the terminal was drawn were lost "
                             "(no temporary file could be made to hold them).\n");
    undo.lost = false;
  }
}

// A crash signal: the terminal as it was, then what was held, then the
// signal passed on to the action it replaced (the default action, or a
// sanitizer's or crash reporter's handler, whose report then reaches the
// restored terminal).
void OnFatalSignal(int signal, siginfo_t* info, void* context) {
  if (undo.active) {
    undo.active = false;
    if (undo.have_modes) ::tcsetattr(STDIN_FILENO, TCSANOW, &undo.modes);
    WriteAll(STDOUT_FILENO, undo.leave, undo.leave_length);
    ReleaseStandardError();
  }
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    if (kFatalSignals[i] == signal) PassOn(signal, replaced[i], info, context);
  }
}

// While the drawing is up, what anything writes to standard error (our own
// diagnostics, a command's complaint passed on) goes to an unlinked file.
void HoldStandardError() {
  std::fflush(stderr);
  const char* folder = std::getenv("TMPDIR");
  std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/held-stderr-XXXXXX";
  undo.held = ::mkstemp(pattern.data());
  if (undo.held >= 0) {
    ::unlink(pattern.c_str());
    ::fcntl(undo.held, F_SETFD, FD_CLOEXEC);
  }
  undo.saved_stderr = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  const int into = undo.held >= 0 ? undo.held : ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  undo.lost = undo.held < 0;
  if (undo.saved_stderr < 0 || into < 0 || ::dup2(into, STDERR_FILENO) < 0) {
    // Nothing can be held: standard error stays as it is.
    if (undo.saved_stderr >= 0) ::close(undo.saved_stderr);
    if (undo.held >= 0) ::close(undo.held);
    undo.saved_stderr = undo.held = -1;
    undo.lost = false;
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

// A crash signal found ignored stays ignored.
void InstallFatalHandlers() {
  struct sigaction action {};
  action.sa_sigaction = OnFatalSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO;
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    struct sigaction& before = replaced[i];
    installed[i] = ::sigaction(kFatalSignals[i], nullptr, &before) == 0 &&
                   ((before.sa_flags & SA_SIGINFO) || before.sa_handler != SIG_IGN) &&
                   ::sigaction(kFatalSignals[i], &action, nullptr) == 0;
  }
}

void RestoreFatalHandlers() {
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    if (installed[i]) ::sigaction(kFatalSignals[i], &replaced[i], nullptr);
    installed[i] = false;
  }
}

void EndSession() {
  if (!undo.active) return;
  undo.active = false;
  endwin();
  RestoreFatalHandlers();
  ReleaseStandardError();
}

}  // namespace

std::unique_ptr<TerminalSession> TerminalSession::Open(std::string_view app_name, std::string& why) {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    why = "standard input and output are not a terminal";
    return nullptr;
  }
  // Text is UTF-8; a locale without it would show other characters as escapes.
  const char* locale = std::setlocale(LC_CTYPE, "");
  if (!locale || (std::string_view(locale).find("UTF-8") == std::string_view::npos &&
                  std::string_view(locale).find("utf8") == std::string_view::npos)) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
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
  InstallFatalHandlers();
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
