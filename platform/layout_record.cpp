// Reading layout records: keys, values and their bounds.

#include "platform/layout_record.h"

#include <cstring>

namespace platform {

namespace {
// Keys are short ASCII names; a longer stretch without a blank is not a key.
constexpr std::size_t kLongestKey = 64;

std::string Printable(std::string_view key) {
  std::string shown;
  for (char c : key.substr(0, kLongestKey)) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F && c != '"' && c != '\\') {
      shown += c;
    } else {
      static const char hex[] = "0123456789ABCDEF";
      shown += "\\x";
      shown += hex[u >> 4];
      shown += hex[u & 0xF];
    }
  }
  return shown;
}
}  // namespace

std::string_view LayoutRecordReader::NextKey() {
  key_offset_ = pos_;
  std::size_t blank = record_.find(' ', pos_);
  std::size_t limit = std::min(record_.size(), pos_ + kLongestKey);
  if (blank == std::string_view::npos || blank > limit) {
    key_ = record_.substr(pos_, limit - pos_);
    Fail("has no blank after its key");
  }
  key_ = record_.substr(pos_, blank - pos_);
  pos_ = blank + 1;
  return key_;
}

void LayoutRecordReader::UnknownProperty() const { Fail("names no property of this object"); }

void LayoutRecordReader::Fail(const std::string& what) const {
  std::string key = Printable(key_);
  throw LayoutRecordException("layout record entry \"" + key + "\" at byte " +
                                  std::to_string(key_offset_) + " " + what,
                              key, key_offset_);
}

std::string_view LayoutRecordReader::Take(std::size_t n, const char* what) {
  std::size_t left = record_.size() - pos_;
  if (n > left) {
    Fail(std::string("ends inside its value: ") + what + " needs " + std::to_string(n) +
         " bytes, " + std::to_string(left) + " left");
  }
  std::string_view bytes = record_.substr(pos_, n);
  pos_ += n;
  return bytes;
}

std::uint32_t LayoutRecordReader::ReadUint32() {
  std::string_view b = Take(4, "a 4-byte value");
  auto at = [&](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[i])); };
  return at(0) | at(1) << 8 | at(2) << 16 | at(3) << 24;
}

void LayoutRecordReader::Read(std::int32_t& value) {
  value = static_cast<std::int32_t>(ReadUint32());
}

void LayoutRecordReader::Read(bool& value) {
  char b = Take(1, "a boolean")[0];
  if (b != 0 && b != 1) Fail("has a boolean that is neither 0 nor 1");
  value = b == 1;
}

void LayoutRecordReader::Read(std::string& value) {
  std::uint32_t n = ReadUint32();
  value = std::string(Take(n, "the string"));
}

void LayoutRecordReader::Read(Color& value) {
  std::uint32_t word = ReadUint32();
  if (word > 0xFFFFFF) Fail("has a colour whose fourth byte is not 0");
  value = Color{word};
}

void LayoutRecordReader::Read(float& value) { value = std::bit_cast<float>(ReadUint32()); }

}  // namespace platform
