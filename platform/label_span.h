#pragma once
// Where a single-line label draws a text wider than its box, decided alike
// by every screen in whatever unit the screen measures in.

#include "platform/text_align.h"

namespace platform {

// A stretch of one line of a window's content area. Its unit is its user's:
// layout pixels in a WindowDescription, scaled pixels in the wx screen,
// character cells in the terminal; LabelSpan works in whatever unit its
// arguments share.
struct Span {
  int left = 0;
  int right = 0;  // one past the last unit
  int Width() const { return right - left; }
  friend bool operator==(Span, Span) = default;
};

// Where a single-line label draws a text `text_width` wide: its own box where
// the text fits; else wider, centred text growing alike on both sides, left-
// aligned text to the right, right-aligned text to the left, but never past
// `room` (the content area less the boxes of the controls beside it), and
// never narrower than its box, also where the box already sticks out of the
// room. Where even that is narrower than the text, the text must be shortened.
Span LabelSpan(Span box, int text_width, TextAlign align, Span room);

}  // namespace platform
