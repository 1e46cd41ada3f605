#pragma once
// The shell runner: a plug-in that the application binds once at start-up
// (BindShellRunner); each Shell object then runs commands one at a time.
// Creating a Shell before the binding raises a Failure.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command.h"
#include "platform/object.h"

namespace platform {

struct LentDescriptor;

void BindShellRunner();

// Runs `command` as part of a run: ended early (the outcome says `stopped`)
// once the run is asked to end, by a signal or by what a screen lends the
// wait (`lent`: Ctrl+C typed where the terminal raises no signal, the
// terminal or the display gone), which then becomes the run's request to end.
CommandOutcome RunUntilAskedToEnd(std::string_view command, const CommandLimits& limits,
                                  std::vector<LentDescriptor> lent);

class Shell : public Object {
 public:
  static constexpr ClassInfo kClassInfo{"Shell"};

  Shell();

  // Runs `command` through /bin/sh -c and returns once it has ended. What
  // it wrote to standard error is passed on to ours (never waiting on a
  // reader that does not read); where it could not be started, why. Where
  // the command asks the system for something it lacks and the firmware
  // names it, the firmware's answer is the outcome (hw_model_stand_in.h).
  void Execute(std::string_view command);
  // The exit code of the last command: 0 for success (see CommandOutcome).
  std::int32_t ErrorCode() const { return error_code_; }
  // Its standard output, byte for byte; unchanged until the next Execute.
  const std::string& Result() const { return result_; }

 private:
  CommandLimits limits_;
  std::int32_t error_code_ = 0;
  std::string result_;
};

}  // namespace platform
