#pragma once
// Text in a terminal's character cells: how many columns UTF-8 text takes in
// the current locale (wcwidth: a wide character two, a combining mark none),
// clipping to a number of columns without ever splitting a character, and
// word wrap, and where a menu text's access key stands. Control characters
// take one column and are drawn as blanks.
// Knows nothing of curses. The text is read with the platform's one UTF-8
// decoder: an ill-formed sequence counts, and is drawn, as the U+FFFD that
// the repair for display makes of it.

#include <string>
#include <string_view>
#include <vector>

namespace platform::terminal {

// One character as drawn: its bytes and the columns it takes.
struct Glyph {
  std::string bytes;
  int columns;
};

std::vector<Glyph> Glyphs(std::string_view text);
int Columns(std::string_view text);

// The longest beginning of `text` that takes at most `columns` columns.
std::string Clip(std::string_view text, int columns);
// `text` where it fits in `columns`; else its beginning and "…", together
// no wider than `columns`.
std::string ClipWithEllipsis(std::string_view text, int columns);

// The column at which the character that starts at byte `at` of
// `plain_text` is drawn (a menu entry's access key, as its description
// places it); -1 where `at` is -1 or past the text.
int AccessKeyColumn(std::string_view plain_text, int at);

// Lines of at most `columns` columns: words are kept whole where they fit on
// a line, a longer word is broken between characters, and a line end in the
// text starts a new line. Nothing of the text is lost.
std::vector<std::string> Wrap(std::string_view text, int columns);

}  // namespace platform::terminal
