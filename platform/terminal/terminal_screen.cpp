// The terminal screen on ncurses: the window, its menus and message boxes
// drawn in character cells, and the terminal restored on every way out.

#include "platform/terminal/terminal_screen.h"

#include <curses.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/label.h"
#include "platform/menu_item.h"
#include "platform/screen_policy.h"
#include "platform/termination.h"
#include "platform/window.h"

namespace platform {

namespace {

constexpr double kPixelsPerColumn = 7.0;
constexpr double kPixelsPerRow = 16.0;
constexpr int kKeyCtrlC = 3;
constexpr int kKeyEscape = 27;

int Cells(std::int32_t pixels, double per_cell) {
  return static_cast<int>(std::lround(pixels / per_cell));
}

bool curses_active = false;

// While the screen is up, what anything writes to standard error (a failed
// command's complaint, our own diagnostics) goes to a temporary file instead
// of over the drawing; it is written out once the terminal is restored.
int saved_stderr = -1;
std::FILE* held_stderr = nullptr;

void HoldStandardError() {
  held_stderr = std::tmpfile();
  if (!held_stderr) return;
  std::fflush(stderr);
  saved_stderr = ::dup(STDERR_FILENO);
  if (saved_stderr < 0 || ::dup2(::fileno(held_stderr), STDERR_FILENO) < 0) {
    std::fclose(held_stderr);
    held_stderr = nullptr;
  }
}

void ReleaseStandardError() {
  if (!held_stderr) return;
  std::fflush(stderr);
  ::dup2(saved_stderr, STDERR_FILENO);
  ::close(saved_stderr);
  std::rewind(held_stderr);
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, held_stderr)) > 0) std::fwrite(buffer, 1, n, stderr);
  std::fclose(held_stderr);
  held_stderr = nullptr;
}

void RestoreTerminal() {
  if (curses_active) {
    endwin();
    curses_active = false;
    ReleaseStandardError();
  }
}

// The code points of UTF-8 text (already repaired for display).
std::vector<std::string> CodePoints(std::string_view text) {
  std::vector<std::string> points;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    points.emplace_back(text.substr(i, n));
    i += n;
  }
  return points;
}

// "Cmd+Q" as the real screen shows it.
std::string ShortcutText(const std::string& shortcut) { return ShortcutNotation(shortcut, "Ctrl+"); }

// " text ", as a title or menu name stands in its bar.
std::string Padded(std::string_view text) {
  std::string padded = " ";
  padded.append(text).append(" ");
  return padded;
}

// Words wrapped to `width` columns; a line end in the text starts a new line,
// and a word longer than a line is cut.
std::vector<std::string> Wrap(std::string_view text, int width) {
  const auto columns = static_cast<std::size_t>(width);
  std::vector<std::string> lines;
  std::string line, word;
  auto flush = [&] {
    lines.push_back(line);
    line.clear();
  };
  auto place = [&] {
    for (auto points = CodePoints(word); points.size() > columns; points = CodePoints(word)) {
      if (!line.empty()) flush();
      std::string head;
      for (std::size_t i = 0; i < columns; ++i) head += points[i];
      lines.push_back(head);
      word.erase(0, head.size());
    }
    if (word.empty()) return;
    if (!line.empty() && CodePoints(line).size() + 1 + CodePoints(word).size() > columns) flush();
    if (!line.empty()) line += ' ';
    line += word;
    word.clear();
  };
  for (char c : text) {
    if (c == ' ' || c == '\n') {
      place();
      if (c == '\n') flush();
    } else {
      word += c;
    }
  }
  place();
  if (!line.empty() || lines.empty()) flush();
  return lines;
}

class TerminalScreen : public Screen {
 public:
  explicit TerminalScreen(std::string_view app_name) : app_name_(app_name) {
    start_color();
    KeysAsKeys();
    noecho();
    keypad(stdscr, TRUE);
    set_escdelay(50);
    curs_set(0);
    wide_ = COLORS >= 256;
    background_ = wide_ ? 231 : COLOR_WHITE;
  }

  ~TerminalScreen() override { RestoreTerminal(); }

  void SetHighResolution(bool) override {}  // character cells have no resolution to speak of
  void ShowApplicationMenuBar(const MenuBar&) override {}  // shown with the window

  void ShowWindow(const Window& window) override {
    window_ = &window;
    Paint();
  }

  void CloseWindow(const Window& window) override {
    if (window_ == &window) window_ = nullptr;
    Paint();
  }

  void LabelTextChanged(const Label&) override { Paint(); }
  void LabelColorChanged(const Label&) override { Paint(); }

  void ShowMessage(std::string_view text, const Window*) override {
    if (interrupt_status_) return;  // the run is ending; nothing more to answer
    message_ = std::string(text);
    Paint();
    for (;;) {
      int key = NextKey();
      if (key == ERR) continue;
      if (key == KEY_RESIZE) {
        Paint();
      } else if (key == '\n' || key == '\r' || key == KEY_ENTER || key == ' ' || key == kKeyEscape) {
        break;
      } else if (key == -kSignalKey) {
        break;
      }
    }
    message_.reset();
    Paint();
  }

  void RunEventLoop(ScreenEvents& events) override {
    end_requested_ = false;
    if (interrupt_status_) {
      events.Interrupted(interrupt_status_);
      return;
    }
    while (!end_requested_) {
      int key = NextKey();
      if (key == ERR) continue;
      if (key == -kSignalKey) {
        events.Interrupted(interrupt_status_);
      } else if (key == KEY_RESIZE) {
        Paint();
      } else if (open_menu_ >= 0) {
        MenuKey(key, events);
      } else if (key == KEY_F(10)) {
        OpenMenu(0);
      } else if (key == kKeyEscape) {
        int next = getch();
        if (next != ERR) OpenMenuWithAccessKey(next);
      } else if (key > 0 && key < 27) {
        // Ctrl+letter: the real screen's Command shortcut.
        std::string shortcut = "Cmd+";
        shortcut += static_cast<char>('A' + key - 1);
        if (const MenuBar* bar = Bar()) {
          if (Ref<MenuItem> item = bar->FindShortcut(shortcut)) events.MenuItemChosen(*item);
        }
      }
    }
  }

  void EndEventLoop() override { end_requested_ = true; }

 private:
  static constexpr int kSignalKey = 1000;

  // Every key reaches the program (Ctrl+Q, Ctrl+S, Ctrl+V, Ctrl+Z, Ctrl+\\ too:
  // no flow control, no literal-next, no suspend or quit character), except
  // Ctrl+C, which stays the terminal's interrupt: it raises SIGINT at once,
  // also while a command runs and no key is being read.
  static void KeysAsKeys() {
    cbreak();
    termios modes;
    if (::tcgetattr(STDIN_FILENO, &modes) != 0) {
      raw();
      return;
    }
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    modes.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
    modes.c_lflag |= ISIG;
    const cc_t off = static_cast<cc_t>(::fpathconf(STDIN_FILENO, _PC_VDISABLE));
    modes.c_cc[VQUIT] = off;
    modes.c_cc[VSUSP] = off;
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &modes) != 0) {
      raw();
      return;
    }
    def_prog_mode();  // what curses restores after it hands the terminal back and forth
  }

  // The next key, or -kSignalKey once a signal (Ctrl+C among them) asked the run to end.
  int NextKey() {
    timeout(100);
    int key = getch();
    if (key == kKeyCtrlC) ::raise(SIGINT);  // a terminal that sends it as a key: the same request
    if (int signal = TerminationSignal()) {
      interrupt_status_ = 128 + signal;
      return -kSignalKey;
    }
    return key;
  }

  const MenuBar* Bar() const { return window_ ? window_->MenuBar().get() : nullptr; }

  std::vector<MenuItem*> Menus() const {
    const MenuBar* bar = Bar();
    return bar ? VisibleChildren(*bar) : std::vector<MenuItem*>{};
  }

  std::vector<MenuItem*> Entries(const MenuItem& menu) const { return VisibleChildren(menu); }

  void OpenMenu(int index) {
    auto menus = Menus();
    if (menus.empty()) return;
    open_menu_ = (index + static_cast<int>(menus.size())) % static_cast<int>(menus.size());
    selected_ = -1;
    MoveSelection(+1);
    Paint();
  }

  void OpenMenuWithAccessKey(int key) {
    auto menus = Menus();
    for (std::size_t i = 0; i < menus.size(); ++i) {
      if (std::tolower(menus[i]->AccessKey()) == std::tolower(key)) return OpenMenu(static_cast<int>(i));
    }
  }

  void MoveSelection(int step) {
    auto entries = Entries(*Menus()[open_menu_]);
    int n = static_cast<int>(entries.size());
    for (int tries = 0; tries < n; ++tries) {
      selected_ = (selected_ + step + n) % n;
      if (!entries[selected_]->IsSeparator()) return;
    }
  }

  void MenuKey(int key, ScreenEvents& events) {
    if (key == kKeyEscape || key == KEY_F(10)) {
      open_menu_ = -1;
    } else if (key == KEY_DOWN) {
      MoveSelection(+1);
    } else if (key == KEY_UP) {
      MoveSelection(-1);
    } else if (key == KEY_RIGHT) {
      return OpenMenu(open_menu_ + 1);
    } else if (key == KEY_LEFT) {
      return OpenMenu(open_menu_ - 1);
    } else if (key == '\n' || key == '\r' || key == KEY_ENTER) {
      MenuItem* entry = Entries(*Menus()[open_menu_])[selected_];
      if (!entry->IsEnabled()) return;
      open_menu_ = -1;
      Paint();
      events.MenuItemChosen(*entry);
      return;
    }
    Paint();
  }

  // A colour pair for `fg` on the window's white background.
  int Pair(Color fg) {
    int index;
    if (wide_) {
      auto level = [](int v) {
        static const int levels[] = {0, 95, 135, 175, 215, 255};
        int best = 0;
        for (int i = 1; i < 6; ++i) {
          if (std::abs(levels[i] - v) < std::abs(levels[best] - v)) best = i;
        }
        return best;
      };
      index = 16 + 36 * level(fg.Red()) + 6 * level(fg.Green()) + level(fg.Blue());
    } else {
      // The nearest of the eight basic colours, each channel taken as on (>= 0x60) or off.
      int r = fg.Red() >= 0x60, g = fg.Green() >= 0x60, b = fg.Blue() >= 0x60;
      index = r * COLOR_RED + g * COLOR_GREEN + b * COLOR_BLUE;
    }
    auto it = pairs_.find(index);
    if (it != pairs_.end()) return it->second;
    int pair = static_cast<int>(pairs_.size()) + 1;
    init_pair(pair, index, background_);
    pairs_[index] = pair;
    return pair;
  }

  void Fill(int y, int x, int height, int width, int pair) {
    attrset(COLOR_PAIR(pair));
    for (int r = 0; r < height; ++r) mvhline(y + r, x, ' ', width);
  }

  // A light box with a border and its title (if any) centred in the top edge;
  // leaves the ink attribute set.
  void PaintBox(int y, int x, int height, int width, std::string_view title, int ink) {
    Fill(y, x, height, width, ink);
    mvaddch(y, x, ACS_ULCORNER);
    mvhline(y, x + 1, ACS_HLINE, width - 2);
    mvaddch(y, x + width - 1, ACS_URCORNER);
    mvvline(y + 1, x, ACS_VLINE, height - 2);
    mvvline(y + 1, x + width - 1, ACS_VLINE, height - 2);
    mvaddch(y + height - 1, x, ACS_LLCORNER);
    mvhline(y + height - 1, x + 1, ACS_HLINE, width - 2);
    mvaddch(y + height - 1, x + width - 1, ACS_LRCORNER);
    if (title.empty()) return;
    attron(A_BOLD);
    Put(y, x + 1, width - 2, Padded(title), TextAlign::Center);
    attroff(A_BOLD);
  }

  // Text clipped to `width` columns, placed as `align` says.
  void Put(int y, int x, int width, std::string_view text, TextAlign align) {
    auto points = CodePoints(text);
    int shown = std::min<int>(width, static_cast<int>(points.size()));
    int offset = 0;
    switch (align) {
      case TextAlign::Left: offset = 0; break;
      case TextAlign::Center: offset = (width - shown) / 2; break;
      case TextAlign::Right: offset = width - shown; break;
    }
    std::string line;
    for (int i = 0; i < shown; ++i) {
      const std::string& p = points[i];
      line += (p.size() == 1 && static_cast<unsigned char>(p[0]) < 0x20) ? std::string(" ") : p;
    }
    mvaddstr(y, x + offset, line.c_str());
  }

  void Paint() {
    erase();
    bkgdset(' ' | COLOR_PAIR(0));
    if (window_) PaintWindow();
    if (message_) PaintMessage();
    refresh();
  }

  void PaintWindow() {
    const WindowProperties& p = window_->Properties();
    const int width = Cells(p.Width, kPixelsPerColumn), height = Cells(p.Height, kPixelsPerRow);
    const int box_w = width + 2, box_h = height + 4;  // border, title, menu line, rule
    if (COLS < box_w || LINES < box_h) {
      std::string text = "The terminal is too small for the window: make it at least ";
      text.append(std::to_string(box_w)).append(" x ").append(std::to_string(box_h)).append(".");
      attrset(A_NORMAL);
      auto lines = Wrap(text, std::max(1, COLS));
      for (int i = 0; i < static_cast<int>(lines.size()) && i < LINES; ++i) mvaddstr(i, 0, lines[i].c_str());
      return;
    }
    top_ = (LINES - box_h) / 2;
    left_ = (COLS - box_w) / 2;
    const int ink = Pair(Color{0x000000});
    PaintBox(top_, left_, box_h, box_w, p.Title, ink);
    mvaddch(top_ + 2, left_, ACS_LTEE);
    mvhline(top_ + 2, left_ + 1, ACS_HLINE, box_w - 2);
    mvaddch(top_ + 2, left_ + box_w - 1, ACS_RTEE);

    // The menu bar line, access keys underlined.
    int x = left_ + 2;
    auto menus = Menus();
    menu_x_.resize(menus.size());
    for (std::size_t i = 0; i < menus.size(); ++i) {
      menu_x_[i] = x;
      PaintMenuTitle(top_ + 1, x, *menus[i], static_cast<int>(i) == open_menu_, ink);
      x += static_cast<int>(menus[i]->PlainText().size()) + 3;
    }

    const int content_y = top_ + 3, content_x = left_ + 1;
    for (const auto& [name, control] : window_->Controls()) {
      const auto* label = dynamic_cast<const Label*>(control.get());
      if (!label || !label->Properties().Visible) continue;
      const LabelProperties& l = label->Properties();
      const int rows = std::max(1, Cells(l.Height, kPixelsPerRow));
      const int cols = Cells(l.Width, kPixelsPerColumn);
      attrset(COLOR_PAIR(Pair(l.TextColor)));
      std::string text = label->ShownText();
      for (int r = 0; r < rows; ++r) {
        std::size_t end = text.find('\n');
        Put(content_y + Cells(l.Top, kPixelsPerRow) + r, content_x + Cells(l.Left, kPixelsPerColumn), cols,
            text.substr(0, end), l.TextAlign);
        if (end == std::string::npos) break;  // a line end goes on only where the box has room
        text.erase(0, end + 1);
      }
    }
    if (open_menu_ >= 0) PaintMenu(ink);
  }

  void PaintMenuTitle(int y, int x, const MenuItem& menu, bool open, int ink) {
    attrset(COLOR_PAIR(ink) | (open ? A_REVERSE : A_NORMAL));
    std::string plain = menu.PlainText();
    mvaddstr(y, x - 1, Padded(plain).c_str());
    UnderlineAccessKey(y, x, plain, menu.AccessKey());
  }

  // Underlines the access key of `plain`, written at column x of row y.
  void UnderlineAccessKey(int y, int x, const std::string& plain, char key) {
    std::size_t at = plain.find(key);
    if (!key || at == std::string::npos) return;
    attron(A_UNDERLINE);
    mvaddch(y, x + static_cast<int>(at), static_cast<chtype>(plain[at]));
    attroff(A_UNDERLINE);
  }

  void PaintMenu(int ink) {
    const MenuItem& menu = *Menus()[open_menu_];
    auto entries = Entries(menu);
    int text_w = 0, keys_w = 0;
    for (const MenuItem* e : entries) {
      text_w = std::max(text_w, static_cast<int>(e->PlainText().size()));
      if (const auto& k = e->KeyboardShortcut(); k && !k->empty()) {
        keys_w = std::max(keys_w, static_cast<int>(ShortcutText(*k).size()));
      }
    }
    const int inner = text_w + (keys_w ? keys_w + 3 : 0) + 2;
    const int y = top_ + 2, x = std::min(menu_x_[open_menu_] - 1, COLS - inner - 2);
    PaintBox(y, x, static_cast<int>(entries.size()) + 2, inner + 2, "", ink);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const MenuItem& e = *entries[i];
      const int row = y + 1 + static_cast<int>(i);
      attrset(COLOR_PAIR(ink));
      if (e.IsSeparator()) {
        mvaddch(row, x, ACS_LTEE);
        mvhline(row, x + 1, ACS_HLINE, inner);
        mvaddch(row, x + inner + 1, ACS_RTEE);
        continue;
      }
      attr_t look = COLOR_PAIR(ink) | (e.IsEnabled() ? A_NORMAL : A_DIM);
      if (static_cast<int>(i) == selected_) look |= A_REVERSE;
      attrset(look);
      mvhline(row, x + 1, ' ', inner);
      std::string plain = e.PlainText();
      mvaddstr(row, x + 2, plain.c_str());
      UnderlineAccessKey(row, x + 2, plain, e.AccessKey());
      if (const auto& k = e.KeyboardShortcut(); k && !k->empty()) {
        std::string shown = ShortcutText(*k);
        mvaddstr(row, x + inner - static_cast<int>(shown.size()), shown.c_str());
      }
    }
  }

  void PaintMessage() {
    const int width = std::max(10, std::min(44, COLS - 4));
    std::vector<std::string> lines = Wrap(*message_, width);
    const int box_w = width + 4;
    const int box_h = std::min(LINES, static_cast<int>(lines.size()) + 4);
    const int y = std::max(0, (LINES - box_h) / 2), x = std::max(0, (COLS - box_w) / 2);
    PaintBox(y, x, box_h, box_w, app_name_, Pair(Color{0x000000}));
    for (int i = 0; i < box_h - 4; ++i) Put(y + 1 + i, x + 2, width, lines[i], TextAlign::Left);
    attron(A_REVERSE);
    Put(y + box_h - 2, x + 1, box_w - 2, "[ OK ]", TextAlign::Center);
    attroff(A_REVERSE);
  }

  std::string app_name_;
  const Window* window_ = nullptr;
  std::optional<std::string> message_;
  std::map<int, int> pairs_;
  std::vector<int> menu_x_;
  bool wide_ = false;
  int background_ = COLOR_WHITE;
  int top_ = 0, left_ = 0;
  int open_menu_ = -1, selected_ = -1;
  bool end_requested_ = false;
  int interrupt_status_ = 0;
};

}  // namespace

std::unique_ptr<Screen> OpenTerminalScreen(std::string_view app_name, std::string& why) {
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
  SCREEN* terminal = newterm(nullptr, stdout, stdin);
  if (!terminal) {
    why = "the terminal type is unknown";
    return nullptr;
  }
  curses_active = true;
  HoldStandardError();
  static bool restore_at_exit = [] { return std::atexit(RestoreTerminal) == 0; }();
  (void)restore_at_exit;
  return std::make_unique<TerminalScreen>(app_name);
}

}  // namespace platform
