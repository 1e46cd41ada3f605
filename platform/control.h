#pragma once
// A control of a window. The window owns its controls; a control knows its
// window without holding it.

#include <memory>
#include <string>

#include "platform/object.h"

namespace platform {

class Window;

class Control : public Object {
 public:
  static constexpr ClassInfo kClassInfo{"Control"};

  // The window the control was added to, or null.
  const Window* Owner() const { return owner_; }

 private:
  friend class Window;
  const Window* owner_ = nullptr;
};

}  // namespace platform
