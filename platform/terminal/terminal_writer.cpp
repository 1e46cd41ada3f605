// Writing the face's cells with curses. Everything is drawn on stdscr: the
// face already has each box where it stands, over what is beneath it, so no
// curses window is needed for one.

#include "platform/terminal/terminal_writer.h"

#include <curses.h>

namespace platform::terminal {

namespace {

chtype LineCharacter(Line line) {
  switch (line) {
    case Line::None: return ' ';
    case Line::Horizontal: return ACS_HLINE;
    case Line::Vertical: return ACS_VLINE;
    case Line::TopLeft: return ACS_ULCORNER;
    case Line::TopRight: return ACS_URCORNER;
    case Line::BottomLeft: return ACS_LLCORNER;
    case Line::BottomRight: return ACS_LRCORNER;
    case Line::LeftTee: return ACS_LTEE;
    case Line::RightTee: return ACS_RTEE;
  }
  return ' ';
}

attr_t Attributes(unsigned attributes, bool dims) {
  attr_t a = A_NORMAL;
  if (attributes & kBold) a |= A_BOLD;
  if (attributes & kUnderline) a |= A_UNDERLINE;
  if (attributes & kReverse) a |= A_REVERSE;
  if (attributes & kDim) a |= dims ? A_DIM : A_UNDERLINE;
  return a;
}

}  // namespace

// Where the terminal has no dim (vt100, vt220, rxvt, ansi), curses would
// leave disabled entries looking like enabled ones. Its menu library draws
// entries that cannot be chosen underlined by default (set_menu_grey,
// menu_attributes(3X), on macOS's ncurses 5.7 as on Linux), and so do we.
TerminalWriter::TerminalWriter(int colours)
    : colours_(colours), dims_((termattrs() & A_DIM) != 0) {}

int TerminalWriter::PairOf(int colour) {
  if (colour < 0 || colour > 255) return 0;
  if (!pair_of_[colour]) {
    pair_of_[colour] = ++pairs_;
    init_pair(static_cast<short>(pairs_), static_cast<short>(colour),
              static_cast<short>(colours_ >= 256 ? kCubeWhite : kWhite));
  }
  return pair_of_[colour];
}

void TerminalWriter::Write(const Grid& grid) {
  erase();
  const Cell blank;
  for (int y = 0; y < grid.rows && y < LINES; ++y) {
    for (int x = 0; x < grid.columns && x < COLS; ++x) {
      const Cell& cell = grid.At(y, x);
      if (cell == blank || (cell.text.empty() && cell.line == Line::None)) continue;  // erased, or a wide character's second column
      // The cell's look is the screen's current one: curses adds that to
      // every character it draws, a border piece too.
      attrset(Attributes(cell.attributes, dims_) | static_cast<attr_t>(COLOR_PAIR(PairOf(cell.colour))));
      if (cell.line != Line::None) {
        mvaddch(y, x, LineCharacter(cell.line));
      } else {
        mvaddstr(y, x, cell.text.c_str());
      }
    }
  }
  attrset(A_NORMAL);
  wnoutrefresh(stdscr);
  doupdate();
}

}  // namespace platform::terminal
