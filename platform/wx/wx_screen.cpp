// The native screen on wxWidgets: frames, static texts, menu bars and
// message boxes, the windows' class, app id and icon, and what a screen
// reader meets; GTK's own calls for these are in gtk_native.cpp.

#include "platform/wx/wx_screen.h"

#include "platform/wx/stock_ids.h"

#include <wx/bmpbndl.h>
#include <wx/iconbndl.h>
#include <wx/wx.h>

#ifdef __WXGTK__
#include "platform/wx/gtk_native.h"
#endif
#ifdef __WXOSX__
#include "platform/wx/mac_app.h"
#endif

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error_output.h"
#include "platform/layout_scale.h"
#include "platform/termination.h"
#include "platform/text.h"
#include "platform/window_class.h"
#include "platform/window_description.h"

namespace platform {

namespace {

wxString FromUtf8(std::string_view text) { return wxString::FromUTF8(text.data(), text.size()); }

wxColour ToWx(Color c) { return wxColour(c.Red(), c.Green(), c.Blue()); }

// "Cmd+Q" is written as wx's "Ctrl+Q", which wx maps to Command on macOS.
constexpr std::string_view kCommandKey = "Ctrl+";

long LabelStyle(const LabelDescription& l) {
  // Shortened with an ellipsis only where there is no room to show it whole.
  long style = wxST_NO_AUTORESIZE | (l.multi_line ? 0 : wxST_ELLIPSIZE_END);
  switch (l.align) {
    case TextAlign::Left: return style | wxALIGN_LEFT;
    case TextAlign::Center: return style | wxALIGN_CENTRE_HORIZONTAL;
    case TextAlign::Right: return style | wxALIGN_RIGHT;
  }
  return style | wxALIGN_LEFT;
}

wxString LabelText(const LabelDescription& label) { return wxControl::EscapeMnemonics(FromUtf8(label.text)); }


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

// The display server going away (the X server ended, the Wayland compositor
// gone) ends the run as a hang-up of its terminal would, saying so in one
// line on standard error. While a command runs, its wait watches the
// connection and the run ends in order; at any other moment the toolkit
// finds it in the middle of its own calls, from which nothing can unwind, so
// the run ends there at once: no command runs then, and the display holds
// nothing to restore.
std::string app_name_for_notes;
bool display_gone = false;

void SayTheDisplayWentAway() {
  if (display_gone) return;
  display_gone = true;
  LineEnd line;
  WriteNote(STDERR_FILENO, line, Note() << app_name_for_notes << ": the display went away", 100);
}

[[noreturn]] void EndAsTheDisplayWentAway() {
  SayTheDisplayWentAway();
  ::_exit(ExitStatusOfSignal(SIGHUP));
}

// wx starts only with an application object of its own, whose OnInit it
// calls; all start-up is the run time's, so this one has nothing to do.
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
    if (gtk::IconInstalledInTheme(bundle.icon_name)) {
      gtk::UseThemeIconForEveryWindow(bundle.icon_name);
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
  wxIconBundle built_in_;
};

class WxScreen : public Screen {
 public:
  explicit WxScreen(const BundleInfo& bundle) : app_name_(FromUtf8(bundle.name)), icon_(bundle) {}

  ~WxScreen() override {
    if (display_gone) return;  // nothing of it is left to close
    for (auto& [window, native] : windows_) native.frame->Destroy();
    windows_.clear();
    wxEntryCleanup();
  }

  void SetHighResolution(bool) override {
    // wx 3.2 follows the display's scale factor on GTK; on macOS the bundle's
    // NSHighResolutionCapable says it. Nothing more to switch on here.
  }

  ScreenTraits Traits() const override { return {kCommandKey, "", kQuitPlacement}; }

  void ShowApplicationMenuBar(const MenuDescription& bar) override {
#ifdef __WXOSX__
    // The bar macOS shows while no window is in front.
    wxMenuBar::MacSetCommonMenuBar(BuildMenuBar(bar, app_items_));
    wxTheApp->Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
      auto item = app_items_.find(event.GetId());
      if (item != app_items_.end() && events_) events_->MenuItemChosen(kApplicationMenuBar, item->second);
    });
#else
    (void)bar;  // elsewhere a menu bar belongs to a window
#endif
  }

  void ShowWindow(const WindowDescription& d) override {
    long style = wxCAPTION | wxSYSTEM_MENU | wxCLIP_CHILDREN;
    if (d.close_button) style |= wxCLOSE_BOX;
    if (d.minimize_button) style |= wxMINIMIZE_BOX;
    if (d.maximize_button) style |= wxMAXIMIZE_BOX;
    if (d.resizeable) style |= wxRESIZE_BORDER;

    NativeWindow& native = windows_[d.id];
    native.frame = new wxFrame(nullptr, wxID_ANY, FromUtf8(d.title), wxDefaultPosition,
                               wxDefaultSize, style);
    icon_.Put(*native.frame);
    if (d.menu_bar && d.menu_bar_visible) native.frame->SetMenuBar(BuildMenuBar(*d.menu_bar, native.items));
    auto* content = new wxPanel(native.frame);
    if (d.has_back_color) content->SetBackgroundColour(ToWx(d.back_color));
    // Created in reading order, which is the order a screen reader meets
    // them in (the toolkit's children are read in the order they were added).
    for (int index : d.reading_order) {
      const LabelDescription& l = d.labels[index];
      auto* text = new wxStaticText(content, wxID_ANY, LabelText(l), wxPoint(Scaled(l.left), Scaled(l.top)),
                                    wxSize(Scaled(l.width), Scaled(l.height)), LabelStyle(l), FromUtf8(l.name));
      // Set every colour, black too: a toolkit's default text colour is not black.
      text->SetForegroundColour(ToWx(l.color));
      text->Show(l.visible);
      text->Enable(l.enabled);
      native.labels[index] = text;
    }
    for (int index = 0; index < static_cast<int>(d.labels.size()); ++index) Place(d.labels[index], *native.labels.at(index));
    NameForScreenReaders(d, native, *content);

    native.frame->SetClientSize(Scaled(d.width), Scaled(d.height));
    if (d.resizeable) {
      native.frame->SetMinClientSize(wxSize(Scaled(d.min_width), Scaled(d.min_height)));
      native.frame->SetMaxClientSize(wxSize(Scaled(d.max_width), Scaled(d.max_height)));
    } else {
      native.frame->SetMinClientSize(wxSize(Scaled(d.width), Scaled(d.height)));
      native.frame->SetMaxClientSize(wxSize(Scaled(d.width), Scaled(d.height)));
    }
#ifdef __WXOSX__
    native.frame->EnableFullScreenView(d.full_screen_button);
#endif
    if (d.centred) native.frame->CentreOnScreen();

    const int key = d.id;
    native.frame->Bind(wxEVT_MENU, [this, key](wxCommandEvent& event) { MenuChosen(key, event); });
    native.frame->Bind(wxEVT_CLOSE_WINDOW, [this, key](wxCloseEvent& event) {
      if (events_ && event.CanVeto()) {
        event.Veto();  // the run time decides, and closes the frame through CloseWindow
        events_->WindowCloseRequested(key);
      } else if (events_) {
        events_->WindowCloseRequested(key);
      } else {
        event.Veto();  // not while start-up still runs
      }
    });
    native.frame->Show(d.visible);
    native.frame->Raise();
#ifdef __WXOSX__
    if (d.visible) BringToFront(native.frame->GetWXWindow());
#endif
  }

  void CloseWindow(int window) override {
    auto it = windows_.find(window);
    if (it == windows_.end() || display_gone) return;
    it->second.frame->Destroy();
    windows_.erase(it);
  }

  void LabelChanged(const WindowDescription& window, int label, LabelChange change) override {
    wxStaticText* text = Find(window.id, label);  // found only where the label's window is shown
    if (!text) return;
    const LabelDescription& l = window.labels[static_cast<std::size_t>(label)];
    switch (change) {
      case LabelChange::Text:
        text->SetLabel(LabelText(l));
        Place(l, *text);
        return;
      case LabelChange::Color:
        text->SetForegroundColour(ToWx(l.color));
        text->Refresh();
        return;
    }
  }

  // The native frame and menus, built once, stay as they are.
  void WindowChanged(const WindowDescription&) override {}

  void ShowMessage(std::string_view text, int parent, ScreenEvents& events) override {
    auto it = windows_.find(parent);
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
    gtk::RunMessageBox(owner ? owner->GetHandle() : nullptr, std::string(text), std::string(app_name_.utf8_str()),
                       watch, kTerminationCheck, [&events] { return events.EndIfAsked() != 0; });
#else
    wxMessageDialog box(owner, FromUtf8(text), app_name_, wxOK | wxCENTRE);
    watch.Bind(wxEVT_TIMER, [&box, &events](wxTimerEvent&) {
      if (!events.EndIfAsked()) return;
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
      if (events_) events_->EndIfAsked();
    });
    watch.Start(kTerminationCheck);
    if (!end_requested_) wxTheApp->MainLoop();
    events_ = nullptr;
  }

  void EndEventLoop() override {
    end_requested_ = true;
    if (wxTheApp->IsMainLoopRunning()) wxTheApp->ExitMainLoop();
  }

  // While a command runs, its wait watches the display's connection: the
  // server hanging up ends the run as a hang-up.
  std::vector<LentDescriptor> LentDescriptors() override {
#ifdef __WXGTK__
    const int fd = gtk::DisplayConnection();
    if (fd < 0) return {};
#ifdef POLLRDHUP
    constexpr short kHangUp = POLLRDHUP;  // a server over TCP half-closes first
#else
    constexpr short kHangUp = 0;  // POLLHUP is always reported
#endif
    return {{fd, kHangUp, [](short) {
               SayTheDisplayWentAway();
               return SIGHUP;
             }}};
#else
    return {};
#endif
  }

 private:
  // A shown window: its frame, its labels by their index in the window's
  // description, and its menu bar's native ids to the description's ids.
  struct NativeWindow {
    wxFrame* frame = nullptr;
    std::map<int, wxStaticText*> labels;
    std::map<int, int> items;
  };

  wxMenuBar* BuildMenuBar(const MenuDescription& bar, std::map<int, int>& items) {
    auto* native = new wxMenuBar;
    for (const MenuDescription* menu : bar.VisibleChildren()) {
      if (!menu->shown) {
        // Its Quit is the application menu's, which wx builds into every
        // menu bar with the stock id and Ctrl+Q, that is Cmd-Q (CreateAppleMenu
        // in src/osx/menu_osx.cpp); its command comes here by that id.
        for (const MenuDescription* entry : menu->VisibleChildren()) {
          if (StockId(entry->command) == wxID_EXIT) items[wxID_EXIT] = entry->id;
        }
        continue;
      }
      auto* entries = new wxMenu;
      for (const MenuDescription* entry : menu->VisibleChildren()) {
        if (entry->separator) {
          entries->AppendSeparator();
          continue;
        }
        int id = StockId(entry->command);
        if (id == wxID_ANY) id = wxWindow::NewControlId();
        wxString text = FromUtf8(entry->text);
        if (!entry->shown_shortcut.empty()) text += "\t" + FromUtf8(entry->shown_shortcut);
        entries->Append(id, text);
        entries->Enable(id, entry->enabled);
        items[id] = entry->id;
      }
      native->Append(entries, FromUtf8(menu->text));
    }
    return native;
  }

  void MenuChosen(int window, wxCommandEvent& event) {
    auto it = windows_.find(window);
    if (it == windows_.end() || !events_) return;
    auto item = it->second.items.find(event.GetId());
    if (item != it->second.items.end()) events_->MenuItemChosen(window, item->second);
  }

  // A length of the layout (layout pixels) in this screen's device pixels, grown with the system font.
  int Scaled(std::int32_t logical) const { return ScaledLength(logical, scale_); }

  // What a screen reader says: each label that stands after a caption is
  // labelled by it (and the caption is the label for it), and the content
  // area, which holds the focus once the window opens, is named after the
  // window. The labels' own names are their texts (Place).
  static void NameForScreenReaders(const WindowDescription& window, const NativeWindow& native, wxWindow& content) {
#ifdef __WXGTK__
    gtk::SetAccessibleName(content.GetHandle(), window.title);
    for (const LabelDescription& label : window.labels) {
      if (label.caption < 0) continue;
      const int index = static_cast<int>(&label - window.labels.data());
      gtk::RelateCaption(native.labels.at(index)->GetHandle(), native.labels.at(label.caption)->GetHandle());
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
  void Place(const LabelDescription& l, wxStaticText& text) {
    const std::string& whole = l.whole_text;
#ifdef __WXGTK__
    gtk::SetAccessibleName(text.GetHandle(), whole);
#endif
    if (l.multi_line) return;
    // In this screen's device pixels: the layout's, grown with the system font.
    const Span box{Scaled(l.left), Scaled(l.left + l.width)};
    const int top = Scaled(l.top), bottom = Scaled(l.top + l.height);
    const Span room{Scaled(l.room.left), Scaled(l.room.right)};
    const int needed = text.GetTextExtent(text.GetLabelText()).GetWidth();
    const Span span = LabelSpan(box, needed, l.align, room);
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
    gtk::SyncDisplay();  // the box's window is gone at the server
#endif
    if (owner) {
      owner->Refresh();
      owner->Update();
    }
#ifdef __WXGTK__
    gtk::FlushDisplay();
#endif
  }

  wxStaticText* Find(int window, int label) {
    auto it = windows_.find(window);
    if (it == windows_.end()) return nullptr;
    auto text = it->second.labels.find(label);
    return text == it->second.labels.end() ? nullptr : text->second;
  }

  wxString app_name_;
  AppIcon icon_;
  double scale_ = LayoutScale(SystemFontSample());  // device pixels per layout pixel
  std::map<int, NativeWindow> windows_;
  std::map<int, int> app_items_;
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
  gtk::KeepLightThemeBeforeStart();
#elif defined(__WXOSX__)
  // Over SSH a window would open on the Mac's own screen, not in front of the
  // user who started the program: the terminal serves them instead.
  if (const char* ssh = std::getenv("SSH_CONNECTION"); ssh && *ssh) {
    why = "the session was reached over SSH";
    return nullptr;
  }
#endif
  // The process's handlers stand before the toolkit starts, so that it finds
  // them in place and puts in none of its own.
  OwnSignals();
  wxApp::SetInstance(new ScreenApp);
  // GTK takes the program's name from argv[0]: it becomes the instance half
  // of the X11 window class and the Wayland app id (GTK 3 sends
  // g_get_prgname() with xdg_toplevel.set_app_id). Desktops match a window
  // with its desktop entry by the entry's id (window_class.h).
  static WindowClass window_class = WindowClassOf(bundle);
  static char* argv[] = {window_class.instance.data(), nullptr};
  int argc = 1;
  // GTK's start sets SIGPIPE ignored for its sockets, and a signal that comes
  // while it is ignored would be lost: held back meanwhile (a held signal is
  // kept even while ignored), it reaches our handler once ours is back.
  const bool started = [&] {
    const SignalsHeld held(Held::Requests);
    const bool opened = wxEntryStart(argc, argv);
    OwnSignals();
    return opened;
  }();
  if (!started) {
    why = "the display cannot be opened";
    return nullptr;
  }
#ifdef __WXGTK__
  gtk::KeepLightThemeAfterStart();
#endif
  wxTheApp->SetAppName(FromUtf8(bundle.name));
#ifdef __WXGTK__
  // wx's GTK port makes the application's display name the class half of the
  // X11 window class (wxTopLevelWindowGTK::Create calls gdk_set_program_class),
  // and shows it nowhere else we use.
  wxTheApp->SetAppDisplayName(FromUtf8(window_class.class_name));
#endif
  wxTheApp->SetExitOnFrameDelete(false);
  wxTheApp->CallOnInit();
#ifdef __WXGTK__
  app_name_for_notes = std::string(bundle.name);
  gtk::WhenDisplayGoesAway(EndAsTheDisplayWentAway);
#endif
  return std::make_unique<WxScreen>(bundle);
}

}  // namespace platform
