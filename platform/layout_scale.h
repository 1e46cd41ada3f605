#pragma once
// How a fixed layout grows with the system's text size. Layouts are measured
// in layout pixels, made for a system font whose sample text kFontSample is
// kLayoutFont wide and high. Like dialog units, they grow with a larger font
// by the larger of the two ratios; they never shrink.

#include <cstdint>
#include <string_view>

namespace platform {

// A text's size as a screen draws it, in that screen's device pixels.
struct TextExtent {
  int width = 0;
  int height = 0;
};
inline constexpr std::string_view kFontSample = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
inline constexpr TextExtent kLayoutFont{422, 17};
double LayoutScale(TextExtent system_font_sample);
// A length of the layout (layout pixels) at `scale`, in the screen's device
// pixels: rounded to the nearest pixel, so that 10.6 pixels are 11, not cut to 10.
int ScaledLength(std::int32_t logical, double scale);

}  // namespace platform
