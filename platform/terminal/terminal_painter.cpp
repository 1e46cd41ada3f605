// Drawing the window, the menus, a message box and the too-small notice.

#include "platform/terminal/terminal_painter.h"

#include <curses.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/label.h"
#include "platform/menu_item.h"
#include "platform/screen_policy.h"
#include "platform/terminal/menu_model.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/text_layout.h"
#include "platform/window.h"

namespace platform::terminal {

namespace {

constexpr double kPixelsPerColumn = 7.0;
constexpr double kPixelsPerRow = 16.0;
constexpr int kMessageColumns = 44;
constexpr std::string_view kOk = "[ OK ]";

int Cells(std::int32_t pixels, double per_cell) { return static_cast<int>(std::lround(pixels / per_cell)); }

// "The terminal is too small for the window: make it at least 32 x 19."
std::string TooSmall(std::string_view what, int columns, int rows) {
  std::string text = "The terminal is too small ";
  text.append(what).append(": make it at least ").append(std::to_string(columns)).append(" x ");
  text.append(std::to_string(rows)).append(".");
  return text;
}

std::string Padded(std::string_view text) {
  std::string padded = " ";
  padded.append(text).append(" ");
  return padded;
}

// Where the text stands in `width` columns.
int Offset(int text_columns, int width, TextAlign align) {
  switch (align) {
    case TextAlign::Left: return 0;
    case TextAlign::Center: return std::max(0, (width - text_columns) / 2);
    case TextAlign::Right: return std::max(0, width - text_columns);
  }
  return 0;
}

// The nearest of the eight basic colours: each channel on from 0x60.
int Basic(Color c) { return (c.Red() >= 0x60) * COLOR_RED + (c.Green() >= 0x60) * COLOR_GREEN + (c.Blue() >= 0x60) * COLOR_BLUE; }

// The nearest colour of the 256-colour cube.
int Cube(Color c) {
  auto level = [](int v) {
    static const int levels[] = {0, 95, 135, 175, 215, 255};
    int best = 0;
    for (int i = 1; i < 6; ++i) {
      if (std::abs(levels[i] - v) < std::abs(levels[best] - v)) best = i;
    }
    return best;
  };
  return 16 + 36 * level(c.Red()) + 6 * level(c.Green()) + level(c.Blue());
}

// Underlines the character at y, x (an access key), keeping its colours.
void Underline(WINDOW* w, int y, int x, int look) {
  mvwchgat(w, y, x, 1, static_cast<attr_t>(look & ~A_COLOR) | A_UNDERLINE, static_cast<short>(PAIR_NUMBER(look)),
           nullptr);
}

}  // namespace

// A curses window for one box, deleted when the painting is done.
struct TerminalPainter::Box {
  WINDOW* window;
  Box(int height, int width, int y, int x) : window(newwin(height, width, y, x)) {}
  Box(const Box&) = delete;
  Box& operator=(const Box&) = delete;
  ~Box() {
    if (window) delwin(window);
  }
  // The border, and the title in bold centred in its top edge.
  void Frame(chtype look, std::string_view title) const {
    wbkgdset(window, ' ' | look);
    werase(window);
    wattrset(window, look);
    box(window, 0, 0);
    if (title.empty()) return;
    const int width = getmaxx(window) - 2;
    const std::string shown = Clip(Padded(title), width);
    wattron(window, A_BOLD);
    mvwaddstr(window, 0, 1 + Offset(Columns(shown), width, TextAlign::Center), shown.c_str());
    wattroff(window, A_BOLD);
  }
  void Show() const { wnoutrefresh(window); }
};

TerminalPainter::TerminalPainter(std::string_view app_name, int colours) : app_name_(app_name), colours_(colours) {}

int TerminalPainter::Look(Color colour) {
  if (colours_ < 8) {
    switch (Basic(colour)) {
      case 0: return A_NORMAL;              // black stays plain
      case COLOR_GREEN: return A_BOLD;      // green and red told apart without colour
      case COLOR_RED: return A_UNDERLINE;
      default: return A_BOLD | A_UNDERLINE;
    }
  }
  const bool cube = colours_ >= 256;
  const int index = cube ? Cube(colour) : Basic(colour);
  if (!pair_of_[index]) {
    pair_of_[index] = ++pairs_;
    init_pair(static_cast<short>(pairs_), static_cast<short>(index), static_cast<short>(cube ? 231 : COLOR_WHITE));
  }
  return static_cast<int>(COLOR_PAIR(pair_of_[index]));
}

void TerminalPainter::Paint(const Window* window, const MenuModel& menu, const std::optional<std::string>& message) {
  erase();
  wnoutrefresh(stdscr);
  message_shown_ = false;

  int message_w = 0, message_h = 0;
  if (message) {
    const int width = std::min(kMessageColumns, COLS - 4);
    const auto lines = Wrap(*message, std::max(1, width));
    message_w = std::max({width, Columns(Padded(app_name_)), static_cast<int>(kOk.size())}) + 4;
    message_h = static_cast<int>(lines.size()) + 4;
  }
  const bool message_fits = message && message_w <= COLS && message_h <= LINES;

  if (window) {
    const WindowProperties& p = window->Properties();
    const int box_w = Cells(p.Width, kPixelsPerColumn) + 2, box_h = Cells(p.Height, kPixelsPerRow) + 4;
    if (COLS >= box_w && LINES >= box_h) {
      PaintWindow(*window, menu);
    } else {
      PaintNotice(TooSmall("for the window", box_w, box_h));
    }
  }
  if (message && message_fits) {
    PaintMessage(*message, message_w, message_h);
  } else if (message) {  // never cut: the notice says it waits
    PaintNotice(TooSmall("to show a message", message_w, message_h) + " A message is waiting to be read.");
  }
  doupdate();
}

void TerminalPainter::PaintNotice(const std::string& text) {
  Box notice(LINES, COLS, 0, 0);
  if (!notice.window) return;
  werase(notice.window);
  const auto lines = Wrap(text, COLS);
  for (int i = 0; i < static_cast<int>(lines.size()) && i < LINES; ++i) mvwaddstr(notice.window, i, 0, lines[i].c_str());
  notice.Show();
}

void TerminalPainter::PaintWindow(const Window& window, const MenuModel& menu) {
  const WindowProperties& p = window.Properties();
  const int width = Cells(p.Width, kPixelsPerColumn), height = Cells(p.Height, kPixelsPerRow);
  const int box_w = width + 2, box_h = height + 4;  // border, title, menu line, rule
  const int top = (LINES - box_h) / 2, left = (COLS - box_w) / 2;
  Box frame(box_h, box_w, top, left);
  if (!frame.window) return;
  const int ink = Look(Color{0x000000});
  frame.Frame(static_cast<chtype>(ink), p.Title);
  WINDOW* w = frame.window;
  mvwaddch(w, 2, 0, ACS_LTEE);
  mvwhline(w, 2, 1, ACS_HLINE, box_w - 2);
  mvwaddch(w, 2, box_w - 1, ACS_RTEE);

  // The menu bar line, access keys underlined, the open menu reversed.
  int x = 2, open_x = 1;
  const auto menus = menu.Menus();
  for (int i = 0; i < static_cast<int>(menus.size()); ++i) {
    const std::string plain = menus[i]->PlainText();
    wattrset(w, ink | (i == menu.OpenIndex() ? A_REVERSE : A_NORMAL));
    mvwaddstr(w, 1, x - 1, Padded(plain).c_str());
    if (const int at = AccessKeyColumn(menus[i]->Text()); at >= 0) {
      Underline(w, 1, x + at, ink | (i == menu.OpenIndex() ? A_REVERSE : A_NORMAL));
    }
    if (i == menu.OpenIndex()) open_x = x - 1;
    x += Columns(plain) + 3;
  }

  // The labels inside the content area: each in its box, a single line drawn
  // wider where its text needs it and the boxes beside it leave room.
  for (const auto& [name, control] : window.Controls()) {
    const auto* label = dynamic_cast<const Label*>(control.get());
    if (!label || !label->Properties().Visible) continue;
    const LabelProperties& l = label->Properties();
    const int row = 3 + Cells(l.Top, kPixelsPerRow), rows = std::max(1, Cells(l.Height, kPixelsPerRow));
    const Span box{Cells(l.Left, kPixelsPerColumn), Cells(l.Left + l.Width, kPixelsPerColumn)};
    wattrset(w, Look(l.TextColor));
    const std::string text = label->ShownText();
    if (l.MultiLine) {
      const auto lines = Wrap(text, box.Width());
      for (int r = 0; r < rows && r < static_cast<int>(lines.size()); ++r) {
        mvwaddstr(w, row + r, 1 + box.left + Offset(Columns(lines[r]), box.Width(), l.TextAlign), lines[r].c_str());
      }
      continue;
    }
    const Span logical = LabelRoom(window, *label);
    const Span room{Cells(logical.left, kPixelsPerColumn), std::min(width, Cells(logical.right, kPixelsPerColumn))};
    const Span span = LabelSpan(box, Columns(text), l.TextAlign, room);
    const std::string shown = ClipWithEllipsis(text, span.Width());
    mvwaddstr(w, row, 1 + span.left + Offset(Columns(shown), span.Width(), l.TextAlign), shown.c_str());
  }
  frame.Show();
  if (menu.IsOpen()) PaintMenu(menu, top + 2, left + open_x);
}

void TerminalPainter::PaintMenu(const MenuModel& menu, int y, int x) {
  const auto entries = menu.Entries();
  int text_w = 0, keys_w = 0;
  for (const MenuItem* e : entries) {
    text_w = std::max(text_w, Columns(e->PlainText()));
    if (const auto& k = e->KeyboardShortcut(); k) {
      if (const auto shown = ShownShortcut(*k)) keys_w = std::max(keys_w, Columns(*shown));
    }
  }
  const int inner = text_w + (keys_w ? keys_w + 3 : 0) + 2;
  x = std::max(0, std::min(x, COLS - inner - 2));
  Box box(static_cast<int>(entries.size()) + 2, inner + 2, y, x);
  if (!box.window) return;
  const int ink = Look(Color{0x000000});
  box.Frame(static_cast<chtype>(ink), "");
  WINDOW* w = box.window;
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    const MenuItem& e = *entries[i];
    if (e.IsSeparator()) {
      wattrset(w, ink);
      mvwaddch(w, 1 + i, 0, ACS_LTEE);
      mvwhline(w, 1 + i, 1, ACS_HLINE, inner);
      mvwaddch(w, 1 + i, inner + 1, ACS_RTEE);
      continue;
    }
    const int look = ink | (e.IsEnabled() ? A_NORMAL : A_DIM) | (i == menu.Selected() ? A_REVERSE : A_NORMAL);
    wattrset(w, look);
    mvwhline(w, 1 + i, 1, ' ', inner);
    const std::string plain = e.PlainText();
    mvwaddstr(w, 1 + i, 2, plain.c_str());
    if (const int at = AccessKeyColumn(e.Text()); at >= 0) Underline(w, 1 + i, 2 + at, look);
    if (const auto& k = e.KeyboardShortcut(); k) {
      if (const auto shown = ShownShortcut(*k)) mvwaddstr(w, 1 + i, inner - Columns(*shown), shown->c_str());
    }
  }
  box.Show();
}

void TerminalPainter::PaintMessage(const std::string& text, int box_w, int box_h) {
  Box box(box_h, box_w, (LINES - box_h) / 2, (COLS - box_w) / 2);
  if (!box.window) return;
  const int ink = Look(Color{0x000000});
  box.Frame(static_cast<chtype>(ink), app_name_);
  const auto lines = Wrap(text, box_w - 4);
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) mvwaddstr(box.window, 1 + i, 2, lines[i].c_str());
  wattron(box.window, A_REVERSE);
  mvwaddstr(box.window, box_h - 2, 1 + Offset(static_cast<int>(kOk.size()), box_w - 2, TextAlign::Center),
            std::string(kOk).c_str());
  wattroff(box.window, A_REVERSE);
  box.Show();
  message_shown_ = true;
}

}  // namespace platform::terminal
