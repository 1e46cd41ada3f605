#include "platform/shell.h"

#include "platform/runtime.h"

namespace platform {

void BindShellRunner() { detail::BindShellRunner(); }

Shell::Shell() {
  if (!detail::ShellRunnerBound()) {
    throw Failure("a shell-runner object was created before the shell runner was bound");
  }
  if (const auto& shortened = detail::Options().shell_limits) limits = *shortened;
}

void Shell::Execute(std::string_view command) {
  CommandOutcome outcome = RunShellCommand(command, limits);
  error_code_ = outcome.exit_code;
  result_ = std::move(outcome.output);
}

}  // namespace platform
