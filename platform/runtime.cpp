// The run state and event routing: one run's screen, application object,
// open windows, shell limits and exit status, and what the screen reports
// while the event loop runs.

#include "platform/runtime.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/describe.h"
#include "platform/label.h"
#include "platform/menu_item.h"
#include "platform/run_state.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "platform/termination.h"
#include "platform/text.h"

namespace platform {

namespace {

class EventRouter : public ScreenEvents {
 public:
  void MenuItemChosen(int window, int item) override;
  void WindowCloseRequested(int window) override;
  void EndRequested(int signal) override;
  int EndIfAsked() override;
};

// An open window, the id its descriptions carry, and the description the
// screen last had of it (none while it is not shown).
struct RunWindow {
  Ref<Window> window;
  int id = 0;
  std::optional<WindowDescription> shown;
};

struct RunState {
  TerminationWatch termination;
  std::shared_ptr<Screen> screen;
  BundleInfo bundle;
  CommandLimits shell_limits;
  CallRoutine call = nullptr;
  Ref<Application> application;
  std::vector<RunWindow> windows;
  int last_window_id = kApplicationMenuBar;
  EventRouter router;
  bool shell_bound = false;
  bool quit = false;
  int exit_status = 0;
};

std::unique_ptr<RunState>& Live() {
  static std::unique_ptr<RunState> state;
  return state;
}

RunState& State() {
  auto& state = Live();
  if (!state) throw Failure("the run time is not initialised");
  return *state;
}


RunWindow* WindowWithId(int id) {
  for (RunWindow& open : State().windows) {
    if (open.id == id) return &open;
  }
  return nullptr;
}

void EventRouter::MenuItemChosen(int window, int item) {
  RunState& state = State();
  Ref<MenuBar> bar;  // holds the entries while the chosen one acts
  if (window == kApplicationMenuBar) {
    if (state.application) bar = state.application->MenuBar();
  } else if (const RunWindow* open = WindowWithId(window)) {
    bar = open->window->MenuBar();
  }
  MenuItem* chosen = bar ? DescribedItem(*bar, item) : nullptr;
  if (!chosen || !chosen->IsEnabled()) return;
  run_state::RaiseEvent([&] { chosen->Action(); });
}

void EventRouter::WindowCloseRequested(int window) {
  RunState& state = State();
  auto it = std::find_if(state.windows.begin(), state.windows.end(),
                         [&](const RunWindow& open) { return open.id == window; });
  if (it == state.windows.end()) return;
  Ref<Window> closing = it->window;  // keeps the window alive until the screen lets go of it
  state.windows.erase(it);
  state.screen->CloseWindow(window);
  if (state.windows.empty()) run_state::Quit();
}

// Tells the screen of any change to a shown window since its last description.
void FollowChanges() {
  RunState& state = State();
  for (RunWindow& open : state.windows) {
    if (!open.shown) continue;
    WindowDescription now = DescribeWindow(*open.window, state.screen->Traits(), open.id);
    if (now == *open.shown) continue;
    open.shown = std::move(now);
    state.screen->WindowChanged(*open.shown);
  }
}

// A request through the screen is the run's request as a signal's is: the
// waits that follow (a message box, a command) see it, and the first request
// wins.
void EventRouter::EndRequested(int signal) {
  RequestTermination(signal);
  run_state::EndRun(ExitStatusOfSignal(TerminationSignal()));
}

int EventRouter::EndIfAsked() {
  const int signal = TerminationSignal();
  if (signal) run_state::EndRun(ExitStatusOfSignal(signal));
  return signal;
}

}  // namespace

void RuntimeInit(std::shared_ptr<Screen> screen, const BundleInfo& bundle, RuntimeOptions options) {
  auto state = std::make_unique<RunState>();
  state->screen = std::move(screen);
  state->bundle = bundle;
  state->shell_limits = options.shell_limits;
  ForgetClasses();
  UseCreationFunctions(std::move(options.creation_functions));
  Live() = std::move(state);
}

const BundleInfo& ApplicationBundle() { return State().bundle; }

void SetUpFrameworkClasses() {
  for (const ClassInfo* info : {&Application::kClassInfo, &Window::kClassInfo,
                                &Control::kClassInfo, &Label::kClassInfo, &MenuItem::kClassInfo,
                                &MenuBar::kClassInfo, &QuitMenuItem::kClassInfo, &Shell::kClassInfo}) {
    SetUpClass(*info);
  }
}

void SetCallRoutine(CallRoutine routine) { State().call = routine; }

void SetHighResolutionSupport(bool on) { State().screen->SetHighResolution(on); }

void RegisterApplication(Ref<Application> application) {
  if (!application) throw NilObjectException("no application object to register");
  State().application = std::move(application);
}

Ref<Application> ApplicationObject() { return State().application; }

void FrameworkInit(void (*late_startup)()) { run_state::RaiseEvent(late_startup); }

void RunEventLoop() {
  RunState& state = State();
  if (!state.quit) state.screen->RunEventLoop(state.router);
}

int RuntimeExit() {
  std::unique_ptr<RunState> state = std::move(Live());
  if (!state) return 0;
  int status = state->exit_status;
  for (const RunWindow& open : state->windows) state->screen->CloseWindow(open.id);
  state->windows.clear();
  state->application = nullptr;
  state->screen.reset();  // the terminal is restored while the run still listens
  ForgetClasses();
  // A request that came after the event loop ended (while the screen closed)
  // ends the run as one that came before would have; one that comes after
  // this ends the process itself.
  if (int signal = state->termination.End()) status = ExitStatusOfSignal(signal);
  return status;
}

Ref<Window> FindOpenWindow(std::string_view class_name) {
  for (const RunWindow& open : State().windows) {
    if (open.window->ClassName() == class_name) return open.window;
  }
  return nullptr;
}

void MessageBox(std::string_view text) {
  RunState& state = State();
  const int parent = state.windows.empty() ? 0 : state.windows.back().id;
  ThrowIfTerminationRequested();
  state.screen->ShowMessage(ForDisplay(text), parent, state.router);
  // A screen closes its box early when the run is asked to end: nothing after it runs.
  ThrowIfTerminationRequested();
}

namespace run_state {

void AddOpenWindow(const Ref<Window>& window) {
  RunState& state = State();
  state.windows.push_back({window, ++state.last_window_id, std::nullopt});
}

void ShowWindow(const Window& window) {
  RunState& state = State();
  for (RunWindow& open : state.windows) {
    if (open.window.get() != &window) continue;
    open.shown = DescribeWindow(window, state.screen->Traits(), open.id);
    state.screen->ShowWindow(*open.shown);
  }
}

void ShowApplicationMenuBar(const MenuBar& bar) {
  RunState& state = State();
  state.screen->ShowApplicationMenuBar(DescribeMenu(bar, state.screen->Traits()));
}

void LabelChanged(const Label& label, LabelChange change) {
  RunState& state = State();
  for (RunWindow& open : state.windows) {
    if (open.window.get() != label.Owner() || !open.shown) continue;
    int index = 0;
    for (const auto& [name, control] : open.window->Controls()) {
      if (control.get() == &label) break;
      if (dynamic_cast<const Label*>(control.get())) ++index;
    }
    open.shown = DescribeWindow(*open.window, state.screen->Traits(), open.id);
    if (index < static_cast<int>(open.shown->labels.size())) state.screen->LabelChanged(*open.shown, index, change);
  }
}

void RaiseEvent(const std::function<void()>& handler) {
  if (CallRoutine call = State().call) {
    call(handler);
  } else {
    handler();
  }
  if (Live()) FollowChanges();
}

std::vector<LentDescriptor> LentDescriptors() { return State().screen->LentDescriptors(); }

void Quit() {
  RunState& state = State();
  state.quit = true;
  state.screen->EndEventLoop();
}

void EndRun(int exit_status) {
  State().exit_status = exit_status;
  Quit();
}

void BindShellRunner() { State().shell_bound = true; }
bool ShellRunnerBound() { return State().shell_bound; }
const CommandLimits& ShellLimits() { return State().shell_limits; }

}  // namespace run_state

}  // namespace platform
