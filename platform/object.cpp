// The object model's run-time half: the class registry, the checks behind
// Create and Cast, and what an object's creation and release tell the hooks.

#include "platform/object.h"

#include <algorithm>
#include <vector>

#include "platform/run_hooks.h"

namespace platform {

namespace {

std::vector<std::string_view>& Classes() {
  static std::vector<std::string_view> classes;
  return classes;
}


}  // namespace

void SetUpClass(const ClassInfo& info) { Classes().push_back(info.name); }

void ForgetClasses() { Classes().clear(); }

Object::~Object() {
  if (class_) TellRunHooks("release", class_->name);
}

namespace object_model {

bool MayCreate(const ClassInfo& info) {
  const auto& classes = Classes();
  if (std::find(classes.begin(), classes.end(), info.name) == classes.end()) {
    throw Failure("the class " + std::string(info.name) + " was used before it was set up");
  }
  RunHooks* hooks = InstalledRunHooks();
  return !(hooks && hooks->RefusesCreation(info.name));
}

void Created(const Object& object) { TellRunHooks("create", object.ClassName()); }

[[noreturn]] void ThrowCastFailure(std::string_view from, std::string_view to) {
  std::string source = from.empty() ? std::string("an object") : "a " + std::string(from);
  throw IllegalCastException("cannot convert " + source + " to " + std::string(to));
}

}  // namespace object_model

}  // namespace platform
