#pragma once
// Runs the whole program in-process, from main's first step to its exit
// status, on a headless screen, with a fake sysctl first on PATH, the run
// time's options a test asks for, and the faults it arranges: classes whose
// creation yields no object, controls taken off the open window.

#include <sys/types.h>

#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "bundle_info.h"
#include "platform/application.h"
#include "platform/command.h"
#include "platform/headless/headless_screen.h"
#include "support/object_journal.h"

namespace testing_support {

// What the fake sysctl prints (bytes, exactly) and the status it exits with.
struct Probe {
  std::string output = "MacBookAir7,2\n";
  int status = 0;
  std::string mode;  // the fake's FAKE_SYSCTL_MODE
  // Replaces PATH for the run where set (the fake is then not on it).
  std::optional<std::string> path;
};

// Faults a test can ask a run to show. Empty: the run behaves as shipped.
struct Faults {
  // Classes whose creation yields no object.
  std::vector<std::string> refused_classes;
  // Once the window is open (at its first message box), the controls added
  // under these names are taken off it, so a lookup finds nothing ...
  std::vector<std::string> missing_controls;
  // ... or, for these names, a plain Control stands in their place.
  std::vector<std::string> foreign_controls;
};

struct ProgramRun {
  std::shared_ptr<platform::HeadlessScreen> screen;
  int status = -1;
  // The creation and release of every object of the platform's and the program's classes.
  std::vector<ObjectEvent> journal;
  std::string probe_arguments;  // what the fake sysctl was called with
  pid_t probe_group = 0;        // the probe's process group, or 0 where it never ran
};

struct RunSetup {
  // The user's actions once the event loop runs; by default File > Quit.
  std::vector<platform::HeadlessScreen::Action> script{platform::HeadlessScreen::Choose("FileQuit")};
  Probe probe;
  Faults faults;
  // The limits the run's shell-runner objects start with.
  platform::CommandLimits shell_limits;
  std::vector<std::string> arguments;
  // Called while each message box is up, with its text.
  std::function<void(std::string_view)> on_message;
  // Called from another thread once the probe has started, with its process group.
  std::function<void(pid_t)> while_probe_runs;
  // The version information main hands to the run; by default the program's own.
  platform::BundleInfo bundle = kBundleInfo;
};

ProgramRun RunProgram(RunSetup setup = {});

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  bool had_ = false;
  std::string old_;
};

// `bytes` as printf %b escapes, so the fake sysctl prints exactly those bytes.
std::string EscapeForPrintf(const std::string& bytes);

}  // namespace testing_support
