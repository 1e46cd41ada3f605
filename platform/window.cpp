// A window: its layout record, its controls by name, and opening it.

#include "platform/window.h"

#include <algorithm>
#include <array>

#include "platform/layout_record.h"
#include "platform/run_state.h"

namespace platform {

namespace {
using P = WindowProperties;
constexpr std::array<Property<P>, 22> kWindowProperties{{
    {"Width", &P::Width},
    {"Height", &P::Height},
    {"MinWidth", &P::MinWidth},
    {"MinHeight", &P::MinHeight},
    {"MaxWidth", &P::MaxWidth},
    {"MaxHeight", &P::MaxHeight},
    {"Frame", &P::Frame},
    {"Title", &P::Title},
    {"CloseButton", &P::CloseButton},
    {"Resizeable", &P::Resizeable},
    {"MaximizeButton", &P::MaximizeButton},
    {"MinimizeButton", &P::MinimizeButton},
    {"FullScreenButton", &P::FullScreenButton},
    {"Composite", &P::Composite},
    {"MacProcId", &P::MacProcId},
    {"Placement", &P::Placement},
    {"Visible", &P::Visible},
    {"LiveResize", &P::LiveResize},
    {"FullScreen", &P::FullScreen},
    {"HasBackColor", &P::HasBackColor},
    {"BackColor", &P::BackColor},
    {"MenuBarVisible", &P::MenuBarVisible},
}};
}  // namespace

void Window::ApplyLayoutRecord(std::string_view record) {
  platform::ApplyLayoutRecord(props_, record, kWindowProperties);
}

void Window::AddControl(std::string_view name, Ref<Control> control) {
  if (!control) throw NilObjectException("AddControl was given a missing control");
  control->owner_ = this;
  controls_.emplace_back(std::string(name), std::move(control));
}

Ref<Control> Window::RemoveControl(std::string_view name) {
  auto it = std::find_if(controls_.begin(), controls_.end(),
                         [&](const auto& added) { return added.first == name; });
  if (it == controls_.end()) return nullptr;
  Ref<Control> removed = std::move(it->second);
  controls_.erase(it);
  if (shown_) removed_while_shown_.push_back(removed);
  return removed;
}

Ref<Control> Window::ControlByName(std::string_view name) const {
  for (const auto& [added_as, control] : controls_) {
    if (added_as == name) return control;
  }
  return nullptr;
}

void OpenWindow(const Ref<Window>& window) {
  window->Layout();
  window->CreateControls();
  run_state::AddOpenWindow(window);
  if (window->props_.Visible) {
    window->shown_ = true;
    run_state::ShowWindow(*window);
  }
  run_state::RaiseEvent([&] { window->Event_Open(); });
}

}  // namespace platform
