// The floor of the start-up benchmark: the same visible work as Redodiraduv,
// written directly on wxWidgets with nothing of ours in between. One frame
// with the same menus and 13 static texts, the notice in a message box, the
// same command run through the shell, the report written into the labels.

#include <stdio.h>
#include <sys/wait.h>
#include <wx/wx.h>

#include <string>

#include "bench/paint_probe.h"

namespace {

struct Text {
  int left, top, width;
  const char* text;
  unsigned long colour;
  bool centred;
};

constexpr Text kTexts[] = {
    {20, 52, 100, "System", 0x000000, false},   {20, 84, 100, "CPU", 0x000000, false},
    {20, 116, 100, "Memory", 0x000000, false},  {20, 148, 100, "Disk", 0x000000, false},
    {20, 180, 100, "Video", 0x000000, false},   {20, 212, 100, "Wireless", 0x000000, false},
    {132, 52, 61, "Unknown", 0xFF0000, false},  {132, 84, 61, "Unknown", 0xFF0000, false},
    {132, 116, 61, "Unknown", 0xFF0000, false}, {132, 148, 61, "Unknown", 0xFF0000, false},
    {132, 180, 61, "Unknown", 0xFF0000, false}, {132, 212, 61, "Unknown", 0xFF0000, false},
    {57, 20, 100, "Unknown", 0x000000, true},
};

// The report for the one model the benchmark's sysctl prints: all six green.
constexpr const char* kReport[] = {"10.7.5", "Yes", "Yes", "Yes", "Yes", "Yes"};

wxColour Rgb(unsigned long rgb) { return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

class FloorApp : public wxApp {
 public:
  bool OnInit() override {
    bench::AnswerMessageBoxesAtOnce();

    auto* frame = new wxFrame(nullptr, wxID_ANY, "Redodiraduv", wxDefaultPosition, wxDefaultSize,
                              wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxCLIP_CHILDREN);
    auto* bar = new wxMenuBar;
    auto* file = new wxMenu;
    file->Append(wxID_EXIT, "&Quit\tCtrl+Q");
    bar->Append(file, "&File");
    auto* edit = new wxMenu;
    edit->Append(wxID_UNDO, "&Undo\tCtrl+Z");
    edit->AppendSeparator();
    edit->Append(wxID_CUT, "Cu&t\tCtrl+X");
    edit->Append(wxID_COPY, "&Copy\tCtrl+C");
    edit->Append(wxID_PASTE, "&Paste\tCtrl+V");
    edit->Append(wxID_DELETE, "&Delete");
    edit->AppendSeparator();
    edit->Append(wxID_SELECTALL, "Select &All\tCtrl+A");
    for (int id : {wxID_UNDO, wxID_CUT, wxID_COPY, wxID_PASTE, wxID_DELETE, wxID_SELECTALL}) edit->Enable(id, false);
    bar->Append(edit, "&Edit");
    frame->SetMenuBar(bar);

    auto* panel = new wxPanel(frame);
    wxStaticText* labels[13];
    for (int i = 0; i < 13; ++i) {
      const Text& t = kTexts[i];
      long style = wxST_NO_AUTORESIZE | (t.centred ? wxALIGN_CENTRE_HORIZONTAL : wxALIGN_LEFT);
      labels[i] = new wxStaticText(panel, wxID_ANY, t.text, wxPoint(t.left, t.top), wxSize(t.width, 20), style);
      labels[i]->SetForegroundColour(Rgb(t.colour));
    }
    frame->SetClientSize(213, 252);
    frame->SetMinClientSize(wxSize(213, 252));
    frame->SetMaxClientSize(wxSize(213, 252));
    frame->CentreOnScreen();
    frame->Show();

    wxMessageDialog notice(frame, "This is a development release, version 0.1.0", "Redodiraduv", wxOK | wxCENTRE);
    notice.ShowModal();

    std::string output;
    int status = -1;
    if (FILE* pipe = ::popen("sysctl -n hw.model", "r")) {
      char buffer[4096];
      for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
      status = ::pclose(pipe);
    }
    if (status != 0) {
      wxMessageDialog failure(frame, "Error code: " + std::to_string(WEXITSTATUS(status)), "Redodiraduv");
      failure.ShowModal();
    } else {
      while (!output.empty() && (output.back() == '\n' || output.back() == ' ')) output.pop_back();
      labels[12]->SetLabel(output);
      for (int i = 0; i < 6; ++i) {
        labels[6 + i]->SetLabel(kReport[i]);
        labels[6 + i]->SetForegroundColour(Rgb(0x008000));
      }
    }
    // Quit explicitly: waiting for wx to notice that the last frame is gone
    // now and then waits for an idle event that never comes.
    bench::ReportWhenPainted([frame] {
      frame->Destroy();
      wxTheApp->ExitMainLoop();
    });
    return true;
  }
};

}  // namespace

wxIMPLEMENT_APP(FloorApp);
