#pragma once
// What the native screen needs of AppKit itself on macOS, where wx does not
// offer it: ending an alert's modal loop, and bringing a window to the front.
// Compiled only on Apple (mac_app.mm).

namespace platform {

// Ends the modal loop AppKit runs for a native alert, from a timer.
void AbortAppKitModalLoop();

// Brings the application and `ns_window` (an NSWindow*) in front of the
// other applications' windows, however the program was started.
void BringToFront(void* ns_window);

}  // namespace platform
