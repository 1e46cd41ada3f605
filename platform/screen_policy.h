#pragma once
// What every screen does alike, decided once: which menus and entries are
// shown, how a "Cmd+" shortcut is written in a screen's own notation, which
// entries are standard commands that a native toolkit places, labels and
// enables itself, how a fixed layout grows with the system's text size,
// where a label whose text is wider than its box may draw it, and in which
// order and under which names a screen reader meets the labels.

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

// Where a screen shows the Quit entry: in its own menu, or in the
// application menu (macOS), which takes Quit out of the menu it was put in.
enum class QuitPlacement { InItsMenu, ApplicationMenu };

// Whether a menu bar shows `menu`: only where it keeps a visible entry that
// is not a separator once Quit has gone where `quit` says, so a File menu
// holding only Quit is not shown on macOS.
bool MenuIsShown(const MenuItem& menu, QuitPlacement quit);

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
// A length of the layout at `scale`, in the screen's pixels: rounded to the
// nearest pixel, so that 10.6 pixels are 11, not cut to 10.
int ScaledLength(std::int32_t logical, double scale);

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

// The order in which a screen reader meets a window's labels: row by row
// from the top (by their boxes' tops), from left to right within a row.
std::vector<const Label*> ReadingOrder(const Window& window);

// The label that names `label` for a screen reader: the nearest visible label
// that ends left of it on a row they share (a caption before its value), or
// none where no label stands before it.
const Label* CaptionOf(const Window& window, const Label& label);

// Where a single-line label draws a text `text_width` wide: its own box where
// the text fits; else wider, centred text growing alike on both sides, left-
// aligned text to the right, right-aligned text to the left, but never past
// `room` (the content area less the boxes of the controls beside it). Where
// even that is narrower than the text, the text must be shortened.
Span LabelSpan(Span box, int text_width, TextAlign align, Span room);

}  // namespace platform
