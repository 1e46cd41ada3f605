#pragma once
// The one interface through which the platform shows things. The run time
// describes what a window shows (window_description.h) in the terms the
// screen gives of itself (ScreenTraits), once per change, and hands the
// screen that description; the screen draws it and reports the user's plain
// actions back through ScreenEvents, naming windows and menu entries by the
// description's identifiers. A screen sees no live window, label or menu.
// Implementations: the native one (wxWidgets), the recording headless one
// that tests drive, the terminal one.

#include <string_view>

#include "platform/menu_policy.h"
#include "platform/window_description.h"

namespace platform {

// What a screen says of itself, for the descriptions made for it.
struct ScreenTraits {
  // How it writes the command key of a "Cmd+" shortcut ("Ctrl+").
  std::string_view command_key = "Cmd+";
  // The letters (upper case) whose Ctrl key it cannot deliver; a shortcut
  // on one of them is not shown.
  std::string_view undeliverable_letters;
  // Where it shows the Quit entry.
  QuitPlacement quit = QuitPlacement::InItsMenu;
};

// The window id of the application's own menu bar, which no window carries.
inline constexpr int kApplicationMenuBar = 0;

// What a screen reports back to the run time while its event loop runs.
class ScreenEvents {
 public:
  virtual ~ScreenEvents() = default;
  // The entry `item` (MenuDescription::id) of the menu bar of window
  // `window` (WindowDescription::id, or kApplicationMenuBar) was chosen.
  virtual void MenuItemChosen(int window, int item) = 0;
  virtual void WindowCloseRequested(int window) = 0;
  // The user or the system asked the run to end as signal `signal` would (a
  // terminal's Ctrl+C as SIGINT, a SIGTERM as itself); the run time turns
  // that into the run's exit status.
  virtual void EndRequested(int signal) = 0;
};

// What changed of a label, for a screen that updates only that.
enum class LabelChange { Text, Color };

class Screen {
 public:
  Screen() = default;
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;
  virtual ~Screen() = default;

  virtual ScreenTraits Traits() const = 0;
  virtual void SetHighResolution(bool on) = 0;
  virtual void ShowApplicationMenuBar(const MenuDescription& bar) = 0;
  // The window with its controls and its menu bar, as constructed.
  virtual void ShowWindow(const WindowDescription& window) = 0;
  virtual void CloseWindow(int window) = 0;
  // Label `label` (an index into window.labels) of a shown window changed;
  // `window` is the window's whole description now.
  virtual void LabelChanged(const WindowDescription& window, int label, LabelChange change) = 0;
  // Something else of a shown window changed (its menu entries, say), after
  // the program handled an event; `window` is its whole description now.
  virtual void WindowChanged(const WindowDescription& window) = 0;
  // A modal box with `text` and an OK button, over window `parent` where
  // there is one (0: none); returns once the user dismissed it.
  virtual void ShowMessage(std::string_view text, int parent) = 0;
  // Serves the user until EndEventLoop is called.
  virtual void RunEventLoop(ScreenEvents& events) = 0;
  virtual void EndEventLoop() = 0;
};

}  // namespace platform
