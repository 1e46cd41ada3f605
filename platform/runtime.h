#pragma once
// The run time: the life of one run of an application, from RuntimeInit to
// RuntimeExit. All of the platform's state lives here, so after RuntimeExit a
// new RuntimeInit starts clean and a test can run a whole program in-process
// again and again.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/application.h"
#include "platform/command.h"
#include "platform/control.h"
#include "platform/object.h"
#include "platform/window.h"

namespace platform {

class Screen;

// Faults a test can ask the next run to show. Empty in every normal run.
struct RunOptions {
  // Classes whose creation yields no object.
  std::vector<std::string> refused_classes;
  // Once its window is open, a lookup of one of these control names finds nothing.
  std::vector<std::string> missing_controls;
  // Once its window is open, a lookup of one of these names finds a plain
  // Control instead of the control added under it.
  std::vector<std::string> foreign_controls;
  // The limits every Shell of the run starts with, instead of the defaults.
  std::optional<CommandLimits> shell_limits;
};

// For tests: the screen (and faults) that the next RuntimeInit uses instead of
// choosing a screen itself.
void UseForNextRun(std::shared_ptr<Screen> screen, RunOptions options = {});

// Chooses and opens the screen for a run. Defined by the screen library that
// the application links; where no screen can be opened it says why on
// standard error and ends the process with status 1.
std::unique_ptr<Screen> OpenDefaultScreen();

// Run-time initialisation: first of all.
void RuntimeInit();
// The class set-up pass: the platform's own classes, then each of the program's.
void SetUpFrameworkClasses();
void SetUpClass(const ClassInfo& info);

// The routine through which the framework calls program code (the late
// start-up step and every event handler).
using CallRoutine = void (*)(const std::function<void()>& code);
void SetCallRoutine(CallRoutine routine);
// The framework's own call routine: runs `code` and hands any failure it
// raises to HandleUnhandledFailure.
void CallWithFailureHandling(const std::function<void()>& code);
// Calls an event handler through the call routine.
void RaiseEvent(const std::function<void()>& handler);

void SetHighResolutionSupport(bool on);

void RegisterApplication(Ref<Application> application);
// The registered application object, or none.
Ref<Application> ApplicationObject();

// Framework initialisation: readies the screen, then calls `late_startup` once.
void FrameworkInit(void (*late_startup)());
// Serves the user; returns once the application quits.
void RunEventLoop();
// Ends the event loop (at once, or as soon as it starts).
void Quit();

// The default reaction to an unhandled failure: a modal message that names it
// (also written to standard error), then the application quits with exit
// status 1.
void HandleUnhandledFailure(std::exception_ptr failure);

// Run-time exit: closes the screen, releases the open windows and the
// application object, and returns the exit status: 0 after a normal quit, 1
// after an unhandled failure, 130 after an interrupt.
int RuntimeExit();

// The open window registered under `class_name`, or none.
Ref<Window> FindOpenWindow(std::string_view class_name);

// A modal message box over the frontmost window; returns once it is dismissed.
void MessageBox(std::string_view text);

// For tests: what happened to the last run's objects, in order: "create App",
// "open Window1", "release MainMenuBar", ...
const std::vector<std::string>& RunJournal();

namespace detail {
Screen& CurrentScreen();
const RunOptions& Options();
Ref<Control> ForeignControl();
void AddOpenWindow(const Ref<Window>& window);
bool ShellRunnerBound();
void BindShellRunner();
void Journal(std::string entry);
}  // namespace detail

}  // namespace platform
