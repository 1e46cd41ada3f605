// The shell runner's objects: each runs its commands with the run's limits.

#include "platform/shell.h"

#include <cstdio>
#include <string>

#include "platform/hw_model_stand_in.h"
#include "platform/run_state.h"
#include "platform/termination.h"

namespace platform {

void BindShellRunner() { run_state::BindShellRunner(); }

Shell::Shell() {
  if (!run_state::ShellRunnerBound()) {
    throw Failure("a shell-runner object was created before the shell runner was bound");
  }
  limits_ = run_state::ShellLimits();
}

namespace {
// What the command wrote to standard error goes to ours once it has ended,
// so that it never writes to our terminal itself.
void PassOnErrorOutput(const CommandOutcome& outcome) {
  if (outcome.error_output.empty() && !outcome.error_bytes_dropped) return;
  std::fwrite(outcome.error_output.data(), 1, outcome.error_output.size(), stderr);
  if (outcome.error_bytes_dropped) {
    std::string note = "[";
    note.append(std::to_string(outcome.error_bytes_dropped))
        .append(" more bytes of the command's standard error were dropped]\n");
    std::fputs(note.c_str(), stderr);
  }
  std::fflush(stderr);
}
}  // namespace

void Shell::Execute(std::string_view command) {
  ThrowIfTerminationRequested();
  CommandOutcome outcome = RunShellCommand(command, limits_, TerminationDescriptor());
  // A question this system has no answer for may be answered by the firmware.
  if (!outcome.stopped) AnswerHwModelFromFirmware(command, outcome);
  PassOnErrorOutput(outcome);
  // A command ended early because the run was asked to end: the run ends now.
  if (outcome.stopped) ThrowIfTerminationRequested();
  error_code_ = outcome.exit_code;
  result_ = std::move(outcome.output);
}

}  // namespace platform
