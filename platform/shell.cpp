// The shell runner's objects: each runs its commands with the run's limits.

#include "platform/shell.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/hw_model_stand_in.h"
#include "platform/application.h"
#include "platform/error_output.h"
#include "platform/run_state.h"
#include "platform/screen.h"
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
// How long passing on may wait for standard error to take it (a pipe that
// nobody reads never does): what is not taken by then is dropped.
constexpr int kPatienceMs = 100;

// What the command wrote to standard error goes to ours once it has ended,
// so that it never writes to our terminal itself; and where it could not be
// started, why. Never held up by a reader that does not read: what is not
// taken is dropped, and a note says how much where it can still be written.
void PassOnErrorOutput(const CommandOutcome& outcome) {
  std::fflush(stderr);
  std::size_t dropped = outcome.error_bytes_dropped;
  const std::string& text = outcome.error_output;
  const std::size_t written = WriteWithoutWaiting(STDERR_FILENO, text.data(), text.size(), kPatienceMs);
  LineEnd line;
  line.Wrote(text.data(), written);
  dropped += text.size() - written;
  if (dropped) {
    WriteNote(STDERR_FILENO, line, Note() << "[" << dropped << " more bytes of the command's standard error were dropped]",
              0);
  }
  if (!outcome.cannot_start.empty()) {
    WriteNote(STDERR_FILENO, line, Note() << ApplicationBundle().name << ": " << outcome.cannot_start, kPatienceMs);
  }
}
}  // namespace

CommandOutcome RunUntilAskedToEnd(std::string_view command, const CommandLimits& limits,
                                  std::vector<LentDescriptor> lent_descriptors) {
  std::vector<WatchedDescriptor> watched;
  for (LentDescriptor& lent : lent_descriptors) {
    watched.push_back({lent.fd, lent.events, [meaning = std::move(lent.meaning)](short revents) {
                         const int signal = meaning(revents);
                         if (signal) RequestTermination(signal);
                         return signal != 0;
                       }});
  }
  return RunShellCommand(command, limits, TerminationDescriptor(), watched);
}

void Shell::Execute(std::string_view command) {
  ThrowIfTerminationRequested();
  CommandOutcome outcome = RunUntilAskedToEnd(command, limits_, run_state::LentDescriptors());
  // A question this system has no answer for may be answered by the firmware.
  if (!outcome.stopped) AnswerHwModelFromFirmware(command, outcome);
  PassOnErrorOutput(outcome);
  // The run was asked to end while the command ran: it ends now, whether the
  // command was ended for it or ended by itself at the same moment (a
  // request's signal may reach the command too), and its output is no answer.
  ThrowIfTerminationRequested();
  error_code_ = outcome.exit_code;
  result_ = std::move(outcome.output);
}

}  // namespace platform
