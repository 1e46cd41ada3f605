#pragma once
// The one interface through which the platform shows things. A screen
// renders what a window shows as DescribeWindow describes it
// (window_description.h) and reports the user's plain actions back through
// ScreenEvents; program code never sees it. Implementations: the native one
// (wxWidgets), the recording headless one that tests drive, the terminal one.

#include <functional>
#include <string_view>
#include <vector>

namespace platform {

class Label;
class MenuBar;
class MenuItem;
class Window;

// What a screen reports back to the run time while its event loop runs.
class ScreenEvents {
 public:
  virtual ~ScreenEvents() = default;
  virtual void MenuItemChosen(MenuItem& item) = 0;
  virtual void WindowCloseRequested(const Window& window) = 0;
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

class Screen {
 public:
  Screen() = default;
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;
  virtual ~Screen() = default;

  virtual void SetHighResolution(bool on) = 0;
  virtual void ShowApplicationMenuBar(const MenuBar& bar) = 0;
  // The window with its controls and its menu bar, as constructed.
  virtual void ShowWindow(const Window& window) = 0;
  virtual void CloseWindow(const Window& window) = 0;
  virtual void LabelTextChanged(const Label& label) = 0;
  virtual void LabelColorChanged(const Label& label) = 0;
  // A modal box with `text` and an OK button, over `parent` where there is
  // one; returns once the user dismissed it, or once `events` says the run
  // ends (the user or the system may ask through it meanwhile).
  virtual void ShowMessage(std::string_view text, const Window* parent, ScreenEvents& events) = 0;
  // Serves the user until EndEventLoop is called.
  virtual void RunEventLoop(ScreenEvents& events) = 0;
  virtual void EndEventLoop() = 0;
  // What the screen lends the run's other waits, for as long as it lives;
  // nothing by default.
  virtual std::vector<LentDescriptor> LentDescriptors() { return {}; }
};

}  // namespace platform
