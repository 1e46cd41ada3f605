#pragma once
// Run hooks for tests, fuzzers and benchmarks: they keep a journal of what the
// run did and inject the faults a test asks for. Installed for their own
// lifetime; never linked into a shipped program.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command.h"
#include "platform/run_hooks.h"

namespace platform_testing {

// Faults a test can ask a run to show. Empty: the run behaves as shipped.
struct Faults {
  // Classes whose creation yields no object.
  std::vector<std::string> refused_classes;
  // Once its window is open, a lookup of one of these control names finds nothing.
  std::vector<std::string> missing_controls;
  // Once its window is open, a lookup of one of these names finds a plain
  // Control instead of the control added under it.
  std::vector<std::string> foreign_controls;
  // The limits every Shell starts with, instead of the defaults.
  std::optional<platform::CommandLimits> shell_limits;
};

class TestHooks final : public platform::RunHooks {
 public:
  explicit TestHooks(Faults faults = {});
  ~TestHooks() override;

  // What happened to the run's objects, in order: "create Label",
  // "open MainWindow", "release MenuBar", ...
  const std::vector<std::string>& Journal() const { return journal_; }

  void Journal(std::string_view entry) override;
  bool RefusesCreation(std::string_view class_name) override;
  ControlLookup LookUpControl(std::string_view name) override;
  void AdjustShellLimits(platform::CommandLimits& limits) override;

 private:
  Faults faults_;
  std::vector<std::string> journal_;
  platform::RunHooks* before_;
};

}  // namespace platform_testing
