#pragma once
// The application object and the application's version information.

#include <cstdint>
#include <string_view>

#include "platform/bundle.h"
#include "platform/menu_item.h"
#include "platform/object.h"

namespace platform {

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
