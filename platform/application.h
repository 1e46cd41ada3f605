#pragma once
// The application object and the application's version information.

#include <cstdint>
#include <string_view>

#include "platform/menu_item.h"
#include "platform/object.h"

namespace platform {

// What the application's build records about it: its name and version, and
// how the desktop knows it. The program's main hands it to its screen and to
// RuntimeInit.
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
// The current run's version information.
const BundleInfo& ApplicationBundle();

class Application : public Object {
 public:
  static constexpr ClassInfo kClassInfo{"Application"};

  std::int32_t MajorVersion() const { return ApplicationBundle().major; }
  std::int32_t MinorVersion() const { return ApplicationBundle().minor; }
  std::int32_t BugVersion() const { return ApplicationBundle().bug; }

  const Ref<platform::MenuBar>& MenuBar() const { return menu_bar_; }
  // Shows `bar` as the application's menu bar.
  void MenuBar(Ref<platform::MenuBar> bar);

 private:
  Ref<platform::MenuBar> menu_bar_;
};

}  // namespace platform
