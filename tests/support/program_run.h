#pragma once
// Runs the whole program in-process, from main's first step to its exit
// status, on a headless screen, with a fake sysctl first on PATH.

#include <sys/types.h>

#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "bundle_info.h"
#include "platform/application.h"
#include "platform/headless/headless_screen.h"
#include "platform/testing/test_hooks.h"

namespace testing_support {

// What the fake sysctl prints (bytes, exactly) and the status it exits with.
struct Probe {
  std::string output = "MacBookAir7,2\n";
  int status = 0;
  std::string mode;  // the fake's FAKE_SYSCTL_MODE
  // Replaces PATH for the run where set (the fake is then not on it).
  std::optional<std::string> path;
};

struct ProgramRun {
  std::shared_ptr<platform::HeadlessScreen> screen;
  int status = -1;
  std::vector<std::string> journal;
  std::string probe_arguments;  // what the fake sysctl was called with
  pid_t probe_group = 0;        // the probe's process group, or 0 where it never ran
};

struct RunSetup {
  // The user's actions once the event loop runs; by default File > Quit.
  std::vector<platform::HeadlessScreen::Action> script{platform::HeadlessScreen::Choose("FileQuit")};
  Probe probe;
  platform_testing::Faults faults;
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
