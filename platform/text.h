#pragma once
// String operations. Strings are UTF-8 in std::string; none of these look at
// the locale.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Plain decimal: optional minus sign, no grouping, no leading zeros.
std::string ToDecimal(std::int32_t value);

// left, then right.
std::string Concat(std::string_view left, std::string_view right);

// Without blanks, tabs, line feeds, carriage returns, vertical tabs and form
// feeds at either end. Bytes inside the text, and NUL bytes anywhere, stay.
std::string Trim(std::string_view text);

// Byte-wise comparison: letter case counts ("macpro1,1" is not "MacPro1,1"),
// because the system reports model identifiers in one exact spelling. Returns
// zero when equal, a negative number when left sorts first, else positive.
int Compare(std::string_view left, std::string_view right);

// Equal when the bytes are, but for the letter case of ASCII letters A to Z
// (layout-record keys and shortcuts are matched so); other bytes must be equal.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// One character of UTF-8 text, as the one decoder every text walk uses reads
// it: a well-formed sequence gives its code point and length; an ill-formed
// one gives U+FFFD, not valid, and the length of its maximal valid prefix (at
// least one byte), where decoding resumes. NUL is a valid character here.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;
struct Utf8Char {
  char32_t point;
  std::size_t length;
  bool valid;
};
// The first character of `text`, which must not be empty.
Utf8Char DecodeUtf8(std::string_view text);

// The text as a screen can show it: each invalid UTF-8 sequence (a stray
// continuation byte, a truncated, overlong or surrogate sequence, a code point
// above U+10FFFF) and each NUL byte becomes U+FFFD; everything else is kept.
std::string ForDisplay(std::string_view text);

}  // namespace platform
