// A label: its layout record, and its text and colour as the screen shows them.

#include "platform/label.h"

#include "platform/run_state.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/window.h"

namespace platform {

namespace {
using P = LabelProperties;
constexpr std::array<Property<P, FontUnit, TextAlign>, 32> kLabelProperties{{
    {"Name", &P::Name},
    {"Index", &P::Index},
    {"Left", &P::Left},
    {"Top", &P::Top},
    {"Width", &P::Width},
    {"Height", &P::Height},
    {"LockLeft", &P::LockLeft},
    {"LockTop", &P::LockTop},
    {"LockRight", &P::LockRight},
    {"LockBottom", &P::LockBottom},
    {"TabPanelIndex", &P::TabPanelIndex},
    {"TabIndex", &P::TabIndex},
    {"TabStop", &P::TabStop},
    {"Text", &P::Text},
    {"TextAlign", &P::TextAlign},
    {"TextColor", &P::TextColor},
    {"MultiLine", &P::MultiLine},
    {"Enabled", &P::Enabled},
    {"Visible", &P::Visible},
    {"Selectable", &P::Selectable},
    {"Transparent", &P::Transparent},
    {"HelpTag", &P::HelpTag},
    {"AutoDeactivate", &P::AutoDeactivate},
    {"TextFont", &P::TextFont},
    {"TextSize", &P::TextSize},
    {"TextUnit", &P::TextUnit},
    {"Bold", &P::Bold},
    {"Italic", &P::Italic},
    {"Underline", &P::Underline},
    {"DataSource", &P::DataSource},
    {"DataField", &P::DataField},
    {"InitialParent", &P::InitialParent},
}};
}  // namespace

void Label::ApplyLayoutRecord(std::string_view record) {
  platform::ApplyLayoutRecord(props_, record, kLabelProperties);
}

void Label::Text(std::string_view text) {
  props_.Text = text;
  if (Owner() && Owner()->IsShown()) run_state::LabelChanged(*this, LabelChange::Text);
}

void Label::TextColor(Color color) {
  props_.TextColor = color;
  if (Owner() && Owner()->IsShown()) run_state::LabelChanged(*this, LabelChange::Color);
}

std::string Label::ShownText() const {
  std::string shown = ForDisplay(props_.Text);
  if (props_.MultiLine) return shown;
  // On one line, a line end would hide what follows it: it shows as a mark.
  constexpr std::string_view kLineEndMark = "\u21B5";
  std::string line;
  line.reserve(shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] == '\r' || shown[i] == '\n') {
      line.append(kLineEndMark);
      if (shown[i] == '\r' && i + 1 < shown.size() && shown[i + 1] == '\n') ++i;
    } else {
      line += shown[i];
    }
  }
  return line;
}

}  // namespace platform
