#pragma once
// A screen with no display, for tests and benchmarks. It records every visible
// effect in order, as one line of text each, keeps the state of each label it
// shows, answers every message box with OK, and plays a script of the user's
// actions once the event loop runs. When the script runs out, the user closes
// the frontmost window, so a run always ends.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/color.h"
#include "platform/screen.h"

namespace platform {

class HeadlessScreen : public Screen {
 public:
  struct Action {
    enum class Kind { Choose, ChooseInApplicationMenuBar, Shortcut, CloseWindow, Interrupt, Signal };
    Kind kind;
    std::string what;  // the item's name, or the shortcut ("Cmd+Q")
  };
  static Action Choose(std::string item_name) { return {Action::Kind::Choose, std::move(item_name)}; }
  // As from the application's own menu bar (macOS's, shown whatever window
  // is in front).
  static Action ChooseInApplicationMenuBar(std::string item_name) {
    return {Action::Kind::ChooseInApplicationMenuBar, std::move(item_name)};
  }
  static Action Press(std::string shortcut) { return {Action::Kind::Shortcut, std::move(shortcut)}; }
  static Action CloseWindow() { return {Action::Kind::CloseWindow, {}}; }
  static Action Interrupt() { return {Action::Kind::Interrupt, {}}; }
  // The process receives signal `number` (raise), as from kill.
  static Action Signal(int number) { return {Action::Kind::Signal, std::to_string(number)}; }

  struct LabelState {
    std::string text;  // as shown
    Color color;
  };

  explicit HeadlessScreen(std::vector<Action> script = {}) : script_(std::move(script)) {}

  // Called with each message box's text while the box is up.
  std::function<void(std::string_view)> on_message;

  const std::vector<std::string>& Record() const { return record_; }
  // Forgets what was recorded so far, for drivers that run long.
  void ClearRecord() { record_.clear(); }
  // The texts of the message boxes, in order.
  const std::vector<std::string>& Messages() const { return messages_; }
  // A shown label's current state, by the name it was added under; null if none.
  const LabelState* FindLabel(std::string_view name) const;

  // Shortcuts are recorded as the program wrote them: "Cmd+" stays "Cmd+".
  ScreenTraits Traits() const override { return {}; }
  void SetHighResolution(bool on) override;
  void ShowApplicationMenuBar(const MenuDescription& bar) override;
  void ShowWindow(const WindowDescription& window) override;
  void CloseWindow(int window) override;
  void LabelChanged(const WindowDescription& window, int label, LabelChange change) override;
  void WindowChanged(const WindowDescription& window) override;
  void ShowMessage(std::string_view text, int parent, ScreenEvents& events) override;
  void RunEventLoop(ScreenEvents& events) override;
  void EndEventLoop() override;

  // One line for a menu tree: &File{&Quit [Cmd+Q]} &Edit{...}, "[]" for a
  // shortcut that is set but empty.
  static std::string MenuLine(const MenuDescription& item);

 private:
  void Play(const Action& action, ScreenEvents& events);
  const WindowDescription* Find(int window) const;

  std::vector<Action> script_;
  std::vector<std::string> record_;
  std::vector<std::string> messages_;
  std::map<std::string, LabelState, std::less<>> labels_;
  std::vector<WindowDescription> windows_;  // the shown windows, frontmost last
  std::optional<MenuDescription> application_bar_;  // as last shown
  bool looping_ = false;
};

}  // namespace platform
