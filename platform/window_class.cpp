// The X11 window class of an application's windows.

#include "platform/window_class.h"

#include <cctype>

namespace platform {

WindowClass WindowClassOf(const BundleInfo& bundle) {
  if (!bundle.identifier.empty()) return {std::string(bundle.identifier), std::string(bundle.identifier)};
  std::string instance(bundle.name);
  for (char& c : instance) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return {instance, std::string(bundle.name)};
}

}  // namespace platform
