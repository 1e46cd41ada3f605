// The recording screen: every visible effect as one line, and a script of the
// user's actions played once the event loop runs.

#include "platform/headless/headless_screen.h"

#include <signal.h>

#include <algorithm>

#include "platform/window_description.h"

namespace platform {

namespace {

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  quoted.append(text).append("\"");
  return quoted;
}

}  // namespace

// Describes the item's children, not the item itself, separated by spaces, with submenus nested in
// braces: a bar holding File, with entries Open and Quit, gives "File{Open Quit}", and a shortcut
// follows its entry in brackets.
std::string HeadlessScreen::MenuLine(const MenuDescription& item) {
  std::string text;
  for (const MenuDescription& child : item.children) {
    if (&child != &item.children.front()) text += " ";
    text += child.text;
    if (child.shortcut) text += " [" + *child.shortcut + "]";
    if (!child.children.empty()) text.append("{").append(MenuLine(child)).append("}");
  }
  return text;
}

// Labels are kept by name across all windows, so a later window's label of the same name replaces
// an earlier one.
const HeadlessScreen::LabelState* HeadlessScreen::FindLabel(std::string_view name) const {
  auto it = labels_.find(name);
  return it == labels_.end() ? nullptr : &it->second;
}

// Null for an id no shown window has, as when a message has no shown parent.
const WindowDescription* HeadlessScreen::Find(int window) const {
  for (const WindowDescription& shown : windows_) {
    if (shown.id == window) return &shown;
  }
  return nullptr;
}

void HeadlessScreen::SetHighResolution(bool on) {
  record_.push_back(std::string("high resolution ") + (on ? "on" : "off"));
}

void HeadlessScreen::ShowApplicationMenuBar(const MenuDescription& bar) {
  record_.push_back("application menu bar " + MenuLine(bar));
  application_bar_ = bar;
}

// The window is appended last, and Play treats the last shown window as the front one.
void HeadlessScreen::ShowWindow(const WindowDescription& d) {
  record_.push_back("show window " + d.class_name + " " + Quoted(d.title) + " " + std::to_string(d.width) + "x" +
                    std::to_string(d.height) + (d.resizeable ? " resizable" : " fixed") + " placement " +
                    std::to_string(d.placement));
  if (d.menu_bar) record_.push_back("window menu bar " + MenuLine(*d.menu_bar));
  for (const LabelDescription& l : d.labels) {
    LabelState state{l.text, l.color};
    record_.push_back("label " + l.name + " " + Quoted(state.text) + " " + state.color.ToString() + " at " +
                      std::to_string(l.left) + "," + std::to_string(l.top) + " " + std::to_string(l.width) + "x" +
                      std::to_string(l.height) + " align " + std::to_string(static_cast<int>(l.align)) + " tab " +
                      std::to_string(l.tab_index));
    labels_[l.name] = state;
  }
  windows_.push_back(d);
}

// An id no shown window has changes nothing and records nothing.
void HeadlessScreen::CloseWindow(int window) {
  auto it = std::find_if(windows_.begin(), windows_.end(), [&](const WindowDescription& d) { return d.id == window; });
  if (it == windows_.end()) return;
  const std::string class_name = it->class_name;
  windows_.erase(it);
  record_.push_back("close window " + class_name);
}

void HeadlessScreen::LabelChanged(const WindowDescription& window, int label, LabelChange change) {
  // The stored description is replaced first, so Find and Play see the window as changed.
  WindowChanged(window);
  const LabelDescription& l = window.labels[static_cast<std::size_t>(label)];
  switch (change) {
    case LabelChange::Text:
      labels_[l.name].text = l.text;
      record_.push_back("text " + l.name + " " + Quoted(l.text));
      return;
    case LabelChange::Color:
      labels_[l.name].color = l.color;
      record_.push_back("color " + l.name + " " + l.color.ToString());
      return;
  }
}

// Every shown window with that id is replaced by the new description.
void HeadlessScreen::WindowChanged(const WindowDescription& window) {
  for (WindowDescription& shown : windows_) {
    if (shown.id == window.id) shown = window;
  }
}

void HeadlessScreen::ShowMessage(std::string_view text, int parent, ScreenEvents&) {
  messages_.emplace_back(text);
  const WindowDescription* over = Find(parent);
  // The parent is named only where it is a shown window; the on_message hook runs after the line
  // is recorded.
  record_.push_back("message " + Quoted(text) + (over ? " over " + over->class_name : ""));
  if (on_message) on_message(text);
}

// Each pass does one thing; the loop ends only when EndEventLoop is called. A pending end signal
// comes before the script. Once the script is played out, each pass closes the front window, and
// with none left it requests an end as with SIGINT.
void HeadlessScreen::RunEventLoop(ScreenEvents& events) {
  record_.push_back("event loop");
  looping_ = true;
  std::size_t next = 0;
  while (looping_) {
    if (int signal = events.EndIfAsked()) {
      record_.push_back("asked to end by signal " + std::to_string(signal));
    } else if (next < script_.size()) {
      Play(script_[next++], events);
    } else if (!windows_.empty()) {
      record_.push_back("script ended");
      events.WindowCloseRequested(windows_.back().id);
    } else {
      record_.push_back("script ended");
      events.EndRequested(SIGINT);  // the user leaves as with Ctrl+C
    }
  }
}

// Menu actions look only in the front window's bar, or in the application bar; an unknown name or
// shortcut is recorded and sends no event.
void HeadlessScreen::Play(const Action& action, ScreenEvents& events) {
  const WindowDescription* front = windows_.empty() ? nullptr : &windows_.back();
  const MenuDescription* bar = front && front->menu_bar ? &*front->menu_bar : nullptr;
  switch (action.kind) {
    case Action::Kind::Choose: {
      const MenuDescription* item = bar ? bar->FindByName(action.what) : nullptr;
      record_.push_back("choose " + action.what + (item ? "" : ": no such item"));
      if (item) events.MenuItemChosen(front->id, item->id);
      return;
    }
    case Action::Kind::ChooseInApplicationMenuBar: {
      const MenuDescription* item = application_bar_ ? application_bar_->FindByName(action.what) : nullptr;
      record_.push_back("choose " + action.what + " in the application menu bar" + (item ? "" : ": no such item"));
      if (item) events.MenuItemChosen(kApplicationMenuBar, item->id);
      return;
    }
    case Action::Kind::Shortcut: {
      const MenuDescription* item = bar ? bar->FindShortcut(action.what) : nullptr;
      record_.push_back("press " + action.what + (item ? " for " + item->name : ": nothing"));
      if (item) events.MenuItemChosen(front->id, item->id);
      return;
    }
    case Action::Kind::CloseWindow:
      record_.push_back("user closes window");
      if (!windows_.empty()) events.WindowCloseRequested(windows_.back().id);
      return;
    case Action::Kind::Interrupt:
      record_.push_back("interrupt");
      events.EndRequested(SIGINT);  // Ctrl+C
      return;
    case Action::Kind::Signal:
      record_.push_back("signal " + action.what);
      ::raise(std::stoi(action.what));
      return;
  }
}

void HeadlessScreen::EndEventLoop() {
  // Called when the loop is not running, it records nothing.
  if (looping_) record_.push_back("event loop ends");
  looping_ = false;
}

}  // namespace platform
