// Display columns, clipping, wrap and access-key columns of UTF-8 text for a terminal.

#include "platform/terminal/text_layout.h"

#include <cwchar>

namespace platform::terminal {

namespace {

// The code point of the valid UTF-8 sequence at `text[at]`, and its length.
char32_t Decode(std::string_view text, std::size_t at, std::size_t& length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (at + length > text.size()) {
    length = 1;
    return 0xFFFD;
  }
  char32_t point = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
  for (std::size_t i = 1; i < length; ++i) point = (point << 6) | (byte(i) & 0x3F);
  return point;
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
    std::size_t length;
    const char32_t point = Decode(text, at, length);
    const bool control = point < 0x20 || point == 0x7F;
    glyphs.push_back({control ? std::string(" ") : std::string(text.substr(at, length)), Width(point)});
    at += length;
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

int AccessKeyColumn(std::string_view marked) {
  std::string before;
  for (std::size_t i = 0; i + 1 < marked.size(); ++i) {
    if (marked[i] != '&') {
      before += marked[i];
      continue;
    }
    if (marked[i + 1] != '&') return Columns(before);
    before += '&';
    ++i;
  }
  return -1;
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
    std::size_t length;
    const char32_t point = Decode(text, at, length);
    if (point == '\n') {
      place_word();
      end_line();
    } else if (point == ' ') {
      place_word();
    } else {
      const std::string bytes = point < 0x20 || point == 0x7F ? " " : std::string(text.substr(at, length));
      word += bytes;
      word_width += Width(point);
    }
    at += length;
  }
  place_word();
  if (!line.empty() || lines.empty()) end_line();
  return lines;
}

}  // namespace platform::terminal
