// Arbitrary bytes as the probe's output, along the path they take to the
// screen: trim, comparison with every row of the capability table, repair for
// display, and a label's text on a shown window (headless screen). Checks that
// the trim is idempotent and leaves no white space at the ends, that a match
// is an exact identifier, and that what a one-line label shows is valid UTF-8
// that the repair leaves as it is, holds no line end and no NUL, and is the
// repaired text with each line end ("\r\n", "\r" or "\n") shown as one mark.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/headless/headless_screen.h"
#include "platform/label.h"
#include "platform/runtime.h"
#include "platform/text.h"
#include "platform/window.h"
#include "report/capability_table.h"

namespace {

class ProbeWindow : public platform::Window {
 public:
  static constexpr platform::ClassInfo kClassInfo{"ProbeWindow"};
  platform::Ref<platform::Label> Model() const { return platform::Cast<platform::Label>(ControlByName("Model")); }

 protected:
  void CreateControls() override { AddControl("Model", New<platform::Label>()); }
};

std::shared_ptr<platform::HeadlessScreen> screen;
platform::Ref<ProbeWindow> window;

void Require(bool condition) {
  if (!condition) std::abort();
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

constexpr std::string_view kLineEndMark = "\u21B5";

std::size_t Count(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// The text without its line ends and line-end marks.
std::string WithoutLineEnds(std::string_view text) {
  std::string left;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, kLineEndMark.size()) == kLineEndMark) {
      i += kLineEndMark.size() - 1;
    } else if (text[i] != '\r' && text[i] != '\n') {
      left += text[i];
    }
  }
  return left;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  screen = std::make_shared<platform::HeadlessScreen>();
  platform::RuntimeInit(screen, {.name = "Fuzz"});
  platform::SetUpFrameworkClasses();
  platform::SetUpClass(ProbeWindow::kClassInfo);
  window = platform::NewWindow<ProbeWindow>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string output(reinterpret_cast<const char*>(data), size);
  std::string model = platform::Trim(output);
  Require(platform::Trim(model) == model);
  Require(model.empty() || (!IsBlank(model.front()) && !IsBlank(model.back())));

  int matches = 0;
  for (const CapabilityRow& row : CapabilityTable()) {
    if (platform::Compare(model, row.model) == 0) {
      Require(model == row.model);
      ++matches;
    }
  }
  Require(matches <= 1);

  window->Model()->Text(model);
  const std::string& shown = screen->FindLabel("Model")->text;
  const std::string repaired = platform::ForDisplay(model);
  Require(platform::ForDisplay(shown) == shown);
  Require(shown.find('\0') == std::string::npos);
  Require(shown.find('\n') == std::string::npos && shown.find('\r') == std::string::npos);
  // Every line end became one mark, and nothing else changed.
  const std::size_t line_ends = Count(repaired, "\n") + Count(repaired, "\r") - Count(repaired, "\r\n");
  Require(Count(shown, kLineEndMark) == Count(repaired, kLineEndMark) + line_ends);
  Require(WithoutLineEnds(shown) == WithoutLineEnds(repaired));
  screen->ClearRecord();
  return 0;
}
