#pragma once
// The terminal face as a pure layout: from what a window shows (its
// description), the menu's state, a waiting message, the terminal's size and
// its colour depth to a grid of character cells, each with its text, colour
// and attributes. The window is a box in the middle of the terminal, its
// title in the top edge, its menu bar and a rule under it, its labels at
// their layout positions in cells (kPixelsPerColumn, kPixelsPerRow); an open
// menu drops below its name, a message box stands in the middle. Where the
// terminal is too small for something, a notice says so instead of a cut
// drawing. Colours as near as the terminal has them, on white; where it has
// none, green text is bold, red text underlined, and black stays plain.
// Knows nothing of curses: terminal_writer.h puts the grid on the terminal.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/color.h"

namespace platform {
struct WindowDescription;
}

namespace platform::terminal {

// Layout pixels per character cell, across and down. The layouts are made
// for a font whose 52-letter sample is 422 x 17 pixels (layout_scale.h):
// about 8 pixels a letter. Across, 7 pixels make a column, a little less
// than a letter, so a text that fits its box in pixels, at about one column a
// letter, fits the columns the box gets. Down, 16 pixels make a row, a little
// less than the font's 17-pixel line, so a box gets at least as many rows as
// it holds lines. A cell is about twice as high as wide, as these are.
inline constexpr double kPixelsPerColumn = 7.0;
inline constexpr double kPixelsPerRow = 16.0;

// A piece of a box's border, drawn with the terminal's line characters.
enum class Line : std::uint8_t { None, Horizontal, Vertical, TopLeft, TopRight, BottomLeft, BottomRight, LeftTee, RightTee };

// Attributes of a cell, as bits.
enum Attribute : unsigned {
  kPlain = 0,
  kBold = 1u << 0,
  kUnderline = 1u << 1,
  kReverse = 1u << 2,
  kDim = 1u << 3,
};

// The colour numbers of the eight basic colours, as terminals number them.
inline constexpr int kBlack = 0, kRed = 1, kGreen = 2, kBlue = 4, kWhite = 7;
// The background of text in colour: kWhite among eight colours, the white of
// the 256-colour cube (kCubeWhite) among 256.
inline constexpr int kCubeWhite = 231;
// A cell's colour where it keeps the terminal's own colours.
inline constexpr int kTerminalColours = -1;

struct Cell {
  // The bytes of the character drawn here; empty in the second column of a
  // wide character. A blank is " ".
  std::string text = " ";
  Line line = Line::None;  // a border piece instead of text
  // The colour of the text (0 to 255, on the background the colour depth
  // gives), or kTerminalColours.
  int colour = kTerminalColours;
  unsigned attributes = kPlain;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Character cells, `rows` lines of `columns`.
struct Grid {
  int columns = 0;
  int rows = 0;
  std::vector<Cell> cells;  // row by row

  Grid(int columns, int rows);
  Cell& At(int row, int column) { return cells[static_cast<std::size_t>(row * columns + column)]; }
  const Cell& At(int row, int column) const { return cells[static_cast<std::size_t>(row * columns + column)]; }
  // The text of row `row`, border pieces as the box-drawing characters.
  std::string RowText(int row) const;
};

// The menu bar's state: the open menu and its selected entry (indexes among
// the visible menus and the open menu's visible entries), -1 for none.
struct MenuState {
  int open = -1;
  int selected = -1;
};

// A box's size in cells, across and down.
struct BoxSize {
  int columns = 0;
  int rows = 0;
};

// The window's box: its content area in cells, with the border around it and
// the title, the menu line and the rule above it.
BoxSize WindowBoxSize(const WindowDescription& window);

struct Face {
  Grid grid;
  bool message_shown = false;  // the message box is on the terminal whole (else a notice says it waits)
};

// The terminal's face: `window` (none: no window), the menu's state, the
// message box's text where one is up (titled `app_name`), on a terminal of
// `columns` x `rows` cells with `colours` colours (fewer than 8: none).
Face LayOut(const WindowDescription* window, MenuState menu, const std::optional<std::string>& message,
            std::string_view app_name, int columns, int rows, int colours);

}  // namespace platform::terminal
