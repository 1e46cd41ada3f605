#pragma once
// The names a desktop knows an application's windows by, from what its build
// records about it (BundleInfo): the two halves of the X11 window class.

#include <string>

#include "platform/bundle.h"

namespace platform {

struct WindowClass {
  // The instance half: also GTK's program name and so the Wayland app id.
  std::string instance;
  // The class half.
  std::string class_name;
};

// Both halves are the identifier (the desktop entry's id) where the bundle has
// one, so that docks and task switchers find the entry. Without one, the
// instance is the name in lower case, as the executable is named, and the
// class is the name as it is written, capitals kept, as X11 programs name
// their class ("xterm", "XTerm") and as GTK does by default.
WindowClass WindowClassOf(const BundleInfo& bundle);

}  // namespace platform
