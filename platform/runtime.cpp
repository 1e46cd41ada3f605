#include "platform/runtime.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>

#include "platform/label.h"
#include "platform/menu_item.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "platform/text.h"

namespace platform {

namespace {

class EventRouter : public ScreenEvents {
 public:
  void MenuItemChosen(MenuItem& item) override;
  void WindowCloseRequested(const Window& window) override;
  void Interrupted(int exit_status) override;
};

struct RunState {
  std::shared_ptr<Screen> screen;
  RunOptions options;
  std::vector<std::string_view> classes;
  CallRoutine call = nullptr;
  Ref<Application> application;
  std::vector<Ref<Window>> windows;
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

struct NextRun {
  std::shared_ptr<Screen> screen;
  RunOptions options;
};
std::optional<NextRun>& Next() {
  static std::optional<NextRun> next;
  return next;
}

std::vector<std::string>& JournalEntries() {
  // Never destroyed: objects released during static destruction still write here.
  static auto* entries = new std::vector<std::string>;
  return *entries;
}

void EventRouter::MenuItemChosen(MenuItem& item) {
  if (!item.IsEnabled()) return;
  RaiseEvent([&] { item.Action(); });
}

void EventRouter::WindowCloseRequested(const Window& window) {
  RunState& state = State();
  auto it = std::find_if(state.windows.begin(), state.windows.end(),
                         [&](const Ref<Window>& w) { return w.get() == &window; });
  if (it == state.windows.end()) return;
  Ref<Window> closing = *it;  // keeps the window alive until the screen lets go of it
  state.windows.erase(it);
  state.screen->CloseWindow(*closing);
  if (state.windows.empty()) Quit();
}

void EventRouter::Interrupted(int exit_status) {
  State().exit_status = exit_status;
  Quit();
}

std::string Describe(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const Failure& f) {
    return std::string(f.Name()) + ": " + f.what();
  } catch (const std::exception& e) {
    return std::string("Error: ") + e.what();
  } catch (...) {
    return "Error: an unknown failure";
  }
}

}  // namespace

void UseForNextRun(std::shared_ptr<Screen> screen, RunOptions options) {
  Next() = NextRun{std::move(screen), std::move(options)};
}

void RuntimeInit() {
  auto state = std::make_unique<RunState>();
  if (auto& next = Next()) {
    state->screen = std::move(next->screen);
    state->options = std::move(next->options);
    next.reset();
  } else {
    state->screen = OpenDefaultScreen();
  }
  JournalEntries().clear();
  Live() = std::move(state);
}

void SetUpFrameworkClasses() {
  for (const ClassInfo* info : {&Application::kClassInfo, &Window::kClassInfo,
                                &Control::kClassInfo, &Label::kClassInfo, &MenuItem::kClassInfo,
                                &MenuBar::kClassInfo, &QuitMenuItem::kClassInfo, &Shell::kClassInfo}) {
    SetUpClass(*info);
  }
}

void SetUpClass(const ClassInfo& info) { State().classes.push_back(info.name); }

void SetCallRoutine(CallRoutine routine) { State().call = routine; }

void CallWithFailureHandling(const std::function<void()>& code) {
  try {
    code();
  } catch (...) {
    HandleUnhandledFailure(std::current_exception());
  }
}

void RaiseEvent(const std::function<void()>& handler) {
  if (CallRoutine call = State().call) {
    call(handler);
  } else {
    handler();
  }
}

void SetHighResolutionSupport(bool on) { State().screen->SetHighResolution(on); }

void RegisterApplication(Ref<Application> application) {
  if (!application) throw NilObjectException("no application object to register");
  detail::Journal(Concat("register ", application->ClassName()));
  State().application = std::move(application);
}

Ref<Application> ApplicationObject() { return State().application; }

void FrameworkInit(void (*late_startup)()) { RaiseEvent(late_startup); }

void RunEventLoop() {
  RunState& state = State();
  if (!state.quit) state.screen->RunEventLoop(state.router);
}

void Quit() {
  RunState& state = State();
  state.quit = true;
  state.screen->EndEventLoop();
}

void HandleUnhandledFailure(std::exception_ptr failure) {
  std::string what = Describe(failure);
  std::cerr << ApplicationBundle().name << ": unhandled " << what << '\n';
  RunState& state = State();
  try {
    MessageBox(Concat(Concat(ApplicationBundle().name, " has to quit after an unexpected error.\n\n"),
                      what));
  } catch (...) {
    // The failure is on standard error already; nothing more can be shown.
  }
  state.exit_status = 1;
  Quit();
}

int RuntimeExit() {
  std::unique_ptr<RunState> state = std::move(Live());
  if (!state) return 0;
  int status = state->exit_status;
  for (const auto& window : state->windows) state->screen->CloseWindow(*window);
  state->windows.clear();
  state->application = nullptr;
  state->screen.reset();
  return status;
}

Ref<Window> FindOpenWindow(std::string_view class_name) {
  for (const auto& window : State().windows) {
    if (window->ClassName() == class_name) return window;
  }
  return nullptr;
}

void MessageBox(std::string_view text) {
  RunState& state = State();
  const Window* parent = state.windows.empty() ? nullptr : state.windows.back().get();
  state.screen->ShowMessage(ForDisplay(text), parent);
}

const std::vector<std::string>& RunJournal() { return JournalEntries(); }

void Application::MenuBar(Ref<platform::MenuBar> bar) {
  menu_bar_ = std::move(bar);
  if (menu_bar_) detail::CurrentScreen().ShowApplicationMenuBar(*menu_bar_);
}

Object::~Object() {
  if (class_) detail::Journal(Concat("release ", class_->name));
}

namespace detail {

bool MayCreate(const ClassInfo& info) {
  RunState& state = State();
  auto listed = [&](const auto& names) {
    return std::find(names.begin(), names.end(), info.name) != names.end();
  };
  if (!listed(state.classes)) {
    throw Failure(Concat(Concat("the class ", info.name), " was used before it was set up"));
  }
  return !listed(state.options.refused_classes);
}

void Created(const Object& object) { Journal(Concat("create ", object.ClassName())); }

[[noreturn]] void ThrowCastFailure(std::string_view from, std::string_view to) {
  std::string source = from.empty() ? std::string("an object") : Concat("a ", from);
  throw IllegalCastException(Concat(Concat(Concat("cannot convert ", source), " to "), to));
}

Screen& CurrentScreen() { return *State().screen; }

const RunOptions& Options() {
  static const RunOptions none;
  return Live() ? Live()->options : none;
}

Ref<Control> ForeignControl() { return Create<Control>(); }

void AddOpenWindow(const Ref<Window>& window) {
  State().windows.push_back(window);
  Journal(Concat("open ", window->ClassName()));
}

bool ShellRunnerBound() { return State().shell_bound; }
void BindShellRunner() { State().shell_bound = true; }

void Journal(std::string entry) { JournalEntries().push_back(std::move(entry)); }

}  // namespace detail

}  // namespace platform
