// AppKit calls for the native screen on macOS: ending a native alert's modal
// loop and bringing a window to the front.

#include "platform/wx/mac_app.h"

#import <AppKit/AppKit.h>

namespace platform {

void AbortAppKitModalLoop() {
  // wxMessageDialog::ShowModal shows an NSAlert with [alert runModal]
  // (src/osx/cocoa/msgdlg.mm), a loop of AppKit's own that wxDialog's
  // EndModal does not reach. Apple's documentation of abortModal: it "must
  // be used instead of stopModal ... when you need to stop a modal event loop
  // from anywhere other than a callout from that event loop", a timer's
  // callback among them; runModal then returns NSModalResponseAbort, which
  // wx takes for Cancel. wx's timers fire during the alert because it adds
  // them to the run loop's common modes (src/osx/core/timer.cpp).
  [NSApp abortModal];
}

void BringToFront(void* ns_window) {
  NSWindow* window = static_cast<NSWindow*>(ns_window);
  // A program started from a terminal, even the executable inside the
  // bundle, is not activated by the system as one opened from Finder is, and
  // wx activates it only when it runs outside a bundle. Up to macOS 13
  // activateIgnoringOtherApps: makes it the active application; from macOS 14
  // on that flag has no effect and activation is cooperative ("activate":
  // "Activates the receiver app, if appropriate"), so the window is also
  // ordered to the front with orderFrontRegardless, which Apple documents as
  // moving it to the front of its level "even if its application isn't active".
  [NSApp setActivationPolicy:NSApplicationActivationPolicyRegular];
#if defined(MAC_OS_VERSION_14_0) && MAC_OS_X_VERSION_MAX_ALLOWED >= MAC_OS_VERSION_14_0
  if (@available(macOS 14.0, *)) {
    [NSApp activate];
  } else {
    [NSApp activateIgnoringOtherApps:YES];
  }
#else
  [NSApp activateIgnoringOtherApps:YES];
#endif
  [window makeKeyAndOrderFront:nil];
  [window orderFrontRegardless];
}

}  // namespace platform
