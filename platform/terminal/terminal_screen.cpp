// The terminal screen: a Screen on the terminal session, the menu model and
// the painter. It reads keys, keeps the menu's state, shows message boxes
// modally and asks the run to end where the user or the terminal does; where
// the terminal raises no signals for us, it lends its input to the run's
// other waits, so that Ctrl+C and a hang-up are read there too.

#include "platform/terminal/terminal_screen.h"

#include <curses.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>

#include "platform/terminal/menu_model.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/terminal_face.h"
#include "platform/terminal/terminal_session.h"
#include "platform/terminal/terminal_writer.h"
#include "platform/window_description.h"

namespace platform {

namespace {

using terminal::kKeyCtrlC;
using terminal::kKeyEscape;
using terminal::MenuModel;
using terminal::TerminalSession;
using terminal::TerminalWriter;


class TerminalScreen : public Screen {
 public:
  TerminalScreen(std::unique_ptr<TerminalSession> session, std::string_view app_name)
      : session_(std::move(session)),
        app_name_(app_name),
        colours_(session_->Colours()),
        writer_(colours_),
        lends_input_(!KeysAsKeys()) {
    noecho();
    keypad(stdscr, TRUE);
    // Alt with a key arrives as Escape and the key, written together by the
    // terminal: 50 ms is ample for the second byte to follow over a local
    // pty or a network link, and short enough that Escape alone, which
    // closes a menu, still answers at once (curses waits a whole second).
    set_escdelay(50);
    curs_set(0);
  }

  ScreenTraits Traits() const override { return terminal::kTerminalTraits; }
  void SetHighResolution(bool) override {}  // character cells have no resolution to speak of
  void ShowApplicationMenuBar(const MenuDescription&) override {}  // shown with the window

  void ShowWindow(const WindowDescription& window) override {
    window_ = window;
    menu_.SetBar(window_->menu_bar, window_->id);
    Paint();
  }

  void CloseWindow(int window) override {
    if (window_ && window_->id == window) {
      window_.reset();
      menu_.SetBar(std::nullopt, 0);
    }
    Paint();
  }

  void LabelChanged(const WindowDescription& window, int, LabelChange) override { WindowChanged(window); }

  // The menu model follows the window's menu bar as it is now: the program
  // may change its entries while the window is shown.
  void WindowChanged(const WindowDescription& window) override {
    if (!window_ || window_->id != window.id) return;
    window_ = window;
    menu_.SetBar(window_->menu_bar, window_->id);
    Paint();
  }

  // Modal: keys typed before the box was shown are dropped, and only a key
  // pressed while the whole box is on the screen dismisses it.
  void ShowMessage(std::string_view text, int, ScreenEvents& events) override {
    if (events.EndIfAsked()) return;  // the run is ending; nothing more to answer
    flushinp();
    message_ = std::string(text);
    Paint();
    for (;;) {
      const int key = NextKey(events);
      if (key == kEnded) break;
      if (key == KEY_RESIZE) Paint();
      if (terminal::IsDismissKey(key, KEY_ENTER) && message_shown_) break;
    }
    message_.reset();
    Paint();
  }

  void RunEventLoop(ScreenEvents& events) override {
    end_requested_ = false;
    while (!end_requested_) {
      const int key = NextKey(events);
      if (key == kEnded) {
        continue;  // the run ends: the loop has been told so
      } else if (key == KEY_RESIZE) {
        Paint();
      } else if (menu_.IsOpen()) {
        MenuKey(key, events);
      } else if (key == KEY_F(10)) {
        menu_.Open(0);
        Paint();
      } else if (key == kKeyEscape) {
        const int next = getch();  // Alt with a key arrives as Escape, then the key
        if (next != ERR && menu_.OpenWithAccessKey(next)) Paint();
      } else if (const auto shortcut = terminal::ShortcutOfKey(key)) {
        // Ctrl+letter: the real screen's Command shortcut.
        const MenuDescription* item = window_ && window_->menu_bar ? window_->menu_bar->FindShortcut(*shortcut) : nullptr;
        if (item) Choose(item->id, events);
      }
    }
  }

  void EndEventLoop() override { end_requested_ = true; }

  // While a command runs, the terminal's input is read in the command's wait:
  // Ctrl+C asks the run to end as SIGINT does, and the terminal going away
  // as a hang-up does; other keys typed meanwhile are dropped.
  std::vector<LentDescriptor> LentDescriptors() override {
    if (!lends_input_) return {};
    return {{STDIN_FILENO, POLLIN, [this](short revents) { return InputMeaning(revents); }}};
  }

 private:
  static constexpr int kEnded = -1000;

  // Every key reaches the program (Ctrl+Q, Ctrl+S, Ctrl+V, Ctrl+Z, Ctrl+\\ too:
  // no flow control, no literal-next, no suspend or quit character), except
  // Ctrl+C, which stays the terminal's interrupt: it raises SIGINT at once,
  // also while a command runs and no key is being read. A terminal that is
  // not our controlling one (a program started with setsid) raises no signal
  // for us, so there Ctrl+C is read as a key, which ends the run the same way,
  // and it is read from the input lent to a command's wait too. Returns
  // whether the terminal raises the interrupt.
  static bool KeysAsKeys() {
    cbreak();
    termios modes;
    if (::tcgetattr(STDIN_FILENO, &modes) != 0) {
      raw();
      return false;
    }
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    modes.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
    const bool controlling = ::tcgetpgrp(STDIN_FILENO) != -1;  // ENOTTY: not our controlling terminal
    if (controlling) {
      modes.c_lflag |= ISIG;
    } else {
      modes.c_lflag &= ~static_cast<tcflag_t>(ISIG);
    }
    const cc_t off = static_cast<cc_t>(::fpathconf(STDIN_FILENO, _PC_VDISABLE));
    modes.c_cc[VQUIT] = off;
    modes.c_cc[VSUSP] = off;
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &modes) != 0) {
      raw();
      return false;
    }
    def_prog_mode();  // what curses restores after it hands the terminal back and forth
    return controlling;
  }

  // The next key (ERR where none came in a while), or kEnded once the run has
  // been asked to end: by a signal, by Ctrl+C, or by the terminal going away,
  // which asks as a hang-up does.
  int NextKey(ScreenEvents& events) {
    nodelay(stdscr, TRUE);
    int key = getch();
    if (key == ERR) {
      switch (session_->WaitForInput(100)) {
        case TerminalSession::Input::None:
          empty_reads_.Reset();
          break;
        case TerminalSession::Input::Gone:
          events.EndRequested(SIGHUP);
          return kEnded;
        case TerminalSession::Input::Ready:
          key = getch();
          if (empty_reads_.Ended(key != ERR)) {
            events.EndRequested(SIGHUP);
            return kEnded;
          }
          break;
      }
    }
    if (key != ERR) empty_reads_.Reset();
    if (key == kKeyCtrlC) {  // a terminal that sends it as a key
      events.EndRequested(SIGINT);
      return kEnded;
    }
    if (events.EndIfAsked()) return kEnded;
    return key;
  }

  // What the terminal's input becoming ready means while a command runs: the
  // signal as which it asks the run to end, or 0.
  int InputMeaning(short revents) {
    if (!(revents & POLLIN)) return SIGHUP;  // a hang-up or an error, and nothing to read
    // Only what is there is read: reads wait for a key, and another process
    // on the terminal may have taken the one that woke us.
    int there = 0;
    if (::ioctl(STDIN_FILENO, FIONREAD, &there) != 0) return SIGHUP;
    char bytes[64];
    ssize_t n = 0;
    if (there > 0) n = ::read(STDIN_FILENO, bytes, std::min(sizeof bytes, static_cast<std::size_t>(there)));
    if (n < 0 && errno != EINTR) return SIGHUP;
    if (empty_reads_.Ended(n > 0)) return SIGHUP;
    for (ssize_t i = 0; i < n; ++i) {
      if (bytes[i] == kKeyCtrlC) return SIGINT;
    }
    return 0;
  }

  void MenuKey(int key, ScreenEvents& events) {
    const MenuDescription* chosen = nullptr;
    switch (key) {
      case kKeyEscape:
      case KEY_F(10): chosen = menu_.Press(MenuModel::Key::Close); break;
      case KEY_DOWN: chosen = menu_.Press(MenuModel::Key::Down); break;
      case KEY_UP: chosen = menu_.Press(MenuModel::Key::Up); break;
      case KEY_RIGHT: chosen = menu_.Press(MenuModel::Key::Right); break;
      case KEY_LEFT: chosen = menu_.Press(MenuModel::Key::Left); break;
      case '\n':
      case '\r':
      case KEY_ENTER: chosen = menu_.Press(MenuModel::Key::Choose); break;
      default: chosen = menu_.Type(key); break;
    }
    Paint();
    if (chosen) Choose(chosen->id, events);
  }

  // Reports entry `item` of the shown window's menu bar chosen; the program
  // runs meanwhile, and may show or change windows.
  void Choose(int item, ScreenEvents& events) {
    const int window = window_->id;
    events.MenuItemChosen(window, item);
  }

  // Lays the face out anew from the window's description and writes it.
  void Paint() {
    const terminal::Face face = terminal::LayOut(window_ ? &*window_ : nullptr, {menu_.OpenIndex(), menu_.Selected()},
                                                 message_, app_name_, COLS, LINES, colours_);
    writer_.Write(face.grid);
    message_shown_ = face.message_shown;
  }

  std::unique_ptr<TerminalSession> session_;
  std::string app_name_;
  int colours_;
  TerminalWriter writer_;
  bool message_shown_ = false;  // the last paint showed the message box whole
  MenuModel menu_;
  std::optional<WindowDescription> window_;  // the window shown, as last described
  std::optional<std::string> message_;
  bool end_requested_ = false;
  terminal::EmptyReads empty_reads_;
  const bool lends_input_;  // the terminal raises no signals for us
};

}  // namespace

std::unique_ptr<Screen> OpenTerminalScreen(std::string_view app_name, std::string& why) {
  auto session = TerminalSession::Open(app_name, why);
  if (!session) return nullptr;
  return std::make_unique<TerminalScreen>(std::move(session), app_name);
}

}  // namespace platform
