// The recording screen: every visible effect as one line, and a script of the
// user's actions played once the event loop runs.

#include "platform/headless/headless_screen.h"

#include <signal.h>

#include <algorithm>

#include "platform/menu_item.h"
#include "platform/window.h"
#include "platform/window_description.h"

namespace platform {

namespace {
// Shortcuts are recorded as the program wrote them: "Cmd+" stays "Cmd+".
constexpr std::string_view kCommandKey = "Cmd+";

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  quoted.append(text).append("\"");
  return quoted;
}

std::string MenuLine(const MenuDescription& item) {
  std::string text;
  for (const MenuDescription& child : item.children) {
    if (&child != &item.children.front()) text += " ";
    text += child.text;
    if (child.shortcut) text += " [" + *child.shortcut + "]";
    if (!child.children.empty()) text.append("{").append(MenuLine(child)).append("}");
  }
  return text;
}
}  // namespace

const HeadlessScreen::LabelState* HeadlessScreen::FindLabel(std::string_view name) const {
  auto it = labels_.find(name);
  return it == labels_.end() ? nullptr : &it->second;
}

std::string HeadlessScreen::DescribeMenu(const MenuItem& item) {
  return MenuLine(platform::DescribeMenu(item, kCommandKey));
}

void HeadlessScreen::SetHighResolution(bool on) {
  record_.push_back(std::string("high resolution ") + (on ? "on" : "off"));
}

void HeadlessScreen::ShowApplicationMenuBar(const MenuBar& bar) {
  record_.push_back("application menu bar " + DescribeMenu(bar));
}

void HeadlessScreen::ShowWindow(const Window& window) {
  const WindowDescription d = DescribeWindow(window, kCommandKey);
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
    label_names_[l.label] = l.name;
  }
  windows_.push_back(&window);
}

void HeadlessScreen::CloseWindow(const Window& window) {
  auto it = std::find(windows_.begin(), windows_.end(), &window);
  if (it == windows_.end()) return;
  windows_.erase(it);
  for (auto l = label_names_.begin(); l != label_names_.end();) {
    l = l->first->Owner() == &window ? label_names_.erase(l) : std::next(l);
  }
  record_.push_back("close window " + std::string(window.ClassName()));
}

void HeadlessScreen::LabelTextChanged(const Label& label) {
  auto it = label_names_.find(&label);
  if (it == label_names_.end()) return;
  const LabelDescription l = DescribeLabel(*label.Owner(), label);
  labels_[it->second].text = l.text;
  record_.push_back("text " + it->second + " " + Quoted(l.text));
}

void HeadlessScreen::LabelColorChanged(const Label& label) {
  auto it = label_names_.find(&label);
  if (it == label_names_.end()) return;
  const LabelDescription l = DescribeLabel(*label.Owner(), label);
  labels_[it->second].color = l.color;
  record_.push_back("color " + it->second + " " + l.color.ToString());
}

void HeadlessScreen::ShowMessage(std::string_view text, const Window* parent, ScreenEvents&) {
  messages_.emplace_back(text);
  record_.push_back("message " + Quoted(text) + (parent ? " over " + std::string(parent->ClassName()) : ""));
  if (on_message) on_message(text);
}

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
      events.WindowCloseRequested(*windows_.back());
    } else {
      record_.push_back("script ended");
      events.EndRequested(SIGINT);  // the user leaves as with Ctrl+C
    }
  }
}

void HeadlessScreen::Play(const Action& action, ScreenEvents& events) {
  const MenuBar* bar = windows_.empty() ? nullptr : windows_.back()->MenuBar().get();
  switch (action.kind) {
    case Action::Kind::Choose: {
      Ref<MenuItem> item = bar ? bar->FindItem(action.what) : nullptr;
      record_.push_back("choose " + action.what + (item ? "" : ": no such item"));
      if (item) events.MenuItemChosen(*item);
      return;
    }
    case Action::Kind::Shortcut: {
      Ref<MenuItem> item = bar ? bar->FindShortcut(action.what) : nullptr;
      record_.push_back("press " + action.what + (item ? " for " + item->Name() : ": nothing"));
      if (item) events.MenuItemChosen(*item);
      return;
    }
    case Action::Kind::CloseWindow:
      record_.push_back("user closes window");
      if (!windows_.empty()) events.WindowCloseRequested(*windows_.back());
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
  if (looping_) record_.push_back("event loop ends");
  looping_ = false;
}

}  // namespace platform
