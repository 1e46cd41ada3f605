#pragma once
// The terminal screen, on ncurses: the window drawn as a box in the terminal,
// its labels at their layout positions scaled to character cells (x / 7
// columns, y / 16 rows), its menu bar (F10 or Alt with an access key), and
// modal message boxes. Used where no display can be opened but standard
// input and output are a terminal that can place its cursor. The terminal is
// restored on every way out.

#include <memory>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace platform {

// Opens the terminal screen for the application `app_name` (the title of its
// message boxes); null where standard input or output is not a terminal, with
// the reason in `why`.
std::unique_ptr<Screen> OpenTerminalScreen(std::string_view app_name, std::string& why);

}  // namespace platform
