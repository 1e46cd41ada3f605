// GTK's own calls for the wx screen: theme, icon, screen reader, message box,
// display, and the display going away.

#include "platform/wx/gtk_native.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <wx/timer.h>
#ifdef GDK_WINDOWING_X11
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#endif
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#include <wayland-client.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gtk {

namespace {

// Windows are laid out for the light appearance (black text on a light
// background), so this process keeps a light theme whatever the desktop
// prefers. GTK_THEME ("Adwaita:dark") overrides every setting, so a dark
// variant named there is dropped before GTK starts (one theme load instead of
// two); once GTK has started, a theme that still draws a dark background is
// replaced by its light variant, or by Adwaita where it has none.
constexpr std::string_view kDarkVariant = ":dark";
constexpr std::string_view kDarkSuffix = "-dark";

std::string LightThemeName(std::string_view theme) {
  if (theme.ends_with(kDarkVariant)) theme.remove_suffix(kDarkVariant.size());
  if (theme.ends_with(kDarkSuffix)) theme.remove_suffix(kDarkSuffix.size());
  return std::string(theme);
}

// Whether the theme in force draws windows on a dark background: its
// background, rendered, has a relative luminance below one half. Themes are
// judged by what they draw, whatever their name ("HighContrastInverse").
bool ThemeIsDark() {
  GtkWidget* probe = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 4, 4);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);  // a theme that draws no background leaves it light
  cairo_paint(cr);
  gtk_render_background(gtk_widget_get_style_context(probe), cr, 0, 0, 4, 4);
  cairo_surface_flush(surface);
  const auto* pixel = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface));
  const double r = ((*pixel >> 16) & 0xFF) / 255.0, g = ((*pixel >> 8) & 0xFF) / 255.0, b = (*pixel & 0xFF) / 255.0;
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  gtk_widget_destroy(probe);
  return 0.2126 * r + 0.7152 * g + 0.0722 * b < 0.5;
}

// Makes `theme` this process's theme: GTK_THEME, where set, comes before the
// settings, and a change of the settings makes GTK load the theme again.
void UseTheme(GtkSettings* settings, const std::string& theme) {
  if (const char* forced = std::getenv("GTK_THEME"); forced && *forced) ::setenv("GTK_THEME", theme.c_str(), 1);
  g_object_set(settings, "gtk-application-prefer-dark-theme", FALSE, "gtk-theme-name", theme.c_str(), nullptr);
}

}  // namespace

void KeepLightThemeBeforeStart() {
  if (const char* theme = std::getenv("GTK_THEME"); theme && *theme) {
    ::setenv("GTK_THEME", LightThemeName(theme).c_str(), 1);
  }
}

void KeepLightThemeAfterStart() {
  GtkSettings* settings = gtk_settings_get_default();
  if (!settings || !ThemeIsDark()) return;  // each change reloads the theme: none where it is light
  gchar* current = nullptr;
  g_object_get(settings, "gtk-theme-name", &current, nullptr);
  const char* forced = std::getenv("GTK_THEME");
  std::string light = LightThemeName(forced && *forced ? forced : current ? current : "");
  g_free(current);
  if (!light.empty()) UseTheme(settings, light);  // the theme's own light variant
  if (ThemeIsDark()) UseTheme(settings, "Adwaita");  // a dark theme without one: GTK's own
}

// Whether the application's icon is installed where packages install
// theirs: in the "hicolor" theme, which every icon theme falls back to, in
// one of the data folders (XDG_DATA_HOME, XDG_DATA_DIRS), at any size. The
// folders are looked at rather than asked of GTK's icon theme, whose start
// alone costs more than a megabyte where the icon is not there to be drawn.
bool IconInstalledInTheme(std::string_view icon_name) {
  if (icon_name.empty()) return false;
  std::vector<std::string> roots{g_get_user_data_dir()};
  for (const gchar* const* dir = g_get_system_data_dirs(); *dir; ++dir) roots.emplace_back(*dir);
  for (const std::string& root : roots) {
    const std::string hicolor = root + "/icons/hicolor";
    GDir* sizes = g_dir_open(hicolor.c_str(), 0, nullptr);
    if (!sizes) continue;
    bool found = false;
    while (const gchar* size = g_dir_read_name(sizes)) {
      for (const char* kind : {".svg", ".png"}) {
        const std::string file = hicolor + "/" + size + "/apps/" + std::string(icon_name) + kind;
        found = found || g_file_test(file.c_str(), G_FILE_TEST_IS_REGULAR);
      }
    }
    g_dir_close(sizes);
    if (found) return true;
  }
  return false;
}

void UseThemeIconForEveryWindow(std::string_view icon_name) {
  gtk_window_set_default_icon_name(std::string(icon_name).c_str());
}

void SetAccessibleName(WXWidget widget, const std::string& name) {
  atk_object_set_name(gtk_widget_get_accessible(widget), name.c_str());
}

void RelateCaption(WXWidget named_widget, WXWidget naming_widget) {
  AtkObject* named = gtk_widget_get_accessible(named_widget);
  AtkObject* naming = gtk_widget_get_accessible(naming_widget);
  atk_object_add_relationship(named, ATK_RELATION_LABELLED_BY, naming);
  atk_object_add_relationship(naming, ATK_RELATION_LABEL_FOR, named);
}

void RunMessageBox(WXWidget owner, const std::string& text, const std::string& title, wxTimer& watch,
                   int check_ms, const std::function<bool()>& ended) {
  const std::unique_ptr<GtkWidget, void (*)(GtkWidget*)> box(
      gtk_message_dialog_new(owner ? GTK_WINDOW(owner) : nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO,
                             GTK_BUTTONS_OK, "%s", text.c_str()),
      gtk_widget_destroy);
  gtk_window_set_title(GTK_WINDOW(box.get()), title.c_str());
  gtk_window_set_position(GTK_WINDOW(box.get()), owner ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
  watch.Bind(wxEVT_TIMER, [&box, &ended](wxTimerEvent&) {
    if (ended()) gtk_dialog_response(GTK_DIALOG(box.get()), GTK_RESPONSE_CANCEL);
  });
  watch.Start(check_ms);
  gtk_dialog_run(GTK_DIALOG(box.get()));
  gtk_widget_hide(box.get());
}

int DisplayConnection() {
  GdkDisplay* display = gdk_display_get_default();
#ifdef GDK_WINDOWING_X11
  if (GDK_IS_X11_DISPLAY(display)) return ConnectionNumber(gdk_x11_display_get_xdisplay(display));
#endif
#ifdef GDK_WINDOWING_WAYLAND
  if (GDK_IS_WAYLAND_DISPLAY(display)) return wl_display_get_fd(gdk_wayland_display_get_wl_display(display));
#endif
  (void)display;
  return -1;
}

namespace {
void (*display_gone)() = nullptr;
}  // namespace

void WhenDisplayGoesAway(void (*gone)()) {
  display_gone = gone;
#ifdef GDK_WINDOWING_X11
  // Xlib calls it where a read or write on the connection fails, from
  // wherever GDK talks to the server; it must not return (Xlib would exit).
  if (GDK_IS_X11_DISPLAY(gdk_display_get_default())) {
    XSetIOErrorHandler([](Display*) -> int {
      display_gone();
      return 0;
    });
  }
#endif
  // Watched at a higher priority than GDK's own event source: once this is
  // ready, GLib checks no source of a lower priority in that round, so GDK's
  // (which ends the process with status 1 on a Wayland hang-up) never sees it.
  const int fd = DisplayConnection();
  if (fd < 0) return;
  g_unix_fd_add_full(
      G_PRIORITY_HIGH, fd, static_cast<GIOCondition>(G_IO_HUP | G_IO_ERR),
      [](int, GIOCondition, gpointer) -> gboolean {
        display_gone();
        return G_SOURCE_REMOVE;
      },
      nullptr, nullptr);
}

void SyncDisplay() { gdk_display_sync(gdk_display_get_default()); }

void FlushDisplay() { gdk_display_flush(gdk_display_get_default()); }

}  // namespace platform::gtk
