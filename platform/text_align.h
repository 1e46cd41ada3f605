#pragma once
// Where a label's text stands in its box. A record stores it as a 4-byte
// code, 0 left, 1 centred, 2 right (label.h reads it).

#include <cstdint>

namespace platform {

enum class TextAlign : std::int32_t { Left = 0, Center = 1, Right = 2 };

}  // namespace platform
