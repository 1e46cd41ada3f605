#pragma once
// The report window: the model label at the top and six rows below it, each a
// caption and a value label. Everything it shows when built comes from its
// layout records; its Open handler probes the model and fills in the report.
// No control is cached: every accessor looks its control up by name.

#include "platform/label.h"
#include "platform/menu_item.h"
#include "platform/object.h"
#include "platform/window.h"

class Window1 : public platform::Window {
 public:
  static constexpr platform::ClassInfo kClassInfo{"Window1.Window1"};

  // The labels by name, or none where the window has no such control.
  platform::Ref<platform::Label> Label1() const;
  platform::Ref<platform::Label> Label2() const;
  platform::Ref<platform::Label> Label3() const;
  platform::Ref<platform::Label> Label4() const;
  platform::Ref<platform::Label> Label5() const;
  platform::Ref<platform::Label> Label6() const;
  platform::Ref<platform::Label> Label7() const;
  platform::Ref<platform::Label> Label8() const;
  platform::Ref<platform::Label> Label9() const;
  platform::Ref<platform::Label> Label10() const;
  platform::Ref<platform::Label> Label11() const;
  platform::Ref<platform::Label> Label12() const;
  platform::Ref<platform::Label> Label13() const;

  // The menu entries, looked up anywhere in the window's menu bar.
  platform::Ref<platform::MenuItem> EditMenu() const;
  platform::Ref<platform::MenuItem> EditSelectAll() const;
  platform::Ref<platform::MenuItem> EditSeparator2() const;
  platform::Ref<platform::MenuItem> EditClear() const;
  platform::Ref<platform::MenuItem> EditPaste() const;
  platform::Ref<platform::MenuItem> EditCopy() const;
  platform::Ref<platform::MenuItem> EditCut() const;
  platform::Ref<platform::MenuItem> EditSeparator1() const;
  platform::Ref<platform::MenuItem> EditUndo() const;
  platform::Ref<platform::MenuItem> FileMenu() const;
  platform::Ref<platform::QuitMenuItem> FileQuit() const;

 protected:
  // Installs the shared menu bar and applies the window's layout record.
  void Layout() override;
  void CreateControls() override;
  // The open sequence (notice, model probe), then the capability lookup.
  void Event_Open() override;

 private:
  // Creates the thirteen labels from their layout records, in order.
  void CreateControls0();
  // Writes a row's texts and green colours into the value labels Label7 to Label12.
  void ShowCapabilities(const struct CapabilityRow& row);
  platform::Ref<platform::Label> LabelNamed(std::string_view name) const;
  platform::Ref<platform::MenuItem> EntryNamed(std::string_view name) const;
};

// The open report window, built and opened on the first request.
platform::Ref<class Window1> Window1();
