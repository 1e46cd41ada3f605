// The native screen on wxWidgets: frames, static texts, menu bars and
// message boxes, the windows' class, app id and icon, what a screen reader
// meets, and the GTK theme kept light.

#include "platform/wx/wx_screen.h"

#include "platform/wx/stock_ids.h"

#include <wx/bmpbndl.h>
#include <wx/iconbndl.h>
#include <wx/wx.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif
#ifdef __WXOSX__
#include "platform/wx/mac_app.h"
#endif

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/label.h"
#include "platform/menu_item.h"
#include "platform/screen_policy.h"
#include "platform/termination.h"
#include "platform/text.h"
#include "platform/window.h"

namespace platform {

namespace {

wxString FromUtf8(std::string_view text) { return wxString::FromUTF8(text.data(), text.size()); }

wxColour ToWx(Color c) { return wxColour(c.Red(), c.Green(), c.Blue()); }

// "Cmd+Q" becomes wx's "Ctrl+Q", which wx maps to Command on macOS.
wxString Accelerator(const std::string& shortcut) { return FromUtf8(ShortcutNotation(shortcut, "Ctrl+")); }

long LabelStyle(const LabelProperties& p) {
  // Shortened with an ellipsis only where there is no room to show it whole.
  long style = wxST_NO_AUTORESIZE | (p.MultiLine ? 0 : wxST_ELLIPSIZE_END);
  switch (p.TextAlign) {
    case TextAlign::Left: return style | wxALIGN_LEFT;
    case TextAlign::Center: return style | wxALIGN_CENTRE_HORIZONTAL;
    case TextAlign::Right: return style | wxALIGN_RIGHT;
  }
  return style | wxALIGN_LEFT;
}

wxString LabelText(const Label& label) { return wxControl::EscapeMnemonics(FromUtf8(label.ShownText())); }

#ifdef __WXGTK__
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

void KeepLightThemeBeforeStart() {
  if (const char* theme = std::getenv("GTK_THEME"); theme && *theme) {
    ::setenv("GTK_THEME", LightThemeName(theme).c_str(), 1);
  }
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
#endif

// The system font's sample text, as this screen draws it.
TextExtent SystemFontSample() {
  wxScreenDC dc;
  dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  const wxSize size = dc.GetTextExtent(FromUtf8(kFontSample));
  return {size.GetWidth(), size.GetHeight()};
}

// wx on macOS shows Quit in the application menu and hides the stock Quit
// entry in the menu it was appended to (wxMenu::DoRearrange in
// src/osx/menu_osx.cpp); the other ports show it where it was put.
#ifdef __WXOSX__
constexpr QuitPlacement kQuitPlacement = QuitPlacement::ApplicationMenu;
#else
constexpr QuitPlacement kQuitPlacement = QuitPlacement::InItsMenu;
#endif

// How often a waiting screen looks whether the run was asked to end.
constexpr int kTerminationCheck = 100;  // milliseconds

class ScreenApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

// The application's icon, as the desktop shows it beside its windows: the
// icon theme's where it is installed (GTK then draws it at every size the
// theme holds, and follows a change of theme), else the built-in one.
class AppIcon {
 public:
  explicit AppIcon(const BundleInfo& bundle) {
#ifdef __WXOSX__
    (void)bundle;  // macOS windows carry no icon: the Dock shows the bundle's
    return;
#endif
#ifdef __WXGTK__
    if (InstalledInTheme(bundle.icon_name)) {
      gtk_window_set_default_icon_name(std::string(bundle.icon_name).c_str());  // every window the process opens
      return;
    }
#endif
    if (bundle.icon_svg.empty()) return;
    const std::string svg(bundle.icon_svg);  // nanosvg needs the text NUL-terminated
    // Drawn once, at the largest size, and scaled down to the sizes title
    // bars and window lists use; the window manager scales the nearest.
    // Each drawing of the SVG costs about two million instructions at start-up.
    constexpr int kLargest = 64;
    const wxImage large = wxBitmapBundle::FromSVG(svg.c_str(), wxSize(kLargest, kLargest))
                              .GetBitmap(wxSize(kLargest, kLargest))
                              .ConvertToImage();
    if (!large.IsOk()) return;
    for (int size : {16, 32, 48, kLargest}) {
      wxIcon sized;
      sized.CopyFromBitmap(wxBitmap(size == kLargest ? large : large.Scale(size, size, wxIMAGE_QUALITY_HIGH)));
      if (sized.IsOk()) built_in_.AddIcon(sized);
    }
  }

  void Put(wxTopLevelWindow& window) const {
    if (!built_in_.IsEmpty()) window.SetIcons(built_in_);
  }

 private:
#ifdef __WXGTK__
  // Whether the application's icon is installed where packages install
  // theirs: in the "hicolor" theme, which every icon theme falls back to, in
  // one of the data folders (XDG_DATA_HOME, XDG_DATA_DIRS), at any size. The
  // folders are looked at rather than asked of GTK's icon theme, whose start
  // alone costs more than a megabyte where the icon is not there to be drawn.
  static bool InstalledInTheme(std::string_view icon_name) {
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
#endif

  wxIconBundle built_in_;
};

class WxScreen : public Screen {
 public:
  explicit WxScreen(const BundleInfo& bundle) : app_name_(FromUtf8(bundle.name)), icon_(bundle) {}

  ~WxScreen() override {
    for (auto& [window, native] : windows_) native.frame->Destroy();
    windows_.clear();
    wxEntryCleanup();
  }

  void SetHighResolution(bool) override {
    // wx 3.2 follows the display's scale factor on GTK; on macOS the bundle's
    // NSHighResolutionCapable says it. Nothing more to switch on here.
  }

  void ShowApplicationMenuBar(const MenuBar& bar) override {
#ifdef __WXOSX__
    // The bar macOS shows while no window is in front.
    wxMenuBar::MacSetCommonMenuBar(BuildMenuBar(bar, app_items_));
    wxTheApp->Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
      auto item = app_items_.find(event.GetId());
      if (item != app_items_.end() && events_) events_->MenuItemChosen(*item->second);
    });
#else
    (void)bar;  // elsewhere a menu bar belongs to a window
#endif
  }

  void ShowWindow(const Window& window) override {
    const WindowProperties& p = window.Properties();
    long style = wxCAPTION | wxSYSTEM_MENU | wxCLIP_CHILDREN;
    if (p.CloseButton) style |= wxCLOSE_BOX;
    if (p.MinimizeButton) style |= wxMINIMIZE_BOX;
    if (p.MaximizeButton) style |= wxMAXIMIZE_BOX;
    if (p.Resizeable) style |= wxRESIZE_BORDER;

    NativeWindow& native = windows_[&window];
    native.frame = new wxFrame(nullptr, wxID_ANY, FromUtf8(p.Title), wxDefaultPosition,
                               wxDefaultSize, style);
    icon_.Put(*native.frame);
    if (window.MenuBar() && p.MenuBarVisible) {
      native.frame->SetMenuBar(BuildMenuBar(*window.MenuBar(), native.items));
    }
    auto* content = new wxPanel(native.frame);
    if (p.HasBackColor) content->SetBackgroundColour(ToWx(p.BackColor));
    std::map<const Control*, std::string_view> names;
    for (const auto& [name, control] : window.Controls()) names[control.get()] = name;
    // Created in reading order, which is the order a screen reader meets
    // them in (the toolkit's children are read in the order they were added).
    for (const Label* label : ReadingOrder(window)) {
      const LabelProperties& l = label->Properties();
      auto* text = new wxStaticText(content, wxID_ANY, LabelText(*label), wxPoint(Scaled(l.Left), Scaled(l.Top)),
                                    wxSize(Scaled(l.Width), Scaled(l.Height)), LabelStyle(l),
                                    FromUtf8(names[label]));
      // Set every colour, black too: a toolkit's default text colour is not black.
      text->SetForegroundColour(ToWx(l.TextColor));
      text->Show(l.Visible);
      text->Enable(l.Enabled);
      native.labels[label] = text;
    }
    for (const auto& [label, text] : native.labels) Place(window, *label, *text);
    NameForScreenReaders(window, native, *content);

    native.frame->SetClientSize(Scaled(p.Width), Scaled(p.Height));
    if (p.Resizeable) {
      native.frame->SetMinClientSize(wxSize(Scaled(p.MinWidth), Scaled(p.MinHeight)));
      native.frame->SetMaxClientSize(wxSize(Scaled(p.MaxWidth), Scaled(p.MaxHeight)));
    } else {
      native.frame->SetMinClientSize(wxSize(Scaled(p.Width), Scaled(p.Height)));
      native.frame->SetMaxClientSize(wxSize(Scaled(p.Width), Scaled(p.Height)));
    }
#ifdef __WXOSX__
    native.frame->EnableFullScreenView(p.FullScreenButton);
#endif
    if (p.Placement == kCentredOnMainScreen) native.frame->CentreOnScreen();

    const Window* key = &window;
    native.frame->Bind(wxEVT_MENU, [this, key](wxCommandEvent& event) { MenuChosen(key, event); });
    native.frame->Bind(wxEVT_CLOSE_WINDOW, [this, key](wxCloseEvent& event) {
      if (events_ && event.CanVeto()) {
        event.Veto();  // the run time decides, and closes the frame through CloseWindow
        events_->WindowCloseRequested(*key);
      } else if (events_) {
        events_->WindowCloseRequested(*key);
      } else {
        event.Veto();  // not while start-up still runs
      }
    });
    native.frame->Show(p.Visible);
    native.frame->Raise();
#ifdef __WXOSX__
    if (p.Visible) BringToFront(native.frame->GetWXWindow());
#endif
  }

  void CloseWindow(const Window& window) override {
    auto it = windows_.find(&window);
    if (it == windows_.end()) return;
    it->second.frame->Destroy();
    windows_.erase(it);
  }

  void LabelTextChanged(const Label& label) override {
    if (wxStaticText* text = Find(label)) {  // found only where the label's window is shown
      text->SetLabel(LabelText(label));
      Place(*label.Owner(), label, *text);
    }
  }

  void LabelColorChanged(const Label& label) override {
    if (wxStaticText* text = Find(label)) {
      text->SetForegroundColour(ToWx(label.TextColor()));
      text->Refresh();
    }
  }

  void ShowMessage(std::string_view text, const Window* parent) override {
    auto it = parent ? windows_.find(parent) : windows_.end();
    wxWindow* owner = it == windows_.end() ? nullptr : it->second.frame;
    // The box closes by itself when the run is asked to end; the run time then ends it.
    wxTimer watch;
#ifdef __WXGTK__
    // GTK's own message box, run by GTK, rather than wxMessageDialog: its
    // ShowModal first releases the mouse through the display's pointer
    // (wxWindow::GTKReleaseMouseAndNotify), and on a Wayland seat that has no
    // keyboard or pointer, as on a kiosk or a touch-only machine, GDK has no
    // such device and the process died with SIGSEGV before the box showed.
    // The box is the one wx builds: a modal GtkMessageDialog with OK, over
    // its owner, titled with the application's name.
    const std::string message(text);
    const std::unique_ptr<GtkWidget, void (*)(GtkWidget*)> box(
        gtk_message_dialog_new(owner ? GTK_WINDOW(owner->GetHandle()) : nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO,
                               GTK_BUTTONS_OK, "%s", message.c_str()),
        gtk_widget_destroy);
    gtk_window_set_title(GTK_WINDOW(box.get()), app_name_.utf8_str());
    gtk_window_set_position(GTK_WINDOW(box.get()), owner ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
    watch.Bind(wxEVT_TIMER, [&box](wxTimerEvent&) {
      if (TerminationSignal()) gtk_dialog_response(GTK_DIALOG(box.get()), GTK_RESPONSE_CANCEL);
    });
    watch.Start(kTerminationCheck);
    gtk_dialog_run(GTK_DIALOG(box.get()));
    gtk_widget_hide(box.get());
#else
    wxMessageDialog box(owner, FromUtf8(text), app_name_, wxOK | wxCENTRE);
    watch.Bind(wxEVT_TIMER, [&box](wxTimerEvent&) {
      if (!TerminationSignal()) return;
#ifdef __WXOSX__
      AbortAppKitModalLoop();  // the box is an NSAlert in AppKit's own modal loop
#else
      box.EndModal(wxID_CANCEL);
#endif
    });
    watch.Start(kTerminationCheck);
    box.ShowModal();
#endif
    watch.Stop();
    ClearAway(owner);
  }

  void RunEventLoop(ScreenEvents& events) override {
    events_ = &events;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      if (int signal = TerminationSignal(); signal && events_) events_->Interrupted(128 + signal);
    });
    watch.Start(kTerminationCheck);
    if (!end_requested_) wxTheApp->MainLoop();
    events_ = nullptr;
  }

  void EndEventLoop() override {
    end_requested_ = true;
    if (wxTheApp->IsMainLoopRunning()) wxTheApp->ExitMainLoop();
  }

 private:
  struct NativeWindow {
    wxFrame* frame = nullptr;
    std::map<const Label*, wxStaticText*> labels;
    std::map<int, MenuItem*> items;  // menu id to entry
  };

  wxMenuBar* BuildMenuBar(const MenuBar& bar, std::map<int, MenuItem*>& items) {
    auto* native = new wxMenuBar;
    for (const MenuItem* menu : VisibleChildren(bar)) {
      if (!MenuIsShown(*menu, kQuitPlacement)) {
        // Its Quit is the application menu's, which wx builds into every
        // menu bar with the stock id and Ctrl+Q, that is Cmd-Q (CreateAppleMenu
        // in src/osx/menu_osx.cpp); its command comes here by that id.
        for (MenuItem* entry : VisibleChildren(*menu)) {
          if (StockId(*entry) == wxID_EXIT) items[wxID_EXIT] = entry;
        }
        continue;
      }
      auto* entries = new wxMenu;
      for (MenuItem* entry : VisibleChildren(*menu)) {
        if (entry->IsSeparator()) {
          entries->AppendSeparator();
          continue;
        }
        int id = StockId(*entry);
        if (id == wxID_ANY) id = wxWindow::NewControlId();
        wxString text = FromUtf8(entry->Text());
        if (const auto& shortcut = entry->KeyboardShortcut(); shortcut && !shortcut->empty()) {
          text += "\t" + Accelerator(*shortcut);
        }
        entries->Append(id, text);
        entries->Enable(id, entry->IsEnabled());
        items[id] = entry;
      }
      native->Append(entries, FromUtf8(menu->Text()));
    }
    return native;
  }

  void MenuChosen(const Window* window, wxCommandEvent& event) {
    auto it = windows_.find(window);
    if (it == windows_.end() || !events_) return;
    auto item = it->second.items.find(event.GetId());
    if (item != it->second.items.end()) events_->MenuItemChosen(*item->second);
  }

  // A length of the layout in this screen's pixels, grown with the system font.
  int Scaled(std::int32_t logical) const { return ScaledLength(logical, scale_); }

  // What a screen reader says: each label that stands after a caption is
  // labelled by it (and the caption is the label for it), and the content
  // area, which holds the focus once the window opens, is named after the
  // window. The labels' own names are their texts (Place).
  static void NameForScreenReaders(const Window& window, const NativeWindow& native, wxWindow& content) {
#ifdef __WXGTK__
    atk_object_set_name(gtk_widget_get_accessible(content.GetHandle()), window.Properties().Title.c_str());
    for (const auto& [label, text] : native.labels) {
      const Label* caption = CaptionOf(window, *label);
      if (!caption) continue;
      AtkObject* named = gtk_widget_get_accessible(text->GetHandle());
      AtkObject* naming = gtk_widget_get_accessible(native.labels.at(caption)->GetHandle());
      atk_object_add_relationship(named, ATK_RELATION_LABELLED_BY, naming);
      atk_object_add_relationship(naming, ATK_RELATION_LABEL_FOR, named);
    }
#else
    (void)window, (void)native, (void)content;  // wx's own accessibility serves the other ports
#endif
  }

  // A single-line label whose text is wider than its box draws it wider, as
  // far as the content area and the controls beside it allow (the label's own
  // properties stay as they are); only beyond that is the text shortened, and
  // then the whole text is its tooltip. Its accessible name is always the
  // label's text as the program set it.
  void Place(const Window& window, const Label& label, wxStaticText& text) {
    const LabelProperties& l = label.Properties();
    const std::string whole = ForDisplay(label.Text());
#ifdef __WXGTK__
    atk_object_set_name(gtk_widget_get_accessible(text.GetHandle()), whole.c_str());
#endif
    if (l.MultiLine) return;
    const Span box{Scaled(l.Left), Scaled(l.Left + l.Width)};
    const int top = Scaled(l.Top), bottom = Scaled(l.Top + l.Height);
    const Span logical = LabelRoom(window, label);
    const Span room{Scaled(logical.left), Scaled(logical.right)};
    const int needed = text.GetTextExtent(text.GetLabelText()).GetWidth();
    const Span span = LabelSpan(box, needed, l.TextAlign, room);
    text.SetSize(span.left, top, span.Width(), bottom - top);
    if (span.Width() < needed) {
      text.SetToolTip(FromUtf8(whole));
    } else {
      text.UnsetToolTip();
    }
  }

  // The program's next step may block (a command runs): before it does, the
  // dismissed box leaves the screen and the window beneath is drawn again,
  // without handling any of the user's input meanwhile.
  static void ClearAway(wxWindow* owner) {
#ifdef __WXGTK__
    gdk_display_sync(gdk_display_get_default());  // the box's window is gone at the server
#endif
    if (owner) {
      owner->Refresh();
      owner->Update();
    }
#ifdef __WXGTK__
    gdk_display_flush(gdk_display_get_default());
#endif
  }

  wxStaticText* Find(const Label& label) {
    const Window* window = label.Owner();
    auto it = windows_.find(window);
    if (it == windows_.end()) return nullptr;
    auto text = it->second.labels.find(&label);
    return text == it->second.labels.end() ? nullptr : text->second;
  }

  wxString app_name_;
  AppIcon icon_;
  double scale_ = LayoutScale(SystemFontSample());
  std::map<const Window*, NativeWindow> windows_;
  std::map<int, MenuItem*> app_items_;
  ScreenEvents* events_ = nullptr;
  bool end_requested_ = false;
};

}  // namespace

std::unique_ptr<Screen> OpenWxScreen(const BundleInfo& bundle, std::string& why) {
#if defined(__WXGTK__)
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!x11 || !*x11) && (!wayland || !*wayland)) {
    why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return nullptr;
  }
  KeepLightThemeBeforeStart();
#elif defined(__WXOSX__)
  // Over SSH a window would open on the Mac's own screen, not in front of the
  // user who started the program: the terminal serves them instead.
  if (const char* ssh = std::getenv("SSH_CONNECTION"); ssh && *ssh) {
    why = "the session was reached over SSH";
    return nullptr;
  }
#endif
  wxApp::SetInstance(new ScreenApp);
  // GTK takes the program's name from argv[0]. Desktops match a window with
  // its desktop entry by the entry's id, so the name is the identifier: it
  // becomes the instance half of the X11 window class and the Wayland app id
  // (GTK 3 sends g_get_prgname() with xdg_toplevel.set_app_id).
  static std::string name = [&] {
    std::string id(bundle.identifier.empty() ? bundle.name : bundle.identifier);
    if (bundle.identifier.empty()) {
      for (char& c : id) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return id;
  }();
  static char* argv[] = {name.data(), nullptr};
  int argc = 1;
  if (!wxEntryStart(argc, argv)) {
    why = "the display cannot be opened";
    return nullptr;
  }
#ifdef __WXGTK__
  KeepLightThemeAfterStart();
#endif
  wxTheApp->SetAppName(FromUtf8(bundle.name));
#ifdef __WXGTK__
  // wx's GTK port makes the application's display name the class half of the
  // X11 window class (wxTopLevelWindowGTK::Create calls gdk_set_program_class),
  // and shows it nowhere else we use: it is the identifier too.
  wxTheApp->SetAppDisplayName(FromUtf8(name));
#endif
  wxTheApp->SetExitOnFrameDelete(false);
  wxTheApp->CallOnInit();
  return std::make_unique<WxScreen>(bundle);
}

}  // namespace platform
