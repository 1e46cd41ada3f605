#pragma once
// Puts a laid-out face (terminal_face.h) on the terminal with curses, on its
// one screen (stdscr), and keeps the colour pairs the cells' colours need.
// An attribute the terminal cannot show is drawn as the one curses' own menus
// use in its place: dim (a disabled menu entry) as underlined.

#include "platform/terminal/terminal_face.h"

namespace platform::terminal {

class TerminalWriter {
 public:
  // For a terminal with `colours` colours (fewer than 8: none), once curses
  // has started on it.
  explicit TerminalWriter(int colours);

  // Replaces what the terminal shows with `grid`.
  void Write(const Grid& grid);

 private:
  // The colour pair of text in `colour` on the background of this terminal's depth.
  int PairOf(int colour);

  int colours_;
  bool dims_;  // the terminal can dim (else kDim is drawn underlined)
  int pairs_ = 0;
  int pair_of_[256] = {};
};

}  // namespace platform::terminal
