#pragma once
// The one interface through which the platform shows things. The run time
// describes what a window shows (window_description.h) in the terms the
// screen gives of itself (ScreenTraits), once per change, and hands the
// screen that description; the screen draws it and reports the user's plain
// actions back through ScreenEvents, naming windows and menu entries by the
// description's identifiers. A screen sees no live window, label or menu.
// Implementations: the native one (wxWidgets), the recording headless one
// that tests drive, the terminal one.

#include <functional>
#include <string_view>
#include <vector>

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
  // Where the run has been asked to end meanwhile (by a signal), ends it as
  // EndRequested does and returns that signal; else 0. A waiting screen (its
  // event loop, a message box) asks at least every tenth of a second and
  // stops waiting once it is told a signal. The screen itself neither reads
  // nor sets the request.
  virtual int EndIfAsked() = 0;
};

// A descriptor that a screen lends the run's other waits (while a command
// runs, when the screen reads nothing itself), and what its becoming ready
// means: the signal as which it asks the run to end (Ctrl+C typed on a
// terminal that raises no signal, as SIGINT; the terminal or the display
// gone, as a hang-up), or 0 for nothing. `meaning` takes what is there to
// take (typed keys are dropped, as a message box drops typeahead).
struct LentDescriptor {
  int fd = -1;
  short events = 0;
  std::function<int(short revents)> meaning;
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
  // there is one (0: none); returns once the user dismissed it, or once
  // `events` says the run ends (the user or the system may ask through it
  // meanwhile).
  virtual void ShowMessage(std::string_view text, int parent, ScreenEvents& events) = 0;
  // Serves the user until EndEventLoop is called.
  virtual void RunEventLoop(ScreenEvents& events) = 0;
  virtual void EndEventLoop() = 0;
  // What the screen lends the run's other waits, for as long as it lives;
  // nothing by default.
  virtual std::vector<LentDescriptor> LentDescriptors() { return {}; }
};

}  // namespace platform
