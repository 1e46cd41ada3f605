#pragma once
// Describes live windows and menus for a screen (window_description.h): the
// one place that walks a window's controls and a menu tree for a screen, and
// that finds the entry a screen reports chosen by its identifier.

#include <vector>

#include "platform/label_span.h"
#include "platform/menu_policy.h"
#include "platform/screen.h"
#include "platform/window_description.h"

namespace platform {

class Label;
class MenuItem;
class Window;

// Everything `window` shows, as `screen` shows it, named `id`.
WindowDescription DescribeWindow(const Window& window, const ScreenTraits& screen, int id = 0);
// A menu tree as `screen` shows it, its entries numbered from 0 (the item itself).
MenuDescription DescribeMenu(const MenuItem& item, const ScreenTraits& screen);
// The entry of the tree under `item` that DescribeMenu numbered `id`, or null.
MenuItem* DescribedItem(const MenuItem& item, int id);

// The quit item by its class; the editing commands by their standard
// shortcut, and Delete, which has none on the Mac, by its standard name.
StandardCommand StandardCommandOf(const MenuItem& item);

// How a window's labels stand to each other, each part of its description:

// The room a single-line label of `window` may draw its text in, in layout
// pixels: the window's width, less the boxes of the visible labels that
// share any of its rows, on either side of it.
Span LabelRoom(const Window& window, const Label& label);

// The order in which a screen reader meets a window's labels: row by row
// from the top (by their boxes' tops), from left to right within a row.
std::vector<const Label*> ReadingOrder(const Window& window);

// The label that names `label` for a screen reader: the nearest visible label
// that ends left of it on a row they share (a caption before its value), or
// none where no label stands before it.
const Label* CaptionOf(const Window& window, const Label& label);

}  // namespace platform
