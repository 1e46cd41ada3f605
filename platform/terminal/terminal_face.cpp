// The terminal's face laid out in cells: the window box, its menu bar and
// labels, an open menu, a message box and the too-small notice.

#include "platform/terminal/terminal_face.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/label_span.h"
#include "platform/terminal/text_layout.h"
#include "platform/window_description.h"

namespace platform::terminal {

namespace {

constexpr int kMessageColumns = 44;
constexpr std::string_view kOk = "[ OK ]";

// Layout pixels to cells, to the nearest cell.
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
int Basic(Color c) { return (c.Red() >= 0x60) * kRed + (c.Green() >= 0x60) * kGreen + (c.Blue() >= 0x60) * kBlue; }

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

// How text of a colour looks: a colour where the terminal has colours, else
// attributes that keep green and red apart.
struct Look {
  int colour = kTerminalColours;
  unsigned attributes = kPlain;
  Look With(unsigned more) const { return {colour, attributes | more}; }
};

Look LookOf(Color colour, int colours) {
  if (colours < 8) {
    switch (Basic(colour)) {
      case kBlack: return {kTerminalColours, kPlain};  // black stays plain
      case kGreen: return {kTerminalColours, kBold};   // green and red told apart without colour
      case kRed: return {kTerminalColours, kUnderline};
      default: return {kTerminalColours, kBold | kUnderline};
    }
  }
  return {colours >= 256 ? Cube(colour) : Basic(colour), kPlain};
}

// A box of the face: a rectangle of the grid that text is written into as a
// terminal writes it, from a position onwards, going on at the start of the
// next line past the box's right edge and stopping at its end. Whatever
// falls outside the grid is cut.
class Box {
 public:
  Box(Grid& grid, int top, int left, int height, int width)
      : grid_(grid), top_(top), left_(left), height_(height), width_(width) {}

  int Width() const { return width_; }
  int Height() const { return height_; }

  void Fill(Look look) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) Set(y, x, Cell{" ", Line::None, look.colour, look.attributes});
    }
  }
  // The border, and the title in bold centred in its top edge.
  void Frame(Look look, std::string_view title) {
    Fill(look);
    for (int x = 1; x + 1 < width_; ++x) {
      PutLine(0, x, Line::Horizontal, look);
      PutLine(height_ - 1, x, Line::Horizontal, look);
    }
    for (int y = 1; y + 1 < height_; ++y) {
      PutLine(y, 0, Line::Vertical, look);
      PutLine(y, width_ - 1, Line::Vertical, look);
    }
    PutLine(0, 0, Line::TopLeft, look);
    PutLine(0, width_ - 1, Line::TopRight, look);
    PutLine(height_ - 1, 0, Line::BottomLeft, look);
    PutLine(height_ - 1, width_ - 1, Line::BottomRight, look);
    if (title.empty()) return;
    const int inner = width_ - 2;
    const std::string shown = Clip(Padded(title), inner);
    Put(0, 1 + Offset(Columns(shown), inner, TextAlign::Center), shown, look.With(kBold));
  }
  // A rule across the box at `y`, joined to its border.
  void Rule(int y, Look look) {
    PutLine(y, 0, Line::LeftTee, look);
    for (int x = 1; x + 1 < width_; ++x) PutLine(y, x, Line::Horizontal, look);
    PutLine(y, width_ - 1, Line::RightTee, look);
  }
  void PutLine(int y, int x, Line line, Look look) { Set(y, x, Cell{" ", line, look.colour, look.attributes}); }
  void Blank(int y, int x, int count, Look look) {
    for (int i = 0; i < count && x + i < width_; ++i) Set(y, x + i, Cell{" ", Line::None, look.colour, look.attributes});
  }
  // Writes `text` from y, x on.
  void Put(int y, int x, std::string_view text, Look look) {
    if (y < 0 || y >= height_ || x < 0 || x >= width_) return;
    for (const Glyph& g : Glyphs(text)) {
      if (g.columns > width_) return;  // fits on no line
      if (g.columns == 0) {  // a combining mark: on the character before it
        if (x > 0) Append(y, x - 1, g.bytes);
        continue;
      }
      if (x + g.columns > width_) {  // no room left on this line: blanks, then the next line
        Blank(y, x, width_ - x, look);
        x = 0;
        if (++y >= height_) return;
      }
      Set(y, x, Cell{g.bytes, Line::None, look.colour, look.attributes});
      for (int i = 1; i < g.columns; ++i) Set(y, x + i, Cell{"", Line::None, look.colour, look.attributes});
      x += g.columns;
      if (x >= width_) {
        x = 0;
        if (++y >= height_) return;
      }
    }
  }
  // Underlines the character at y, x (an access key), keeping its colour.
  void Underline(int y, int x, Look look) {
    if (Cell* cell = CellAt(y, x)) cell->attributes = look.attributes | kUnderline;
  }

 private:
  Cell* CellAt(int y, int x) {
    const int row = top_ + y, column = left_ + x;
    if (y < 0 || x < 0 || y >= height_ || x >= width_) return nullptr;
    if (row < 0 || column < 0 || row >= grid_.rows || column >= grid_.columns) return nullptr;
    return &grid_.At(row, column);
  }
  void Set(int y, int x, Cell cell) {
    if (Cell* at = CellAt(y, x)) *at = std::move(cell);
  }
  void Append(int y, int x, const std::string& bytes) {
    if (Cell* at = CellAt(y, x)) at->text += bytes;
  }

  Grid& grid_;
  int top_, left_, height_, width_;
};

void LayOutNotice(Grid& grid, const std::string& text) {
  Box notice(grid, 0, 0, grid.rows, grid.columns);
  notice.Fill({});
  const auto lines = Wrap(text, grid.columns);
  for (int i = 0; i < static_cast<int>(lines.size()) && i < grid.rows; ++i) notice.Put(i, 0, lines[i], {});
}

void LayOutMenu(Grid& grid, const MenuDescription& open, MenuState menu, int y, int x, int colours) {
  const auto entries = open.VisibleChildren();
  int text_w = 0, keys_w = 0;
  for (const MenuDescription* e : entries) {
    text_w = std::max(text_w, Columns(e->plain_text));
    keys_w = std::max(keys_w, Columns(e->shown_shortcut));
  }
  const int inner = text_w + (keys_w ? keys_w + 3 : 0) + 2;
  x = std::max(0, std::min(x, grid.columns - inner - 2));
  Box box(grid, y, x, static_cast<int>(entries.size()) + 2, inner + 2);
  const Look ink = LookOf(Color{0x000000}, colours);
  box.Frame(ink, "");
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    const MenuDescription& e = *entries[i];
    if (e.separator) {
      box.Rule(1 + i, ink);
      continue;
    }
    const Look look = ink.With((e.enabled ? kPlain : kDim) | (i == menu.selected ? kReverse : kPlain));
    box.Blank(1 + i, 1, inner, look);
    box.Put(1 + i, 2, e.plain_text, look);
    if (const int at = AccessKeyColumn(e.plain_text, e.access_key_at); at >= 0) box.Underline(1 + i, 2 + at, look);
    if (!e.shown_shortcut.empty()) box.Put(1 + i, inner - Columns(e.shown_shortcut), e.shown_shortcut, look);
  }
}

void LayOutWindow(Grid& grid, const WindowDescription& window, MenuState menu, int colours) {
  const int width = Cells(window.width, kPixelsPerColumn);
  const auto [box_w, box_h] = WindowBoxSize(window);
  const int top = (grid.rows - box_h) / 2, left = (grid.columns - box_w) / 2;
  Box frame(grid, top, left, box_h, box_w);
  const Look ink = LookOf(Color{0x000000}, colours);
  frame.Frame(ink, window.title);
  frame.Rule(2, ink);

  // The menu bar line, access keys underlined, the open menu reversed.
  std::vector<const MenuDescription*> menus;
  if (window.menu_bar) menus = window.menu_bar->VisibleChildren();
  int x = 2, open_x = 1;
  for (int i = 0; i < static_cast<int>(menus.size()); ++i) {
    const Look look = ink.With(i == menu.open ? kReverse : kPlain);
    frame.Put(1, x - 1, Padded(menus[i]->plain_text), look);
    if (const int at = AccessKeyColumn(menus[i]->plain_text, menus[i]->access_key_at); at >= 0) {
      frame.Underline(1, x + at, look);
    }
    if (i == menu.open) open_x = x - 1;
    x += Columns(menus[i]->plain_text) + 3;
  }

  // The labels inside the content area: each in its box, a single line drawn
  // wider where its text needs it and the boxes beside it leave room.
  for (const LabelDescription& l : window.labels) {
    if (!l.visible) continue;
    const int row = 3 + Cells(l.top, kPixelsPerRow), rows = std::max(1, Cells(l.height, kPixelsPerRow));
    const Span box{Cells(l.left, kPixelsPerColumn), Cells(l.left + l.width, kPixelsPerColumn)};
    const Look look = LookOf(l.color, colours);
    if (l.multi_line) {
      const auto lines = Wrap(l.text, box.Width());
      for (int r = 0; r < rows && r < static_cast<int>(lines.size()); ++r) {
        frame.Put(row + r, 1 + box.left + Offset(Columns(lines[r]), box.Width(), l.align), lines[r], look);
      }
      continue;
    }
    const Span room{Cells(l.room.left, kPixelsPerColumn), std::min(width, Cells(l.room.right, kPixelsPerColumn))};
    // A box may stick out of the window: what it draws stops at the border,
    // as a native window cuts a control at its edge.
    const Span drawn = LabelSpan(box, Columns(l.text), l.align, room);
    const Span span{std::max(0, drawn.left), std::min(width, drawn.right)};
    const std::string shown = ClipWithEllipsis(l.text, span.Width());
    frame.Put(row, 1 + span.left + Offset(Columns(shown), span.Width(), l.align), shown, look);
  }
  if (menu.open >= 0 && menu.open < static_cast<int>(menus.size())) {
    LayOutMenu(grid, *menus[menu.open], menu, top + 2, left + open_x, colours);
  }
}

void LayOutMessage(Grid& grid, const std::string& text, std::string_view app_name, int box_w, int box_h,
                   int colours) {
  Box box(grid, (grid.rows - box_h) / 2, (grid.columns - box_w) / 2, box_h, box_w);
  const Look ink = LookOf(Color{0x000000}, colours);
  box.Frame(ink, app_name);
  const auto lines = Wrap(text, box_w - 4);
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) box.Put(1 + i, 2, lines[i], ink);
  box.Put(box_h - 2, 1 + Offset(static_cast<int>(kOk.size()), box_w - 2, TextAlign::Center), kOk, ink.With(kReverse));
}

}  // namespace

BoxSize WindowBoxSize(const WindowDescription& window) {
  // The content area in cells, within the border, under the title, the menu line and the rule.
  return {Cells(window.width, kPixelsPerColumn) + 2, Cells(window.height, kPixelsPerRow) + 4};
}

Grid::Grid(int columns_, int rows_)
    : columns(std::max(0, columns_)), rows(std::max(0, rows_)),
      cells(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows)) {}

std::string Grid::RowText(int row) const {
  std::string text;
  for (int x = 0; x < columns; ++x) {
    const Cell& cell = At(row, x);
    switch (cell.line) {
      case Line::None: text += cell.text; break;
      case Line::Horizontal: text += "\u2500"; break;
      case Line::Vertical: text += "\u2502"; break;
      case Line::TopLeft: text += "\u250C"; break;
      case Line::TopRight: text += "\u2510"; break;
      case Line::BottomLeft: text += "\u2514"; break;
      case Line::BottomRight: text += "\u2518"; break;
      case Line::LeftTee: text += "\u251C"; break;
      case Line::RightTee: text += "\u2524"; break;
    }
  }
  return text;
}

Face LayOut(const WindowDescription* window, MenuState menu, const std::optional<std::string>& message,
            std::string_view app_name, int columns, int rows, int colours) {
  Face face{Grid(columns, rows), false};
  Grid& grid = face.grid;

  int message_w = 0, message_h = 0;
  if (message) {
    const int width = std::min(kMessageColumns, grid.columns - 4);
    const auto lines = Wrap(*message, std::max(1, width));
    message_w = std::max({width, Columns(Padded(app_name)), static_cast<int>(kOk.size())}) + 4;
    message_h = static_cast<int>(lines.size()) + 4;
  }
  const bool message_fits = message && message_w <= grid.columns && message_h <= grid.rows;

  if (window) {
    const auto [box_w, box_h] = WindowBoxSize(*window);
    if (grid.columns >= box_w && grid.rows >= box_h) {
      LayOutWindow(grid, *window, menu, colours);
    } else {
      LayOutNotice(grid, TooSmall("for the window", box_w, box_h));
    }
  }
  if (message && message_fits) {
    LayOutMessage(grid, *message, app_name, message_w, message_h, colours);
    face.message_shown = true;
  } else if (message) {  // never cut: the notice says it waits
    LayOutNotice(grid, TooSmall("to show a message", message_w, message_h) + " A message is waiting to be read.");
  }
  return face;
}

}  // namespace platform::terminal
