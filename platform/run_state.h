#pragma once
// What the platform's own units need of the current run: showing windows,
// menu bars and label changes on its screen, its open windows, the shell
// runner's binding and limits, and the ways to raise an event and to end the
// run. Program code uses runtime.h instead.

#include <functional>
#include <vector>

#include "platform/object.h"

namespace platform {

class Label;
class MenuBar;
class Window;
struct CommandLimits;
struct LentDescriptor;
enum class LabelChange;

namespace run_state {

// Adds a constructed window to the run's open windows.
void AddOpenWindow(const Ref<Window>& window);
// Shows an open window on the run's screen, described as the screen shows it.
void ShowWindow(const Window& window);
// Shows the application's menu bar on the run's screen.
void ShowApplicationMenuBar(const MenuBar& bar);
// Tells the screen of a change to `label`, where its window is shown.
void LabelChanged(const Label& label, LabelChange change);
// Calls an event handler through the run's call routine; then the screen is
// told of whatever the handler changed in the shown windows.
void RaiseEvent(const std::function<void()>& handler);
// What the run's screen lends the run's other waits (screen.h).
std::vector<LentDescriptor> LentDescriptors();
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
