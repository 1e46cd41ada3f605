// The description of what a window shows, built from the window, its labels
// and its menu bar in a screen's terms: the one place that walks a window's
// controls and a menu tree for a screen.

#include "platform/describe.h"

#include <algorithm>
#include <utility>

#include "platform/label.h"
#include "platform/menu_item.h"
#include "platform/text.h"
#include "platform/window.h"

namespace platform {

namespace {

// The window's labels, in the order they were added.
std::vector<const Label*> LabelsOf(const Window& window) {
  // The pointers own nothing; they point into the window's controls, and controls of any class
  // other than Label are skipped.
  std::vector<const Label*> labels;
  for (const auto& [name, control] : window.Controls()) {
    if (const auto* label = dynamic_cast<const Label*>(control.get())) labels.push_back(label);
  }
  return labels;
}

// Whether two labels' boxes share a row of pixels.
bool ShareARow(const LabelProperties& a, const LabelProperties& b) {
  // Rows are half-open: a box with Top 10 and Height 20 covers rows 10 to 29, so a box starting at
  // row 30 only touches it and shares none. A box of height zero shares no row with any box.
  return a.Top < b.Top + b.Height && b.Top < a.Top + a.Height;
}

// The room comes from LabelRoom, which walks every label of the window, so describing all labels
// of a window takes time quadratic in their count.
LabelDescription DescribeLabel(const Window& window, const Label& label, std::string_view name) {
  const LabelProperties& l = label.Properties();
  LabelDescription ld;
  ld.name = std::string(name);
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

// Numbers entries depth first, each before its children: a bar gets 0, its first menu 1, that
// menu's two entries 2 and 3, the second menu 4. ItemNumbered must count in exactly this order, or
// DescribedItem finds the wrong entry.
MenuDescription DescribeMenuFrom(const MenuItem& item, const ScreenTraits& screen, int& next_id) {
  MenuDescription d;
  d.id = next_id++;
  d.name = item.Name();
  d.text = item.Text();
  const AccessKeyMarks marks = ReadAccessKey(item.Text());
  d.plain_text = marks.plain_text;
  d.access_key = marks.key;
  d.access_key_at = marks.at;
  d.shortcut = item.KeyboardShortcut();
  if (d.shortcut) d.shown_shortcut = ShownShortcut(*d.shortcut, screen.command_key, screen.undeliverable_letters);
  d.separator = item.IsSeparator();
  d.visible = item.Visible();
  d.enabled = item.IsEnabled();
  d.command = StandardCommandOf(item);
  d.children.reserve(item.Children().size());
  for (const auto& child : item.Children()) d.children.push_back(DescribeMenuFrom(*child, screen, next_id));
  d.shown = d.IsShown(screen.quit);
  return d;
}

// Counts every entry, separators and hidden ones included, just as DescribeMenuFrom does. With the
// tree above, id 3 is reached at the first menu's second entry, and the walk stops there.
MenuItem* ItemNumbered(const MenuItem& item, int id, int& next_id) {
  if (next_id++ == id) return const_cast<MenuItem*>(&item);  // the run time acts on the entry chosen
  for (const auto& child : item.Children()) {
    if (MenuItem* found = ItemNumbered(*child, id, next_id)) return found;
  }
  return nullptr;
}

}  // namespace

// Each visible label on a shared row narrows the room from its side. In a window 300 wide, a label
// at Left 100, Width 50 with one label at Left 200 and another at Left 0, Width 80 gets room {80,
// 200}. A label that overlaps it horizontally narrows nothing.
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
  // Stable, so labels with equal Top and Left keep the order they were added. Top alone decides
  // first: a label at Top 10, Left 200 comes before one at Top 11, Left 0.
  std::stable_sort(labels.begin(), labels.end(), [](const Label* a, const Label* b) {
    const LabelProperties &p = a->Properties(), &q = b->Properties();
    return std::pair(p.Top, p.Left) < std::pair(q.Top, q.Left);
  });
  return labels;
}

// Among candidates ending at or before the label's left edge, the one whose right edge lies
// furthest right wins; on a tie, the strict comparison keeps the earlier added.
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

// The order matters: a quit item is Quit even with children or a shortcut, and a non-empty
// shortcut decides alone, so the name Delete counts only for an entry without one.
StandardCommand StandardCommandOf(const MenuItem& item) {
  if (dynamic_cast<const QuitMenuItem*>(&item)) return StandardCommand::Quit;
  if (item.IsSeparator() || !item.Children().empty()) return StandardCommand::None;
  const auto& shortcut = item.KeyboardShortcut();
  if (shortcut && !shortcut->empty()) return StandardCommandOfShortcut(*shortcut);
  return item.PlainText() == "Delete" ? StandardCommand::Delete : StandardCommand::None;
}

// DescribedItem also counts from 0, so an id maps back to the same entry only while the tree is
// unchanged between describing and looking up.
MenuDescription DescribeMenu(const MenuItem& item, const ScreenTraits& screen) {
  int next_id = 0;
  return DescribeMenuFrom(item, screen, next_id);
}

MenuItem* DescribedItem(const MenuItem& item, int id) {
  int next_id = 0;
  return ItemNumbered(item, id, next_id);
}

WindowDescription DescribeWindow(const Window& window, const ScreenTraits& screen, int id) {
  const WindowProperties& p = window.Properties();
  WindowDescription d;
  d.id = id;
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
  if (window.MenuBar()) d.menu_bar = DescribeMenu(*window.MenuBar(), screen);

  const std::vector<const Label*> labels = LabelsOf(window);
  // LabelsOf and the loop below both follow Controls() order, so this index is the label's place
  // in d.labels, which caption and reading_order refer to.
  auto index_of = [&](const Label* label) {
    return static_cast<int>(std::find(labels.begin(), labels.end(), label) - labels.begin());
  };
  for (const auto& [name, control] : window.Controls()) {
    const auto* label = dynamic_cast<const Label*>(control.get());
    if (!label) continue;
    LabelDescription ld = DescribeLabel(window, *label, name);
    if (const Label* caption = CaptionOf(window, *label)) ld.caption = index_of(caption);
    d.labels.push_back(std::move(ld));
  }
  for (const Label* label : ReadingOrder(window)) d.reading_order.push_back(index_of(label));
  return d;
}

}  // namespace platform
