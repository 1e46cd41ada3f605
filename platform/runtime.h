#pragma once
// The run time as program code calls it: the life of one run of an
// application, from RuntimeInit to RuntimeExit. All of a run's state lives
// behind these calls, so after RuntimeExit a new RuntimeInit starts clean and
// a test can run a whole program in-process again and again.

#include <exception>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/application.h"
#include "platform/command.h"
#include "platform/object.h"
#include "platform/termination.h"
#include "platform/window.h"

namespace platform {

class Screen;

// How a run is set up beyond its screen and version information; by default,
// as the program ships.
struct RuntimeOptions {
  // The limits every shell-runner object starts with.
  CommandLimits shell_limits;
  // How the run makes the objects of the classes named here (see object.h);
  // every other class's objects are constructed plainly.
  CreationFunctions creation_functions;
};

// Run-time initialisation, first of all: the run shows everything on
// `screen`, carries the application's version information `bundle` and is
// set up as `options` say.
void RuntimeInit(std::shared_ptr<Screen> screen, const BundleInfo& bundle, RuntimeOptions options = {});
// The class set-up pass for the platform's own classes; the program then
// sets up each of its own with SetUpClass.
void SetUpFrameworkClasses();

// The routine through which the framework calls program code (the late
// start-up step and every event handler).
using CallRoutine = void (*)(const std::function<void()>& code);
void SetCallRoutine(CallRoutine routine);
// The framework's own call routine: runs `code` and hands any failure it
// raises to HandleUnhandledFailure.
void CallWithFailureHandling(const std::function<void()>& code);

void SetHighResolutionSupport(bool on);

void RegisterApplication(Ref<Application> application);
// The registered application object, or none.
Ref<Application> ApplicationObject();

// Framework initialisation: calls `late_startup` once, through the call routine.
void FrameworkInit(void (*late_startup)());
// Serves the user; returns once the application quits.
void RunEventLoop();

// The default reaction to an unhandled failure: a modal message that names it
// (also written to standard error), then the application quits with exit
// status 1.
void HandleUnhandledFailure(std::exception_ptr failure);

// Run-time exit: closes the screen, releases the open windows and the
// application object, and returns the exit status: 0 after a normal quit, 1
// after an unhandled failure, 128 + N after signal N asked the run to end.
int RuntimeExit();


// The open window registered under `class_name`, or none.
Ref<Window> FindOpenWindow(std::string_view class_name);

// A modal message box over the frontmost window; returns once it is dismissed.
void MessageBox(std::string_view text);

}  // namespace platform
