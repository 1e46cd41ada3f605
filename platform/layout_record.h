#pragma once
// Layout records: the byte strings from which a window or control takes its
// initial properties. A record is a sequence of entries "Key", one blank, then
// the value in the form of the named property's declared type (little-endian
// integers, colours as 0x00RRGGBB, strings with a 4-byte length). There is no
// count, separator or terminator.
//
// Each class describes its properties once, as a constexpr table from name to
// a member of its property struct; the member's type is the declared type, so
// a table cannot name a property with the wrong type. Applying a record matches
// keys ignoring letter case. A key that names no property, a key without its
// blank, and a record that ends inside a value raise LayoutRecordException
// naming the key and its byte offset; nothing is read past the end and nothing
// is skipped.
//
// RecordWriter builds records at compile time, so a record's stored length is
// checked by the compiler.

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "platform/color.h"
#include "platform/failures.h"
#include "platform/text.h"

namespace platform {

// A property held as an enumeration: a record stores its code in as many
// bytes as the enumeration's underlying type has, little-endian, and the
// class that declares the enumeration says beside it how a code reads, with
// a function FromRecordCode(E, code) that argument-dependent lookup finds.
template <class E>
concept RecordCoded = std::is_enum_v<E> && requires(std::underlying_type_t<E> code) {
  { FromRecordCode(E{}, code) } -> std::same_as<E>;
};

// A property by name: the member of the class's property struct that it
// sets. `Codes` are the enumerations the struct holds (each RecordCoded).
template <class Props, class... Codes>
struct Property {
  std::string_view name;
  std::variant<std::int32_t Props::*, bool Props::*, std::string Props::*, Color Props::*,
               float Props::*, Codes Props::*...>
      member;
};

// Reads one record entry by entry; every read checks the bytes that are left.
class LayoutRecordReader {
 public:
  explicit LayoutRecordReader(std::string_view record) : record_(record) {}

  bool AtEnd() const { return pos_ == record_.size(); }
  // The next key, up to its blank; the reader then stands on the value.
  std::string_view NextKey();
  [[noreturn]] void UnknownProperty() const;

  void Read(std::int32_t& value);
  void Read(bool& value);
  void Read(std::string& value);
  void Read(Color& value);
  void Read(float& value);
  template <RecordCoded E>
  void Read(E& value) {
    using Code = std::underlying_type_t<E>;
    static_assert(sizeof(Code) == 1 || sizeof(Code) == 4, "codes are one byte or four");
    Code code;
    if constexpr (sizeof(Code) == 1) {
      code = static_cast<Code>(Take(1, "a one-byte code")[0]);
    } else {
      code = static_cast<Code>(ReadUint32());
    }
    value = FromRecordCode(E{}, code);
  }

 private:
  std::uint32_t ReadUint32();
  std::string_view Take(std::size_t n, const char* what);
  [[noreturn]] void Fail(const std::string& what) const;

  std::string_view record_;
  std::size_t pos_ = 0;
  std::string_view key_;
  std::size_t key_offset_ = 0;
};

template <class Props, class... Codes, std::size_t N>
void ApplyLayoutRecord(Props& props, std::string_view record,
                       const std::array<Property<Props, Codes...>, N>& table) {
  LayoutRecordReader reader(record);
  while (!reader.AtEnd()) {
    std::string_view key = reader.NextKey();
    const Property<Props, Codes...>* found = nullptr;
    for (const auto& property : table) {
      if (EqualIgnoringCase(property.name, key)) {
        found = &property;
        break;
      }
    }
    if (!found) reader.UnknownProperty();
    std::visit([&](auto member) { reader.Read(props.*member); }, found->member);
  }
}

// Writes a record of exactly N bytes at compile time; writing more or fewer
// bytes than N makes the constant expression, and so the build, fail.
template <std::size_t N>
class RecordWriter {
 public:
  constexpr RecordWriter Integer(std::string_view key, std::int32_t value) const {
    return Key(key).Word(static_cast<std::uint32_t>(value));
  }
  constexpr RecordWriter Boolean(std::string_view key, bool value) const {
    return Key(key).Bytes(std::string_view(value ? "\x01" : "\x00", 1));
  }
  constexpr RecordWriter String(std::string_view key, std::string_view value) const {
    return Key(key).Word(static_cast<std::uint32_t>(value.size())).Bytes(value);
  }
  constexpr RecordWriter Colour(std::string_view key, Color value) const {
    return Key(key).Word(value.rgb);
  }
  constexpr RecordWriter Single(std::string_view key, float value) const {
    return Key(key).Word(std::bit_cast<std::uint32_t>(value));
  }
  template <RecordCoded E>
  constexpr RecordWriter Code(std::string_view key, E value) const {
    const auto code = static_cast<std::underlying_type_t<E>>(value);
    if constexpr (sizeof(code) == 1) {
      const char byte = static_cast<char>(code);
      return Key(key).Bytes(std::string_view(&byte, 1));
    } else {
      return Integer(key, static_cast<std::int32_t>(code));
    }
  }

  constexpr std::array<char, N> Finish() const {
    if (used_ != N) throw "the record is shorter than its stated length";
    return bytes_;
  }

 private:
  constexpr RecordWriter Key(std::string_view key) const { return Bytes(key).Bytes(" "); }
  constexpr RecordWriter Word(std::uint32_t v) const {
    const char le[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                        static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
    return Bytes(std::string_view(le, 4));
  }
  constexpr RecordWriter Bytes(std::string_view s) const {
    RecordWriter next = *this;
    for (char c : s) {
      if (next.used_ == N) throw "the record is longer than its stated length";
      next.bytes_[next.used_++] = c;
    }
    return next;
  }

  std::array<char, N> bytes_{};
  std::size_t used_ = 0;
};

template <std::size_t N>
constexpr std::string_view View(const std::array<char, N>& record) {
  return std::string_view(record.data(), N);
}

}  // namespace platform
