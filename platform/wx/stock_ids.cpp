// Standard commands to wx's stock ids.

#include "platform/wx/stock_ids.h"

#include <wx/defs.h>

#include "platform/menu_policy.h"

namespace platform {

int StockId(StandardCommand command) {
  switch (command) {
    case StandardCommand::None: return wxID_ANY;
    case StandardCommand::Quit: return wxID_EXIT;
    case StandardCommand::Undo: return wxID_UNDO;
    case StandardCommand::Cut: return wxID_CUT;
    case StandardCommand::Copy: return wxID_COPY;
    case StandardCommand::Paste: return wxID_PASTE;
    case StandardCommand::Delete: return wxID_DELETE;
    case StandardCommand::SelectAll: return wxID_SELECTALL;
  }
  return wxID_ANY;
}

}  // namespace platform
