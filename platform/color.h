#pragma once
// A 24-bit RGB colour; as a number it is 0x00RRGGBB.

#include <cstdint>
#include <string>

namespace platform {

struct Color {
  std::uint32_t rgb = 0;

  constexpr std::uint8_t Red() const { return (rgb >> 16) & 0xFF; }
  constexpr std::uint8_t Green() const { return (rgb >> 8) & 0xFF; }
  constexpr std::uint8_t Blue() const { return rgb & 0xFF; }
  friend constexpr bool operator==(Color, Color) = default;

  // "#RRGGBB", upper-case hex digits.
  std::string ToString() const;
};

}  // namespace platform
