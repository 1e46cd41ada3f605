// The application object: its menu bar, shown by the run's screen.

#include "platform/application.h"

#include "platform/run_state.h"

namespace platform {

void Application::MenuBar(Ref<platform::MenuBar> bar) {
  menu_bar_ = std::move(bar);
  if (menu_bar_) run_state::ShowApplicationMenuBar(*menu_bar_);
}

}  // namespace platform
