#include "platform/color.h"

#include <cstdio>

namespace platform {

std::string Color::ToString() const {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
  return text;
}

}  // namespace platform
