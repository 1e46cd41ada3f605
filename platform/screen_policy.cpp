// The policy every screen shares: visible entries, shortcut notation,
// standard commands, the room and reading order of labels.

#include "platform/screen_policy.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/label.h"
#include "platform/layout_record.h"
#include "platform/menu_item.h"
#include "platform/window.h"

namespace platform {

namespace {
constexpr std::string_view kCommandKey = "Cmd+";

constexpr std::array<std::pair<std::string_view, StandardCommand>, 5> kStandardShortcuts{{
    {"Cmd+Z", StandardCommand::Undo},
    {"Cmd+X", StandardCommand::Cut},
    {"Cmd+C", StandardCommand::Copy},
    {"Cmd+V", StandardCommand::Paste},
    {"Cmd+A", StandardCommand::SelectAll},
}};
}  // namespace

std::vector<MenuItem*> VisibleChildren(const MenuItem& item) {
  std::vector<MenuItem*> visible;
  for (const auto& child : item.Children()) {
    if (child->Visible()) visible.push_back(child.get());
  }
  return visible;
}

std::string ShortcutNotation(std::string_view shortcut, std::string_view command_key) {
  if (!shortcut.starts_with(kCommandKey)) return std::string(shortcut);
  std::string written(command_key);
  written.append(shortcut.substr(kCommandKey.size()));
  return written;
}

StandardCommand StandardCommandOf(const MenuItem& item) {
  if (dynamic_cast<const QuitMenuItem*>(&item)) return StandardCommand::Quit;
  if (item.IsSeparator() || !item.Children().empty()) return StandardCommand::None;
  const auto& shortcut = item.KeyboardShortcut();
  if (shortcut && !shortcut->empty()) {
    for (const auto& [standard, command] : kStandardShortcuts) {
      if (EqualIgnoringCase(*shortcut, standard)) return command;
    }
    return StandardCommand::None;
  }
  return item.PlainText() == "Delete" ? StandardCommand::Delete : StandardCommand::None;
}

bool MenuIsShown(const MenuItem& menu, QuitPlacement quit) {
  for (const MenuItem* entry : VisibleChildren(menu)) {
    if (entry->IsSeparator()) continue;
    switch (quit) {
      case QuitPlacement::InItsMenu: return true;
      case QuitPlacement::ApplicationMenu:
        if (StandardCommandOf(*entry) != StandardCommand::Quit) return true;
        break;
    }
  }
  return false;
}

double LayoutScale(TextExtent sample) {
  const double wider = static_cast<double>(sample.width) / kLayoutFont.width;
  const double higher = static_cast<double>(sample.height) / kLayoutFont.height;
  return std::max({1.0, wider, higher});
}

int ScaledLength(std::int32_t logical, double scale) { return static_cast<int>(std::lround(logical * scale)); }

Span LabelRoom(const Window& window, const Label& label) {
  const LabelProperties& l = label.Properties();
  Span room{0, window.Properties().Width};
  for (const auto& [name, control] : window.Controls()) {
    const auto* other = dynamic_cast<const Label*>(control.get());
    if (!other || other == &label || !other->Properties().Visible) continue;
    const LabelProperties& o = other->Properties();
    if (o.Top >= l.Top + l.Height || o.Top + o.Height <= l.Top) continue;  // no row in common
    if (o.Left >= l.Left + l.Width) room.right = std::min(room.right, o.Left);
    if (o.Left + o.Width <= l.Left) room.left = std::max(room.left, o.Left + o.Width);
  }
  return room;
}

namespace {
// Whether two labels' boxes share a row of pixels.
bool ShareARow(const LabelProperties& a, const LabelProperties& b) {
  return a.Top < b.Top + b.Height && b.Top < a.Top + a.Height;
}
}  // namespace

std::vector<const Label*> ReadingOrder(const Window& window) {
  std::vector<const Label*> labels;
  for (const auto& [name, control] : window.Controls()) {
    if (const auto* label = dynamic_cast<const Label*>(control.get())) labels.push_back(label);
  }
  std::stable_sort(labels.begin(), labels.end(), [](const Label* a, const Label* b) {
    const LabelProperties &p = a->Properties(), &q = b->Properties();
    return std::pair(p.Top, p.Left) < std::pair(q.Top, q.Left);
  });
  return labels;
}

const Label* CaptionOf(const Window& window, const Label& label) {
  const LabelProperties& l = label.Properties();
  const Label* caption = nullptr;
  for (const auto& [name, control] : window.Controls()) {
    const auto* other = dynamic_cast<const Label*>(control.get());
    if (!other || other == &label || !other->Properties().Visible) continue;
    const LabelProperties& o = other->Properties();
    if (!ShareARow(o, l) || o.Left + o.Width > l.Left) continue;
    if (!caption || o.Left + o.Width > caption->Properties().Left + caption->Properties().Width) caption = other;
  }
  return caption;
}

Span LabelSpan(Span box, int text_width, TextAlign align, Span room) {
  if (text_width <= box.Width()) return box;
  const int extra = text_width - box.Width();
  switch (align) {
    case TextAlign::Left:
      return {box.left, std::min(room.right, box.left + text_width)};
    case TextAlign::Right:
      return {std::max(room.left, box.right - text_width), box.right};
    case TextAlign::Center: {
      // Each side grows by half, as far as the nearer limit lets it, so the
      // text stays centred where the box was.
      const int side = std::min({(extra + 1) / 2, box.left - room.left, room.right - box.right});
      return {box.left - std::max(0, side), box.right + std::max(0, side)};
    }
  }
  return box;
}

}  // namespace platform
