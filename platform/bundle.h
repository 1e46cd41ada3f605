#pragma once
// What the application's build records about it: its name and version, and
// how the desktop knows it. The program's main hands it to its screen and to
// RuntimeInit.

#include <cstdint>
#include <string_view>

namespace platform {

struct BundleInfo {
  std::string_view name;
  std::int32_t major = 0;
  std::int32_t minor = 0;
  std::int32_t bug = 0;
  // The reverse-DNS identifier: the desktop entry's id, the macOS bundle
  // identifier, the window class and Wayland app id its windows carry.
  std::string_view identifier;
  // The icon's name in the desktop's icon theme, where it is installed.
  std::string_view icon_name;
  // The icon itself (SVG), for where the theme does not have it.
  std::string_view icon_svg;
};

}  // namespace platform
