#pragma once
// The one seam through which a test watches and bends a run: what objects are
// created and released, which creations are refused, which control lookups
// miss, and how long a command may run. A shipped program installs no hooks,
// and then every question below has its ordinary answer.

#include <string_view>

namespace platform {

struct CommandLimits;

class RunHooks {
 public:
  enum class ControlLookup { Found, Missing, OfAnotherClass };

  RunHooks() = default;
  RunHooks(const RunHooks&) = delete;
  RunHooks& operator=(const RunHooks&) = delete;
  virtual ~RunHooks() = default;

  // One line of what happened: "create Label", "open MainWindow", "release MenuBar".
  virtual void Journal(std::string_view entry) = 0;
  // True where creating an object of the class must yield no object.
  virtual bool RefusesCreation(std::string_view class_name) = 0;
  // What a lookup of `name` in a shown window finds instead of the control added under it.
  virtual ControlLookup LookUpControl(std::string_view name) = 0;
  // May shorten the limits every new shell-runner object starts with.
  virtual void AdjustShellLimits(CommandLimits& limits) = 0;
};

// Installs `hooks` (null: none) and returns the ones installed before.
RunHooks* InstallRunHooks(RunHooks* hooks);
// The installed hooks, or null.
RunHooks* InstalledRunHooks();
// Tells the installed hooks, if any, what happened to an object: "create App".
void TellRunHooks(std::string_view what, std::string_view class_name);

}  // namespace platform
