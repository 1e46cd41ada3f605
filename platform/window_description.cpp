// The description of what a window shows, built from the window, its labels
// and its menu bar: the one place that walks a window's controls for a screen.

#include "platform/window_description.h"

#include <algorithm>
#include <utility>

#include "platform/menu_item.h"
#include "platform/text.h"
#include "platform/window.h"

namespace platform {

namespace {

// The window's labels, in the order they were added.
std::vector<const Label*> LabelsOf(const Window& window) {
  std::vector<const Label*> labels;
  for (const auto& [name, control] : window.Controls()) {
    if (const auto* label = dynamic_cast<const Label*>(control.get())) labels.push_back(label);
  }
  return labels;
}

// Whether two labels' boxes share a row of pixels.
bool ShareARow(const LabelProperties& a, const LabelProperties& b) {
  return a.Top < b.Top + b.Height && b.Top < a.Top + a.Height;
}

}  // namespace

Span LabelRoom(const Window& window, const Label& label) {
  const LabelProperties& l = label.Properties();
  Span room{0, window.Properties().Width};
  for (const Label* other : LabelsOf(window)) {
    if (other == &label || !other->Properties().Visible) continue;
    const LabelProperties& o = other->Properties();
    if (!ShareARow(o, l)) continue;
    if (o.Left >= l.Left + l.Width) room.right = std::min(room.right, o.Left);
    if (o.Left + o.Width <= l.Left) room.left = std::max(room.left, o.Left + o.Width);
  }
  return room;
}

std::vector<const Label*> ReadingOrder(const Window& window) {
  std::vector<const Label*> labels = LabelsOf(window);
  std::stable_sort(labels.begin(), labels.end(), [](const Label* a, const Label* b) {
    const LabelProperties &p = a->Properties(), &q = b->Properties();
    return std::pair(p.Top, p.Left) < std::pair(q.Top, q.Left);
  });
  return labels;
}

const Label* CaptionOf(const Window& window, const Label& label) {
  const LabelProperties& l = label.Properties();
  const Label* caption = nullptr;
  for (const Label* other : LabelsOf(window)) {
    if (other == &label || !other->Properties().Visible) continue;
    const LabelProperties& o = other->Properties();
    if (!ShareARow(o, l) || o.Left + o.Width > l.Left) continue;
    if (!caption || o.Left + o.Width > caption->Properties().Left + caption->Properties().Width) caption = other;
  }
  return caption;
}

std::vector<const MenuDescription*> MenuDescription::VisibleChildren() const {
  std::vector<const MenuDescription*> visible;
  for (const MenuDescription& child : children) {
    if (child.visible) visible.push_back(&child);
  }
  return visible;
}

bool MenuDescription::IsShown(QuitPlacement quit) const {
  for (const MenuDescription* entry : VisibleChildren()) {
    if (entry->separator) continue;
    switch (quit) {
      case QuitPlacement::InItsMenu: return true;
      case QuitPlacement::ApplicationMenu:
        if (entry->command != StandardCommand::Quit) return true;
        break;
    }
  }
  return false;
}

const LabelDescription* WindowDescription::Find(const Label& label) const {
  for (const LabelDescription& l : labels) {
    if (l.label == &label) return &l;
  }
  return nullptr;
}

LabelDescription DescribeLabel(const Window& window, const Label& label) {
  const LabelProperties& l = label.Properties();
  LabelDescription ld;
  ld.label = &label;
  for (const auto& [name, control] : window.Controls()) {
    if (control.get() == &label) ld.name = name;
  }
  ld.text = label.ShownText();
  ld.whole_text = ForDisplay(label.Text());
  ld.color = l.TextColor;
  ld.align = l.TextAlign;
  ld.left = l.Left;
  ld.top = l.Top;
  ld.width = l.Width;
  ld.height = l.Height;
  ld.tab_index = l.TabIndex;
  ld.room = LabelRoom(window, label);
  ld.multi_line = l.MultiLine;
  ld.visible = l.Visible;
  ld.enabled = l.Enabled;
  return ld;
}

MenuDescription DescribeMenu(const MenuItem& item, std::string_view command_key) {
  MenuDescription d;
  d.item = const_cast<MenuItem*>(&item);  // the run time acts on the entry a screen reports chosen
  d.name = item.Name();
  d.text = item.Text();
  d.plain_text = item.PlainText();
  d.access_key = item.AccessKey();
  d.shortcut = item.KeyboardShortcut();
  if (d.shortcut && !d.shortcut->empty()) d.shown_shortcut = ShortcutNotation(*d.shortcut, command_key);
  d.separator = item.IsSeparator();
  d.visible = item.Visible();
  d.enabled = item.IsEnabled();
  d.command = StandardCommandOf(item);
  d.children.reserve(item.Children().size());
  for (const auto& child : item.Children()) d.children.push_back(DescribeMenu(*child, command_key));
  return d;
}

WindowDescription DescribeWindow(const Window& window, std::string_view command_key) {
  const WindowProperties& p = window.Properties();
  WindowDescription d;
  d.class_name = std::string(window.ClassName());
  d.title = p.Title;
  d.width = p.Width;
  d.height = p.Height;
  d.min_width = p.MinWidth;
  d.min_height = p.MinHeight;
  d.max_width = p.MaxWidth;
  d.max_height = p.MaxHeight;
  d.placement = p.Placement;
  d.centred = p.Placement == kCentredOnMainScreen;
  d.resizeable = p.Resizeable;
  d.close_button = p.CloseButton;
  d.minimize_button = p.MinimizeButton;
  d.maximize_button = p.MaximizeButton;
  d.full_screen_button = p.FullScreenButton;
  d.visible = p.Visible;
  d.has_back_color = p.HasBackColor;
  d.back_color = p.BackColor;
  d.menu_bar_visible = p.MenuBarVisible;
  if (window.MenuBar()) d.menu_bar = DescribeMenu(*window.MenuBar(), command_key);

  const std::vector<const Label*> labels = LabelsOf(window);
  auto index_of = [&](const Label* label) {
    return static_cast<int>(std::find(labels.begin(), labels.end(), label) - labels.begin());
  };
  for (const auto& [name, control] : window.Controls()) {
    const auto* label = dynamic_cast<const Label*>(control.get());
    if (!label) continue;
    LabelDescription ld = DescribeLabel(window, *label);
    ld.name = name;
    if (const Label* caption = CaptionOf(window, *label)) ld.caption = index_of(caption);
    d.labels.push_back(std::move(ld));
  }
  for (const Label* label : ReadingOrder(window)) d.reading_order.push_back(index_of(label));
  return d;
}

}  // namespace platform
