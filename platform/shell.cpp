// The shell runner's objects: each runs its commands with the default limits.

#include "platform/shell.h"

#include "platform/run_hooks.h"
#include "platform/run_state.h"

namespace platform {

void BindShellRunner() { run_state::BindShellRunner(); }

Shell::Shell() {
  if (!run_state::ShellRunnerBound()) {
    throw Failure("a shell-runner object was created before the shell runner was bound");
  }
  if (RunHooks* hooks = InstalledRunHooks()) hooks->AdjustShellLimits(limits_);
}

void Shell::Execute(std::string_view command) {
  CommandOutcome outcome = RunShellCommand(command, limits_);
  error_code_ = outcome.exit_code;
  result_ = std::move(outcome.output);
}

}  // namespace platform
