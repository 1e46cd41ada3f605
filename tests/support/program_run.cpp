// Runs the whole program in-process on a headless screen, with the options
// and faults a test asks for.

#include "support/program_run.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/main_menu_bar.h"
#include "platform/process_environment.h"
#include "platform/runtime.h"
#include "platform/window.h"
#include "report/window1.h"
#include "start/startup.h"

namespace testing_support {

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
  if (const char* old = std::getenv(name)) {
    had_ = true;
    old_ = old;
  }
  ::setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (had_) {
    ::setenv(name_.c_str(), old_.c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

std::string EscapeForPrintf(const std::string& bytes) {
  std::string escaped;
  char octal[8];
  for (unsigned char c : bytes) {
    std::snprintf(octal, sizeof octal, "\\0%03o", c);
    escaped += octal;
  }
  return escaped;
}

namespace {
std::string ReadFile(const char* path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Takes the faulty controls off the open report window, as any code that
// holds the window could.
void ArrangeControlFaults(const Faults& faults) {
  platform::Ref<platform::Window> window = platform::FindOpenWindow(Window1::kClassInfo.name);
  if (!window) {
    if (!faults.missing_controls.empty() || !faults.foreign_controls.empty()) {
      ADD_FAILURE() << "no open window to take controls off";
    }
    return;
  }
  for (const std::string& name : faults.missing_controls) {
    EXPECT_TRUE(window->RemoveControl(name)) << "no control " << name;
  }
  for (const std::string& name : faults.foreign_controls) {
    EXPECT_TRUE(window->RemoveControl(name)) << "no control " << name;
    window->AddControl(name, platform::Create<platform::Control>());
  }
}

std::vector<std::string_view> ClassesToNote() {
  std::vector<std::string_view> classes = FrameworkClasses();
  classes.insert(classes.end(), {App::kClassInfo.name, MainMenuBar::kClassInfo.name, Window1::kClassInfo.name});
  return classes;
}
}  // namespace

ProgramRun RunProgram(RunSetup setup) {
  const Probe& probe = setup.probe;
  char args_file[] = "/tmp/redodiraduv-probe-args-XXXXXX";
  int fd = ::mkstemp(args_file);
  if (fd >= 0) ::close(fd);
  // The fake writes its group here (by renaming, so the file is whole once it exists).
  char group_dir[] = "/tmp/redodiraduv-probe-group-XXXXXX";
  const std::string group_file = std::string(::mkdtemp(group_dir)) + "/group";

  const char* path = std::getenv("PATH");
  ScopedEnv on_path("PATH", probe.path ? *probe.path
                                       : std::string(FIXTURES_DIR) + ":" + (path ? path : "/usr/bin:/bin"));
  ScopedEnv mode("FAKE_SYSCTL_MODE", probe.mode);
  ScopedEnv output("FAKE_SYSCTL_OUTPUT", EscapeForPrintf(probe.output));
  ScopedEnv status("FAKE_SYSCTL_STATUS", std::to_string(probe.status));
  ScopedEnv record("FAKE_SYSCTL_ARGS", args_file);
  ScopedEnv group("FAKE_SYSCTL_GROUP", group_file);

  std::thread watcher;
  if (setup.while_probe_runs) {
    watcher = std::thread([&group_file, call = setup.while_probe_runs] {
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (::access(group_file.c_str(), F_OK) != 0) {
        if (std::chrono::steady_clock::now() > until) return;
        ::usleep(5'000);
      }
      call(std::atoi(ReadFile(group_file.c_str()).c_str()));
    });
  }

  ProgramRun run;
  run.screen = std::make_shared<platform::HeadlessScreen>(std::move(setup.script));
  run.screen->on_message = [faults = setup.faults, then = std::move(setup.on_message),
                            arranged = false](std::string_view text) mutable {
    if (!arranged) ArrangeControlFaults(faults);
    arranged = true;
    if (then) then(text);
  };
  ObjectJournal journal(run.screen);
  platform::RuntimeOptions options;
  options.shell_limits = setup.shell_limits;
  options.creation_functions = journal.CreationFunctions(ClassesToNote(), setup.faults.refused_classes);

  std::vector<char*> argv;
  std::string name = "redodiraduv";
  argv.push_back(name.data());
  for (auto& a : setup.arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  run.status = startup::RunProcess(run.screen, setup.bundle, static_cast<int>(argv.size() - 1), argv.data(),
                                   platform::ProcessEnvironment(), std::move(options));
  run.screen->on_message = nullptr;
  run.journal = journal.Events();
  if (watcher.joinable()) watcher.join();

  run.probe_arguments = ReadFile(args_file);
  run.probe_group = std::atoi(ReadFile(group_file.c_str()).c_str());
  std::remove(args_file);
  std::remove(group_file.c_str());
  ::rmdir(group_dir);
  return run;
}

}  // namespace testing_support
