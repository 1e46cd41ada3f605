// The menu bar's entries to the native ids of the wx screen: the quit item
// gets wxID_EXIT (which puts Quit into the macOS application menu), the
// editing commands their stock ids, anything else an id of its own.

#include "platform/wx/stock_ids.h"

#include <wx/defs.h>

#include <gtest/gtest.h>

#include "app/main_menu_bar.h"
#include "platform/describe.h"
#include "platform/menu_item.h"

namespace {

TEST(StockIds, TheProgramsMenuBarGetsTheNativeIdsOfItsStandardEntries) {
  // The menu bar as the program builds it, outside a run: its classes are set up by hand.
  for (const platform::ClassInfo* info : {&platform::MenuItem::kClassInfo, &platform::QuitMenuItem::kClassInfo,
                                          &MainMenuBar::kClassInfo}) {
    platform::SetUpClass(*info);
  }
  platform::Ref<class MainMenuBar> bar = MainMenuBar();
  const std::pair<const char*, int> expected[] = {
      {"FileQuit", wxID_EXIT},   {"EditUndo", wxID_UNDO},   {"EditCut", wxID_CUT},
      {"EditCopy", wxID_COPY},   {"EditPaste", wxID_PASTE}, {"EditClear", wxID_DELETE},
      {"EditSelectAll", wxID_SELECTALL}, {"FileMenu", wxID_ANY}, {"EditSeparator1", wxID_ANY},
  };
  for (const auto& [name, id] : expected) EXPECT_EQ(platform::StockId(platform::StandardCommandOf(*bar->FindItem(name))), id) << name;
  FinaliseMainMenuBar();
  platform::ForgetClasses();
}

}  // namespace
