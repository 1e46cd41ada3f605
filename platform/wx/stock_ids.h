#pragma once
// The native id of a menu entry by its standard command: wx's stock id for a standard command, so that
// each port places, labels and enables it natively (macOS moves Quit into the
// application menu), else wxID_ANY.

#include "platform/menu_policy.h"

namespace platform {

int StockId(StandardCommand command);

}  // namespace platform
