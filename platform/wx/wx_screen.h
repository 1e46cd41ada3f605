#pragma once
// The native screen, on wxWidgets 3.2: native frames, static texts, menu bars
// and message boxes. wx is started when the screen opens and cleaned up when
// it is destroyed, so the program's start-up order stays the run time's own.

#include <memory>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace platform {

// Opens the native screen for the application `app_name` (the title of its
// message boxes); null where no display can be reached, with the reason in `why`.
std::unique_ptr<Screen> OpenWxScreen(std::string_view app_name, std::string& why);

}  // namespace platform
