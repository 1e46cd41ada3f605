#pragma once
// The one interface through which the platform shows things. A screen draws
// the platform's objects and reports the user's actions back through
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
  // The user or the system asked the run to stop (a terminal's Ctrl+C, a
  // SIGTERM); the run ends with `exit_status` (130 for Ctrl+C, 128 + N for signal N).
  virtual void Interrupted(int exit_status) = 0;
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
