#pragma once
// The native screen, on wxWidgets 3.2: native frames, static texts, menu bars
// and message boxes. wx is started when the screen opens and cleaned up when
// it is destroyed, so the program's start-up order stays the run time's own.

#include <memory>
#include <string>
#include <string_view>

#include "platform/bundle.h"
#include "platform/screen.h"

namespace platform {

// Opens the native screen for the application `bundle` describes: its name
// is the title of its message boxes, its identifier the class (X11) and app
// id (Wayland) of its windows, which carry its icon. Null where no display
// can be reached, with the reason in `why`.
std::unique_ptr<Screen> OpenWxScreen(const BundleInfo& bundle, std::string& why);

}  // namespace platform
