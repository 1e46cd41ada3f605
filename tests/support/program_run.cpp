// Runs the whole program in-process on a headless screen, with test hooks.

#include "support/program_run.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/startup.h"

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

ProgramRun RunProgram(RunSetup setup) {
  const Probe& probe = setup.probe;
  char args_file[] = "/tmp/redodiraduv-probe-args-XXXXXX";
  int fd = ::mkstemp(args_file);
  if (fd >= 0) ::close(fd);

  const char* path = std::getenv("PATH");
  ScopedEnv on_path("PATH", probe.path ? *probe.path
                                       : std::string(FIXTURES_DIR) + ":" + (path ? path : "/usr/bin:/bin"));
  ScopedEnv mode("FAKE_SYSCTL_MODE", probe.mode);
  ScopedEnv output("FAKE_SYSCTL_OUTPUT", EscapeForPrintf(probe.output));
  ScopedEnv status("FAKE_SYSCTL_STATUS", std::to_string(probe.status));
  ScopedEnv record("FAKE_SYSCTL_ARGS", args_file);

  ProgramRun run;
  run.screen = std::make_shared<platform::HeadlessScreen>(std::move(setup.script));
  run.screen->on_message = std::move(setup.on_message);
  platform_testing::TestHooks hooks(std::move(setup.faults));

  std::vector<char*> argv;
  std::string name = "redodiraduv";
  argv.push_back(name.data());
  for (auto& a : setup.arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  run.status = startup::RunProcess(run.screen, setup.bundle, static_cast<int>(argv.size() - 1), argv.data(),
                                   environ);
  run.journal = hooks.Journal();

  std::ifstream recorded(args_file);
  std::stringstream text;
  text << recorded.rdbuf();
  run.probe_arguments = text.str();
  std::remove(args_file);
  return run;
}

}  // namespace testing_support
