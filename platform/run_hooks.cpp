// The installed run hooks: one pointer, null in a shipped program.

#include "platform/run_hooks.h"

#include <string>

namespace platform {

namespace {
RunHooks* installed = nullptr;
}  // namespace

RunHooks* InstallRunHooks(RunHooks* hooks) {
  RunHooks* before = installed;
  installed = hooks;
  return before;
}

RunHooks* InstalledRunHooks() { return installed; }

void TellRunHooks(std::string_view what, std::string_view class_name) {
  if (!installed) return;
  std::string entry(what);
  entry.append(" ").append(class_name);
  installed->Journal(entry);
}

}  // namespace platform
