// The native screen on wxWidgets: frames, static texts, menu bars and
// message boxes, and the GTK theme kept light.

#include "platform/wx/wx_screen.h"

#include <wx/wx.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

#include <cctype>
#include <cstdlib>
#include <map>
#include <string_view>

#include "platform/label.h"
#include "platform/menu_item.h"
#include "platform/screen_policy.h"
#include "platform/termination.h"
#include "platform/window.h"

namespace platform {

namespace {

wxString FromUtf8(std::string_view text) { return wxString::FromUTF8(text.data(), text.size()); }

wxColour ToWx(Color c) { return wxColour(c.Red(), c.Green(), c.Blue()); }

// Stock ids let each port place and label the standard entries natively:
// macOS moves Quit into the application menu.
int StockId(const MenuItem& item) {
  switch (StandardCommandOf(item)) {
    case StandardCommand::None: return wxID_ANY;
    case StandardCommand::Quit: return wxID_EXIT;
    case StandardCommand::Undo: return wxID_UNDO;
    case StandardCommand::Cut: return wxID_CUT;
    case StandardCommand::Copy: return wxID_COPY;
    case StandardCommand::Paste: return wxID_PASTE;
    case StandardCommand::Delete: return wxID_DELETE;
    case StandardCommand::SelectAll: return wxID_SELECTALL;
  }
  return wxID_ANY;
}

// "Cmd+Q" becomes wx's "Ctrl+Q", which wx maps to Command on macOS.
wxString Accelerator(const std::string& shortcut) { return FromUtf8(ShortcutNotation(shortcut, "Ctrl+")); }

long LabelStyle(const LabelProperties& p) {
  long style = wxST_NO_AUTORESIZE;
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
// background), so this process keeps GTK's light variant of the user's theme
// whatever the desktop prefers. GTK_THEME ("Adwaita:dark") overrides every
// setting, so its variant is dropped before GTK starts; the settings' dark
// preference and a "-dark" theme are undone once it has.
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

void KeepLightThemeAfterStart() {
  GtkSettings* settings = gtk_settings_get_default();
  if (!settings) return;
  // Each change makes GTK load its theme again: change only what is dark.
  gboolean prefer_dark = FALSE;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, nullptr);
  if (prefer_dark) g_object_set(settings, "gtk-application-prefer-dark-theme", FALSE, nullptr);
  gchar* theme = nullptr;
  g_object_get(settings, "gtk-theme-name", &theme, nullptr);
  if (theme) {
    std::string light = LightThemeName(theme);
    if (light != theme) g_object_set(settings, "gtk-theme-name", light.c_str(), nullptr);
    g_free(theme);
  }
}
#endif

// How often a waiting screen looks whether the run was asked to end.
constexpr int kTerminationCheck = 100;  // milliseconds

class ScreenApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

class WxScreen : public Screen {
 public:
  explicit WxScreen(std::string_view app_name) : app_name_(FromUtf8(app_name)) {}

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
    if (window.MenuBar() && p.MenuBarVisible) {
      native.frame->SetMenuBar(BuildMenuBar(*window.MenuBar(), native.items));
    }
    auto* content = new wxPanel(native.frame);
    if (p.HasBackColor) content->SetBackgroundColour(ToWx(p.BackColor));
    for (const auto& [name, control] : window.Controls()) {
      const auto* label = dynamic_cast<const Label*>(control.get());
      if (!label) continue;
      const LabelProperties& l = label->Properties();
      auto* text = new wxStaticText(content, wxID_ANY, LabelText(*label), wxPoint(l.Left, l.Top),
                                    wxSize(l.Width, l.Height), LabelStyle(l), FromUtf8(name));
      // Set every colour, black too: a toolkit's default text colour is not black.
      text->SetForegroundColour(ToWx(l.TextColor));
      text->Show(l.Visible);
      text->Enable(l.Enabled);
      native.labels[label] = text;
    }

    native.frame->SetClientSize(p.Width, p.Height);
    if (p.Resizeable) {
      native.frame->SetMinClientSize(wxSize(p.MinWidth, p.MinHeight));
      native.frame->SetMaxClientSize(wxSize(p.MaxWidth, p.MaxHeight));
    } else {
      native.frame->SetMinClientSize(wxSize(p.Width, p.Height));
      native.frame->SetMaxClientSize(wxSize(p.Width, p.Height));
    }
#ifdef __WXOSX__
    native.frame->EnableFullScreenView(p.FullScreenButton);
#endif
    if (p.Placement == 2) native.frame->CentreOnScreen();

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
  }

  void CloseWindow(const Window& window) override {
    auto it = windows_.find(&window);
    if (it == windows_.end()) return;
    it->second.frame->Destroy();
    windows_.erase(it);
  }

  void LabelTextChanged(const Label& label) override {
    if (wxStaticText* text = Find(label)) text->SetLabel(LabelText(label));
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
    wxMessageDialog box(owner, FromUtf8(text), app_name_, wxOK | wxCENTRE);
    // The box closes by itself when the run is asked to end; the run time then ends it.
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&box](wxTimerEvent&) {
      if (!TerminationSignal()) return;
#ifdef __WXGTK__
      gtk_dialog_response(GTK_DIALOG(box.GetHandle()), GTK_RESPONSE_CANCEL);
#else
      box.EndModal(wxID_CANCEL);
#endif
    });
    watch.Start(kTerminationCheck);
    box.ShowModal();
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
  std::map<const Window*, NativeWindow> windows_;
  std::map<int, MenuItem*> app_items_;
  ScreenEvents* events_ = nullptr;
  bool end_requested_ = false;
};

}  // namespace

std::unique_ptr<Screen> OpenWxScreen(std::string_view app_name, std::string& why) {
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
  // GTK takes the program's name, and so its windows' class, from argv[0].
  static std::string name = [&] {
    std::string lower(app_name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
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
  wxTheApp->SetAppName(FromUtf8(app_name));
  wxTheApp->SetExitOnFrameDelete(false);
  wxTheApp->CallOnInit();
  return std::make_unique<WxScreen>(app_name);
}

}  // namespace platform
