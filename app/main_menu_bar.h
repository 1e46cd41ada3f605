#pragma once
// The menu bar: File with Quit, Edit with the standard editing commands. One
// shared instance per run, built on its first request; the application object
// and the report window both carry it. No entry runs code of the program:
// Quit's own action ends the application, and the platform enables the Edit
// entries only when something can handle them.

#include "platform/menu_item.h"
#include "platform/object.h"

class MainMenuBar : public platform::MenuBar {
 public:
  static constexpr platform::ClassInfo kClassInfo{"MainMenuBar"};

  void Constructor();
  // Builds the File menu.
  void Untitled0();
  // Builds the Edit menu.
  void Untitled1();
};

// The shared instance, created and constructed on the first request.
platform::Ref<class MainMenuBar> MainMenuBar();
// Empties the instance's slot and releases the slot's reference (at exit).
void FinaliseMainMenuBar();
