// The report window: built from its layout records; its Open handler shows
// the notice, probes the model and fills in the report.

#include "report/window1.h"

#include <iterator>
#include <string>
#include <tuple>

#include "app/app.h"
#include "app/main_menu_bar.h"
#include "platform/runtime.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "report/capability_table.h"
#include "report/layout_records.h"

namespace {
constexpr std::string_view kNotice = "This is a development release, version ";
constexpr std::string_view kProbe = "sysctl -n hw.model";
constexpr std::string_view kErrorCode = "Error code: ";
}  // namespace

platform::Ref<class Window1> Window1() {
  platform::Ref<platform::Window> window = platform::FindOpenWindow(Window1::kClassInfo.name);
  if (!window) window = platform::NewWindow<class Window1>();
  return platform::Cast<class Window1>(window);
}

void Window1::Layout() {
  MenuBar(MainMenuBar());
  ApplyLayoutRecord(platform::View(layout::kWindow1));
}

// The framework raises CreateControls while it builds the window; the labels
// themselves are made by CreateControls0, the routine the layout names.
void Window1::CreateControls() { CreateControls0(); }

void Window1::CreateControls0() {
  for (const layout::LabelRecord& record : layout::kLabels) {
    {
      platform::Ref<platform::Label> created = New<platform::Label>();
      AddControl(record.name, created);
    }
    platform::Ref<platform::Label> label = platform::Cast<platform::Label>(ControlByName(record.name));
    label->ApplyLayoutRecord(record.bytes);
  }
}

void Window1::Event_Open() {
  using platform::Concat;
  using platform::ToDecimal;

  // The development-release notice always comes first, before the probe runs.
  platform::Ref<class App> app = App();
  std::string notice = Concat(kNotice, ToDecimal(app->MajorVersion()));
  notice = Concat(Concat(notice, "."), ToDecimal(app->MinorVersion()));
  notice = Concat(Concat(notice, "."), ToDecimal(app->BugVersion()));
  platform::MessageBox(notice);

  platform::Ref<platform::Shell> shell = platform::Create<platform::Shell>();
  shell->Execute(kProbe);
  if (shell->ErrorCode() == 0) {
    Label13()->Text(platform::Trim(shell->Result()));
  } else {
    platform::MessageBox(Concat(kErrorCode, ToDecimal(shell->ErrorCode())));
  }

  // Whatever the probe left in Result, the lookup runs on it.
  if (const CapabilityRow* row = LookUpCapabilities(shell->Result())) ShowCapabilities(*row);
}

void Window1::ShowCapabilities(const CapabilityRow& row) {
  // The value label of each cell, System first, each looked up when its turn
  // comes and finished, text then colour, before the next is touched.
  using Accessor = platform::Ref<platform::Label> (Window1::*)() const;
  constexpr Accessor kValueLabels[] = {&Window1::Label7,  &Window1::Label8,  &Window1::Label9,
                                       &Window1::Label10, &Window1::Label11, &Window1::Label12};
  static_assert(std::size(kValueLabels) == std::tuple_size_v<decltype(row.cells)>);
  for (std::size_t i = 0; i < row.cells.size(); ++i) {
    platform::Ref<platform::Label> label = (this->*kValueLabels[i])();
    label->Text(row.cells[i].text);
    if (row.cells[i].green) label->TextColor(kGreen);
  }
}

platform::Ref<platform::Label> Window1::LabelNamed(std::string_view name) const {
  return platform::Cast<platform::Label>(ControlByName(name));
}

platform::Ref<platform::Label> Window1::Label1() const { return LabelNamed("Label1"); }
platform::Ref<platform::Label> Window1::Label2() const { return LabelNamed("Label2"); }
platform::Ref<platform::Label> Window1::Label3() const { return LabelNamed("Label3"); }
platform::Ref<platform::Label> Window1::Label4() const { return LabelNamed("Label4"); }
platform::Ref<platform::Label> Window1::Label5() const { return LabelNamed("Label5"); }
platform::Ref<platform::Label> Window1::Label6() const { return LabelNamed("Label6"); }
platform::Ref<platform::Label> Window1::Label7() const { return LabelNamed("Label7"); }
platform::Ref<platform::Label> Window1::Label8() const { return LabelNamed("Label8"); }
platform::Ref<platform::Label> Window1::Label9() const { return LabelNamed("Label9"); }
platform::Ref<platform::Label> Window1::Label10() const { return LabelNamed("Label10"); }
platform::Ref<platform::Label> Window1::Label11() const { return LabelNamed("Label11"); }
platform::Ref<platform::Label> Window1::Label12() const { return LabelNamed("Label12"); }
platform::Ref<platform::Label> Window1::Label13() const { return LabelNamed("Label13"); }

platform::Ref<platform::MenuItem> Window1::EntryNamed(std::string_view name) const {
  return MenuBar()->FindItem(name);
}

platform::Ref<platform::MenuItem> Window1::EditMenu() const { return EntryNamed("EditMenu"); }
platform::Ref<platform::MenuItem> Window1::EditSelectAll() const { return EntryNamed("EditSelectAll"); }
platform::Ref<platform::MenuItem> Window1::EditSeparator2() const { return EntryNamed("EditSeparator2"); }
platform::Ref<platform::MenuItem> Window1::EditClear() const { return EntryNamed("EditClear"); }
platform::Ref<platform::MenuItem> Window1::EditPaste() const { return EntryNamed("EditPaste"); }
platform::Ref<platform::MenuItem> Window1::EditCopy() const { return EntryNamed("EditCopy"); }
platform::Ref<platform::MenuItem> Window1::EditCut() const { return EntryNamed("EditCut"); }
platform::Ref<platform::MenuItem> Window1::EditSeparator1() const { return EntryNamed("EditSeparator1"); }
platform::Ref<platform::MenuItem> Window1::EditUndo() const { return EntryNamed("EditUndo"); }
platform::Ref<platform::MenuItem> Window1::FileMenu() const { return EntryNamed("FileMenu"); }
platform::Ref<platform::QuitMenuItem> Window1::FileQuit() const {
  return platform::Cast<platform::QuitMenuItem>(EntryNamed("FileQuit"));
}
