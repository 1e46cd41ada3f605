// Display columns, clipping, wrap and access-key columns of UTF-8 text for a terminal.

#include "platform/terminal/text_layout.h"

#include <cwchar>

#include "platform/text.h"

namespace platform::terminal {

namespace {

constexpr std::string_view kReplacement = "\uFFFD";

// The bytes a character is drawn as: a control character as a blank, an
// ill-formed sequence as U+FFFD (what the repair for display makes of it),
// any other character as itself.
std::string Drawn(std::string_view text, const Utf8Char& c) {
  if (!c.valid) return std::string(kReplacement);
  if (c.point < 0x20 || c.point == 0x7F) return " ";
  return std::string(text.substr(0, c.length));
}

int Width(char32_t point) {
  if (point < 0x20 || point == 0x7F) return 1;  // drawn as a blank
  const int width = ::wcwidth(static_cast<wchar_t>(point));
  return width < 0 ? 1 : width;
}

}  // namespace

std::vector<Glyph> Glyphs(std::string_view text) {
  std::vector<Glyph> glyphs;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Char c = DecodeUtf8(text.substr(at));
    glyphs.push_back({Drawn(text.substr(at), c), Width(c.point)});
    at += c.length;
  }
  return glyphs;
}

int Columns(std::string_view text) {
  int columns = 0;
  for (const Glyph& g : Glyphs(text)) columns += g.columns;
  return columns;
}

std::string Clip(std::string_view text, int columns) {
  std::string clipped;
  int used = 0;
  for (const Glyph& g : Glyphs(text)) {
    if (used + g.columns > columns) break;
    clipped += g.bytes;
    used += g.columns;
  }
  return clipped;
}

std::string ClipWithEllipsis(std::string_view text, int columns) {
  if (Columns(text) <= columns) return Clip(text, columns);
  if (columns <= 0) return {};
  return Clip(text, columns - 1) + "\u2026";
}

int AccessKeyColumn(std::string_view plain_text, int at) {
  if (at < 0 || static_cast<std::size_t>(at) >= plain_text.size()) return -1;
  return Columns(plain_text.substr(0, static_cast<std::size_t>(at)));
}

std::vector<std::string> Wrap(std::string_view text, int columns) {
  if (columns < 1) columns = 1;
  std::vector<std::string> lines;
  std::string line, word;
  int line_width = 0, word_width = 0;
  auto end_line = [&] {
    lines.push_back(line);
    line.clear();
    line_width = 0;
  };
  auto place_word = [&] {
    if (word.empty()) return;
    if (line_width > 0 && line_width + 1 + word_width > columns) end_line();
    if (word_width > columns) {  // too long for any line: broken between characters
      for (const Glyph& g : Glyphs(word)) {
        if (line_width + g.columns > columns) end_line();
        line += g.bytes;
        line_width += g.columns;
      }
    } else {
      if (line_width > 0) {
        line += ' ';
        ++line_width;
      }
      line += word;
      line_width += word_width;
    }
    word.clear();
    word_width = 0;
  };
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Char c = DecodeUtf8(text.substr(at));
    if (c.valid && c.point == '\n') {
      place_word();
      end_line();
    } else if (c.valid && c.point == ' ') {
      place_word();
    } else {
      word += Drawn(text.substr(at), c);
      word_width += Width(c.point);
    }
    at += c.length;
  }
  place_word();
  if (!line.empty() || lines.empty()) end_line();
  return lines;
}

}  // namespace platform::terminal
