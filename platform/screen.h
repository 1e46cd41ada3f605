#pragma once
// The one interface through which the platform shows things. A screen
// renders what a window shows as DescribeWindow describes it
// (window_description.h) and reports the user's plain actions back through
// ScreenEvents; program code never sees it. Implementations: the native one
// (wxWidgets), the recording headless one that tests drive, the terminal one.

#include <string_view>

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
  // one; returns once the user dismissed it.
  virtual void ShowMessage(std::string_view text, const Window* parent) = 0;
  // Serves the user until EndEventLoop is called.
  virtual void RunEventLoop(ScreenEvents& events) = 0;
  virtual void EndEventLoop() = 0;
};

}  // namespace platform
