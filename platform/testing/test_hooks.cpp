// The test hooks: a journal and the faults a test asked for.

#include "platform/testing/test_hooks.h"

#include <algorithm>

namespace platform_testing {

namespace {
bool Listed(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}
}  // namespace

TestHooks::TestHooks(Faults faults) : faults_(std::move(faults)), before_(platform::InstallRunHooks(this)) {}

TestHooks::~TestHooks() { platform::InstallRunHooks(before_); }

void TestHooks::Journal(std::string_view entry) { journal_.emplace_back(entry); }

bool TestHooks::RefusesCreation(std::string_view class_name) {
  return Listed(faults_.refused_classes, class_name);
}

platform::RunHooks::ControlLookup TestHooks::LookUpControl(std::string_view name) {
  if (Listed(faults_.missing_controls, name)) return ControlLookup::Missing;
  if (Listed(faults_.foreign_controls, name)) return ControlLookup::OfAnotherClass;
  return ControlLookup::Found;
}

void TestHooks::AdjustShellLimits(platform::CommandLimits& limits) {
  if (faults_.shell_limits) limits = *faults_.shell_limits;
}

}  // namespace platform_testing
