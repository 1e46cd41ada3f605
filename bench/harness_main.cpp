// The benchmark's harness around Redodiraduv: the program and the platform as
// shipped, on the real wx screen, wrapped so that each message box is
// answered as soon as it is shown and the run quits once the report has been
// painted, printing the time from exec to that moment. Not part of the product.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/paint_probe.h"
#include "bundle_info.h"
#include "platform/process_start.h"
#include "platform/screen.h"
#include "platform/wx/wx_screen.h"
#include "start/startup.h"

namespace {

class HarnessScreen : public platform::Screen {
 public:
  explicit HarnessScreen(std::unique_ptr<platform::Screen> real) : real_(std::move(real)) {
    bench::AnswerMessageBoxesAtOnce();
  }

  platform::ScreenTraits Traits() const override { return real_->Traits(); }
  void SetHighResolution(bool on) override { real_->SetHighResolution(on); }
  void ShowApplicationMenuBar(const platform::MenuDescription& bar) override { real_->ShowApplicationMenuBar(bar); }
  void ShowWindow(const platform::WindowDescription& window) override { real_->ShowWindow(window); }
  void CloseWindow(int window) override { real_->CloseWindow(window); }
  void LabelChanged(const platform::WindowDescription& window, int label, platform::LabelChange change) override {
    real_->LabelChanged(window, label, change);
  }
  void WindowChanged(const platform::WindowDescription& window) override { real_->WindowChanged(window); }
  void ShowMessage(std::string_view text, int parent, platform::ScreenEvents& events) override {
    real_->ShowMessage(text, parent, events);
  }
  void RunEventLoop(platform::ScreenEvents& events) override {
    bench::ReportWhenPainted([this] { real_->EndEventLoop(); });
    real_->RunEventLoop(events);
  }
  void EndEventLoop() override { real_->EndEventLoop(); }
  std::vector<platform::LentDescriptor> LentDescriptors() override { return real_->LentDescriptors(); }

 private:
  std::unique_ptr<platform::Screen> real_;
};

}  // namespace

int main(int argc, char** argv, char** envp) {
  platform::StartProcess();
  std::string why;
  auto real = platform::OpenWxScreen(kBundleInfo, why);
  if (!real) {
    std::fprintf(stderr, "harness: cannot open a window: %s\n", why.c_str());
    return EXIT_FAILURE;
  }
  return startup::RunProcess(std::make_shared<HarnessScreen>(std::move(real)), kBundleInfo, argc, argv, envp);
}
