#pragma once
// What the platform's own units need of the current run: its screen, its
// open windows, the shell runner's binding and limits, and the ways to raise
// an event and to end the run. Program code uses runtime.h instead.

#include <functional>

#include "platform/object.h"

namespace platform {

class Screen;
class Window;
struct CommandLimits;

namespace run_state {

// The run's screen; a Failure outside a run.
Screen& CurrentScreen();
// Adds a constructed window to the run's open windows.
void AddOpenWindow(const Ref<Window>& window);
// Calls an event handler through the run's call routine.
void RaiseEvent(const std::function<void()>& handler);
// Ends the event loop (at once, or as soon as it starts); the exit status stays.
void Quit();
// Ends the run with `exit_status`.
void EndRun(int exit_status);
void BindShellRunner();
bool ShellRunnerBound();
// The limits the run's shell-runner objects start with.
const CommandLimits& ShellLimits();

}  // namespace run_state

}  // namespace platform
