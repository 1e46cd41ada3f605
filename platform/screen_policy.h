#pragma once
// What every screen does alike, decided once: which menus and entries are
// shown, how a "Cmd+" shortcut is written in a screen's own notation, which
// entries are standard commands that a native toolkit places, labels and
// enables itself, how a fixed layout grows with the system's text size, and
// where a label whose text is wider than its box may draw it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/label.h"

namespace platform {

class MenuItem;

// The visible children of a menu bar or menu, in order.
std::vector<MenuItem*> VisibleChildren(const MenuItem& item);

// "Cmd+Q" written with the screen's command key, for instance "Ctrl+Q";
// a shortcut without "Cmd+" is returned as it is.
std::string ShortcutNotation(std::string_view shortcut, std::string_view command_key);

enum class StandardCommand { None, Quit, Undo, Cut, Copy, Paste, Delete, SelectAll };

// The quit item by its class; the editing commands by their standard
// shortcut, and Delete, which has none on the Mac, by its standard name.
StandardCommand StandardCommandOf(const MenuItem& item);

// Layouts are measured in logical pixels made for a system font whose sample
// text kFontSample is kLayoutFont wide and high. Like dialog units, they grow
// with a larger font by the larger of the two ratios; they never shrink.
struct TextExtent {
  int width = 0;
  int height = 0;
};
inline constexpr std::string_view kFontSample = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
inline constexpr TextExtent kLayoutFont{422, 17};
double LayoutScale(TextExtent system_font_sample);

// A box on one line of a window's content area. LabelRoom gives it in layout
// pixels (the unit of a window's Width and a label's Left and Width); a screen
// converts it to its own unit (scaled pixels in the wx screen, character cells
// in the terminal) and LabelSpan works in whatever unit its arguments share.
struct Span {
  int left = 0;
  int right = 0;  // one past the last pixel
  int Width() const { return right - left; }
};

class Label;
class Window;

// The room a single-line label of `window` may draw its text in, in the
// layout's logical pixels: the window's width, less the boxes of the visible
// labels that share any of its rows, on either side of it.
Span LabelRoom(const Window& window, const Label& label);

// Where a single-line label draws a text `text_width` wide: its own box where
// the text fits; else wider, centred text growing alike on both sides, left-
// aligned text to the right, right-aligned text to the left, but never past
// `room` (the content area less the boxes of the controls beside it). Where
// even that is narrower than the text, the text must be shortened.
Span LabelSpan(Span box, int text_width, TextAlign align, Span room);

}  // namespace platform
