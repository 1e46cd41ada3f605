#include "platform/text.h"

#include <charconv>

namespace platform {

std::string ToDecimal(std::int32_t value) {
  char digits[16];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::string(digits, end);
}

std::string Concat(std::string_view left, std::string_view right) {
  std::string joined;
  joined.reserve(left.size() + right.size());
  joined.append(left).append(right);
  return joined;
}

namespace {
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
}  // namespace

std::string Trim(std::string_view text) {
  std::size_t first = 0, last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

int Compare(std::string_view left, std::string_view right) { return left.compare(right); }

namespace {
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
}  // namespace

Utf8Char DecodeUtf8(std::string_view s) {
  // Follows the table of well-formed byte sequences in the Unicode standard:
  // an ill-formed sequence is its maximal valid prefix (at least one byte),
  // and decoding resumes at the first byte that cannot continue it.
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = byte(0);
  if (b0 < 0x80) return {b0, 1, true};
  std::size_t need;
  char32_t point;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    point = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    point = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    point = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return {kReplacementCharacter, 1, false};
  }
  for (std::size_t i = 1; i <= need; ++i) {
    if (i >= s.size()) return {kReplacementCharacter, i, false};
    const unsigned char b = byte(i);
    if (b < lo || b > hi) return {kReplacementCharacter, i, false};
    lo = 0x80, hi = 0xBF;
    point = (point << 6) | (b & 0x3F);
  }
  return {point, need + 1, true};
}

std::string ForDisplay(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    const Utf8Char c = DecodeUtf8(text);
    if (c.valid && c.point != 0) {
      shown.append(text.substr(0, c.length));
    } else {
      shown.append(kReplacement);
    }
    text.remove_prefix(c.length);
  }
  return shown;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace platform
