#pragma once
// GTK's own calls for the wx screen on wx's GTK port, where wx has none: the
// process kept on a light theme, the application's icon from the icon
// theme, the names and relations a screen reader meets, GTK's own message
// box, waiting for the display server, and its connection going away.
// Built on the GTK port only.

#include <wx/defs.h>

#include <functional>
#include <string>
#include <string_view>

class wxTimer;

namespace platform::gtk {

// Windows are laid out for the light appearance (black text on a light
// background), so this process keeps a light theme whatever the desktop
// prefers: before GTK starts, a dark variant named in GTK_THEME is dropped;
// once it has started, a theme that still draws a dark background is
// replaced by its light variant, or by Adwaita where it has none.
void KeepLightThemeBeforeStart();
void KeepLightThemeAfterStart();

// Whether the icon `icon_name` is installed in the "hicolor" icon theme of
// one of the data folders, at any size.
bool IconInstalledInTheme(std::string_view icon_name);
// Every window the process opens carries the theme's icon `icon_name`.
void UseThemeIconForEveryWindow(std::string_view icon_name);

// The name a screen reader says for `widget`.
void SetAccessibleName(WXWidget widget, const std::string& name);
// `named` is labelled by `naming`, and `naming` is the label for `named`.
void RelateCaption(WXWidget named, WXWidget naming);

// GTK's modal message box with `text` and OK, titled `title`, over `owner`
// (null: centred on the screen); returns once it is dismissed, or cancelled
// because `ended` said so, asked by `watch` every `check_ms` milliseconds.
void RunMessageBox(WXWidget owner, const std::string& text, const std::string& title, wxTimer& watch,
                   int check_ms, const std::function<bool()>& ended);

// The descriptor of the connection to the display server (X11 or Wayland),
// for a wait to watch; -1 on another backend.
int DisplayConnection();

// From now on, `gone` is called as soon as the display server goes away
// while GTK runs (its main loop, a message box, an open menu, a call to the
// server): where X11 finds its connection lost (Xlib's I/O error handler,
// in place of GDK's, which ends the process with status 1), or where the
// connection hangs up while the main loop waits. `gone` never returns.
void WhenDisplayGoesAway(void (*gone)());

// Waits until the display server has done all that was asked of it.
void SyncDisplay();
// Sends what was asked of the display server without waiting.
void FlushDisplay();

}  // namespace platform::gtk
