#pragma once
// A window with controls. Construction raises Layout and CreateControls; the
// framework then shows the window (when Visible) and raises Open. Every
// property that a window's layout record can name is a member of
// WindowProperties, with its declared type.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/color.h"
#include "platform/control.h"
#include "platform/menu_item.h"
#include "platform/object.h"

namespace platform {

// The Placement code of a window that stands centred on the main screen.
inline constexpr std::int32_t kCentredOnMainScreen = 2;

// Sizes are in layout pixels, the unit of the layout records; each screen
// converts them to its own (device pixels, character cells).
struct WindowProperties {
  std::int32_t Width = 600;
  std::int32_t Height = 400;
  std::int32_t MinWidth = 64;
  std::int32_t MinHeight = 64;
  std::int32_t MaxWidth = 32000;
  std::int32_t MaxHeight = 32000;
  std::int32_t Frame = 0;
  std::string Title;
  bool CloseButton = true;
  bool Resizeable = true;
  bool MaximizeButton = true;
  bool MinimizeButton = true;
  bool FullScreenButton = false;
  bool Composite = false;
  std::int32_t MacProcId = 0;
  std::int32_t Placement = 0;  // kCentredOnMainScreen, or any other code: where the screen puts it
  bool Visible = true;
  bool LiveResize = true;
  bool FullScreen = false;
  bool HasBackColor = false;
  Color BackColor{0xFFFFFF};
  bool MenuBarVisible = true;
};

class Window : public Object {
 public:
  static constexpr ClassInfo kClassInfo{"Window"};

  const WindowProperties& Properties() const { return props_; }
  void ApplyLayoutRecord(std::string_view record);

  const Ref<platform::MenuBar>& MenuBar() const { return menu_bar_; }
  void MenuBar(Ref<platform::MenuBar> bar) { menu_bar_ = std::move(bar); }

  // The controls in the order they were added, with the names they were added under.
  const std::vector<std::pair<std::string, Ref<Control>>>& Controls() const { return controls_; }
  bool IsShown() const { return shown_; }

  // Adds `control` to the window under `name`. Lookups find a control added
  // once the window is shown, but a screen may draw only the controls the
  // window had when it was shown.
  void AddControl(std::string_view name, Ref<Control> control);
  // Takes the control added under `name` off the window and returns it (none
  // if there is none): lookups by name no longer find it. A shown window keeps
  // the object until the window itself goes, as a screen may still show it.
  Ref<Control> RemoveControl(std::string_view name);

 protected:
  // Construction events, in this order; then Event_Open once the window is shown.
  virtual void Layout() {}
  virtual void CreateControls() {}
  virtual void Event_Open() {}

  // A new control of class T for this window, or none where creation is refused.
  template <class T>
  Ref<T> New() {
    return Create<T>();
  }
  // The control added under `name`, or none.
  Ref<Control> ControlByName(std::string_view name) const;

 private:
  friend void OpenWindow(const Ref<Window>& window);
  WindowProperties props_;
  Ref<platform::MenuBar> menu_bar_;
  std::vector<std::pair<std::string, Ref<Control>>> controls_;
  std::vector<Ref<Control>> removed_while_shown_;
  bool shown_ = false;
};

// Constructs the window (Layout, CreateControls), adds it to the open windows,
// shows it and raises Open.
void OpenWindow(const Ref<Window>& window);

// The window instance of class T: a new one, constructed and opened.
template <class T>
Ref<T> NewWindow() {
  Ref<T> window = Create<T>();
  if (!window) throw NilObjectException("the window could not be created");
  OpenWindow(window);
  return window;
}

}  // namespace platform
