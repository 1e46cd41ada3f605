#pragma once
// The report window's layout records: raw bytes, built at compile time. Each
// record's length is stated with it, so a record that comes out shorter or
// longer does not compile.

#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

#include "platform/color.h"
#include "platform/label.h"
#include "platform/layout_record.h"
#include "platform/window.h"

namespace layout {

inline constexpr platform::Color kBlack{0x000000};
inline constexpr platform::Color kRed{0xFF0000};
inline constexpr platform::TextAlign kLeft = platform::TextAlign::Left;
inline constexpr platform::TextAlign kCentred = platform::TextAlign::Center;

inline constexpr auto kWindow1 = platform::RecordWriter<297>{}
                                     .Integer("Width", 213)
                                     .Integer("Height", 252)
                                     .Integer("MinWidth", 64)
                                     .Integer("MinHeight", 64)
                                     .Integer("MaxWidth", 32000)
                                     .Integer("MaxHeight", 32000)
                                     .Integer("Frame", 0)
                                     .String("Title", "Redodiraduv")
                                     .Boolean("CloseButton", true)
                                     .Boolean("Resizeable", false)
                                     .Boolean("MaximizeButton", false)
                                     .Boolean("MinimizeButton", true)
                                     .Boolean("FullScreenButton", false)
                                     .Boolean("Composite", false)
                                     .Integer("MacProcID", 0)
                                     .Integer("Placement", platform::kCentredOnMainScreen)
                                     .Boolean("Visible", true)
                                     .Boolean("LiveResize", true)
                                     .Boolean("FullScreen", false)
                                     .Boolean("HasBackColor", false)
                                     .Colour("BackColor", platform::Color{0xFFFFFF})
                                     .Boolean("MenuBarVisible", true)
                                     .Finish();

// The 32 entries of a label record; all labels share every value but these.
template <std::size_t Length>
constexpr std::array<char, Length> Label(std::string_view name, std::int32_t left, std::int32_t top,
                                         std::int32_t width, std::int32_t tab_index,
                                         std::string_view text, platform::TextAlign align,
                                         platform::Color color) {
  return platform::RecordWriter<Length>{}
      .String("Name", name)
      .Integer("Index", std::numeric_limits<std::int32_t>::min())
      .Integer("Left", left)
      .Integer("Top", top)
      .Integer("Width", width)
      .Integer("Height", 20)
      .Boolean("LockLeft", true)
      .Boolean("LockTop", true)
      .Boolean("LockRight", false)
      .Boolean("LockBottom", false)
      .Integer("TabPanelIndex", 0)
      .Integer("TabIndex", tab_index)
      .Boolean("TabStop", true)
      .String("Text", text)
      .Code("TextAlign", align)
      .Colour("TextColor", color)
      .Boolean("Multiline", false)
      .Boolean("Enabled", true)
      .Boolean("Visible", true)
      .Boolean("Selectable", false)
      .Boolean("Transparent", true)
      .String("HelpTag", "")
      .Boolean("AutoDeactivate", true)
      .String("TextFont", "System")
      .Single("TextSize", 0.0f)
      .Code("TextUnit", platform::FontUnit{0})
      .Boolean("Bold", false)
      .Boolean("Italic", false)
      .Boolean("Underline", false)
      .String("DataSource", "")
      .String("DataField", "")
      .String("InitialParent", "")
      .Finish();
}

// Captions on the left, values on the right, the model label centred on top.
inline constexpr auto kLabel1 = Label<384>("Label1", 20, 52, 100, 0, "System", kLeft, kBlack);
inline constexpr auto kLabel2 = Label<381>("Label2", 20, 84, 100, 1, "CPU", kLeft, kBlack);
inline constexpr auto kLabel3 = Label<384>("Label3", 20, 116, 100, 2, "Memory", kLeft, kBlack);
inline constexpr auto kLabel4 = Label<382>("Label4", 20, 148, 100, 3, "Disk", kLeft, kBlack);
inline constexpr auto kLabel5 = Label<383>("Label5", 20, 180, 100, 4, "Video", kLeft, kBlack);
inline constexpr auto kLabel6 = Label<386>("Label6", 20, 212, 100, 5, "Wireless", kLeft, kBlack);
inline constexpr auto kLabel7 = Label<385>("Label7", 132, 52, 61, 6, "Unknown", kLeft, kRed);
inline constexpr auto kLabel8 = Label<385>("Label8", 132, 84, 61, 7, "Unknown", kLeft, kRed);
inline constexpr auto kLabel9 = Label<385>("Label9", 132, 116, 61, 8, "Unknown", kLeft, kRed);
inline constexpr auto kLabel10 = Label<386>("Label10", 132, 148, 61, 9, "Unknown", kLeft, kRed);
inline constexpr auto kLabel11 = Label<386>("Label11", 132, 180, 61, 10, "Unknown", kLeft, kRed);
inline constexpr auto kLabel12 = Label<386>("Label12", 132, 212, 61, 11, "Unknown", kLeft, kRed);
inline constexpr auto kLabel13 = Label<386>("Label13", 57, 20, 100, 12, "Unknown", kCentred, kBlack);

struct LabelRecord {
  std::string_view name;
  std::string_view bytes;
};

// In creation order.
inline constexpr std::array<LabelRecord, 13> kLabels{{
    {"Label1", platform::View(kLabel1)},
    {"Label2", platform::View(kLabel2)},
    {"Label3", platform::View(kLabel3)},
    {"Label4", platform::View(kLabel4)},
    {"Label5", platform::View(kLabel5)},
    {"Label6", platform::View(kLabel6)},
    {"Label7", platform::View(kLabel7)},
    {"Label8", platform::View(kLabel8)},
    {"Label9", platform::View(kLabel9)},
    {"Label10", platform::View(kLabel10)},
    {"Label11", platform::View(kLabel11)},
    {"Label12", platform::View(kLabel12)},
    {"Label13", platform::View(kLabel13)},
}};

}  // namespace layout
