// Where a label's text stands once it is wider than its box.

#include "platform/label_span.h"

#include <algorithm>

namespace platform {

Span LabelSpan(Span box, int text_width, TextAlign align, Span room) {
  if (text_width <= box.Width()) return box;
  const int extra = text_width - box.Width();
  // A box may already stick out of its room (past the window's edge, or
  // into a control beside it): the text keeps at least its box.
  switch (align) {
    case TextAlign::Left:
      return {box.left, std::max(box.right, std::min(room.right, box.left + text_width))};
    case TextAlign::Right:
      return {std::min(box.left, std::max(room.left, box.right - text_width)), box.right};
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
