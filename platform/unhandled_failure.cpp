// The framework's reaction to a failure that no program code caught: say
// what it was, on standard error and in a message box, and end the run with
// status 1.

#include <iostream>
#include <string>

#include "platform/run_state.h"
#include "platform/runtime.h"
#include "platform/termination.h"
#include "platform/text.h"

namespace platform {

namespace {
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

void CallWithFailureHandling(const std::function<void()>& code) {
  try {
    code();
  } catch (...) {
    HandleUnhandledFailure(std::current_exception());
  }
}

void HandleUnhandledFailure(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const TerminationRequested& request) {
    run_state::EndRun(ExitStatusOfSignal(request.Signal()));  // asked for: nothing to report
    return;
  } catch (...) {
  }
  std::string what = Describe(failure);
  std::string_view name = ApplicationBundle().name;
  std::cerr << name << ": unhandled " << what << '\n';
  try {
    MessageBox(Concat(Concat(name, " has to quit after an unexpected error.\n\n"), what));
  } catch (...) {
    // The failure is on standard error already; nothing more can be shown.
  }
  run_state::EndRun(1);
}

}  // namespace platform
