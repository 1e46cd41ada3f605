#pragma once
// A static text control. Every property that a label's layout record can name
// is a member of LabelProperties, with its declared type. Text and TextColor
// can be changed once the label is shown; the screen shows the change at once.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/color.h"
#include "platform/control.h"
#include "platform/layout_record.h"
#include "platform/text_align.h"

namespace platform {

// The framework's font-unit code (0: the default unit), one byte in a record.
enum class FontUnit : std::uint8_t {};
constexpr FontUnit FromRecordCode(FontUnit, std::uint8_t code) { return FontUnit{code}; }

// Any code but those of TextAlign reads as left.
constexpr TextAlign FromRecordCode(TextAlign, std::int32_t code) {
  switch (code) {
    case static_cast<std::int32_t>(TextAlign::Center):
      return TextAlign::Center;
    case static_cast<std::int32_t>(TextAlign::Right):
      return TextAlign::Right;
    default:
      return TextAlign::Left;
  }
}

// Left, Top, Width and Height are in layout pixels, as the window's sizes.
struct LabelProperties {
  std::string Name;
  std::int32_t Index = 0;
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Width = 100;
  std::int32_t Height = 20;
  bool LockLeft = true;
  bool LockTop = true;
  bool LockRight = false;
  bool LockBottom = false;
  std::int32_t TabPanelIndex = 0;
  std::int32_t TabIndex = 0;
  bool TabStop = true;
  std::string Text;
  platform::TextAlign TextAlign = platform::TextAlign::Left;
  Color TextColor{};
  bool MultiLine = false;
  bool Enabled = true;
  bool Visible = true;
  bool Selectable = false;
  bool Transparent = true;
  std::string HelpTag;
  bool AutoDeactivate = true;
  std::string TextFont = "System";
  float TextSize = 0.0f;
  FontUnit TextUnit{};
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  std::string DataSource;
  std::string DataField;
  std::string InitialParent;
};

class Label : public Control {
 public:
  static constexpr ClassInfo kClassInfo{"Label"};

  const LabelProperties& Properties() const { return props_; }
  void ApplyLayoutRecord(std::string_view record);

  const std::string& Text() const { return props_.Text; }
  void Text(std::string_view text);
  Color TextColor() const { return props_.TextColor; }
  void TextColor(Color color);

  // Text as a screen shows it: repaired for display (see ForDisplay) and, on
  // a single-line label, each line end (LF, CR or CR LF) as the mark U+21B5.
  std::string ShownText() const;

 private:
  LabelProperties props_;
};

}  // namespace platform
