// The object model's run-time half: the class registry with the run's
// creation functions, and the checks behind Create and Cast.

#include "platform/object.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

struct ClassRegistry {
  std::vector<std::string_view> classes;
  CreationFunctions creation;
};

ClassRegistry& Registry() {
  static ClassRegistry registry;
  return registry;
}

}  // namespace

void SetUpClass(const ClassInfo& info) { Registry().classes.push_back(info.name); }

void UseCreationFunctions(CreationFunctions functions) { Registry().creation = std::move(functions); }

void ForgetClasses() {
  ClassRegistry& registry = Registry();
  registry.classes.clear();
  registry.creation.clear();
}

Object::~Object() = default;

namespace object_model {

std::shared_ptr<Object> Make(const ClassInfo& info, const Construction& construct) {
  const ClassRegistry& registry = Registry();
  if (std::find(registry.classes.begin(), registry.classes.end(), info.name) == registry.classes.end()) {
    throw Failure("the class " + std::string(info.name) + " was used before it was set up");
  }
  const Construction as_class = [&] {
    std::shared_ptr<Object> object = construct();
    object->class_ = &info;
    return object;
  };
  auto function = registry.creation.find(info.name);
  if (function == registry.creation.end() || !function->second) return as_class();
  return function->second(info, as_class);
}

[[noreturn]] void ThrowCastFailure(std::string_view from, std::string_view to) {
  std::string source = from.empty() ? std::string("an object") : "a " + std::string(from);
  throw IllegalCastException("cannot convert " + source + " to " + std::string(to));
}

}  // namespace object_model

}  // namespace platform
