// The layout's growth with the system font.

#include "platform/layout_scale.h"

#include <algorithm>
#include <cmath>

namespace platform {

double LayoutScale(TextExtent sample) {
  const double wider = static_cast<double>(sample.width) / kLayoutFont.width;
  const double higher = static_cast<double>(sample.height) / kLayoutFont.height;
  return std::max({1.0, wider, higher});
}

int ScaledLength(std::int32_t logical, double scale) { return static_cast<int>(std::lround(logical * scale)); }

}  // namespace platform
