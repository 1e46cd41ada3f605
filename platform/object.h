#pragma once
// The object model: every platform and program object derives from Object, is
// made by Create<T>() and is shared through Ref<T>, a std::shared_ptr whose
// member access raises NilObjectException on a missing object instead of
// dereferencing null. Cast<T>() is the type-tested conversion. The class
// registry says which classes a run has set up and how it makes their
// objects; creating an object of a class that was not set up is a Failure.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/failures.h"

namespace platform {

template <class T>
class Ref;

// What the run time knows of a class: its registered name.
struct ClassInfo {
  std::string_view name;
};

class Object;

// Makes one object of a class the class's own way: a new object, constructed.
using Construction = std::function<std::shared_ptr<Object>()>;
// A class's creation function: makes an object of the class, by `construct`
// or otherwise, or yields no object.
using CreationFunction = std::function<std::shared_ptr<Object>(const ClassInfo& info, const Construction& construct)>;
// Creation functions by class name.
using CreationFunctions = std::map<std::string, CreationFunction, std::less<>>;

namespace object_model {
// An object of the class `info`, made by its creation function where the run
// has one, else by `construct`; either way an object made by `construct` is
// of the class `info`. Raises a Failure for a class that was not set up.
std::shared_ptr<Object> Make(const ClassInfo& info, const Construction& construct);
}  // namespace object_model

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // The class the object was created as; empty for objects made outside Create.
  std::string_view ClassName() const { return class_ ? class_->name : std::string_view{}; }

 private:
  friend std::shared_ptr<Object> object_model::Make(const ClassInfo& info, const Construction& construct);
  const ClassInfo* class_ = nullptr;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(std::shared_ptr<U> p) : p_(std::move(p)) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : p_(other.Shared()) {}

  T* operator->() const {
    if (!p_) throw NilObjectException(std::string("an operation was used on a missing ") +
                                      std::string(T::kClassInfo.name));
    return p_.get();
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return p_ != nullptr; }
  T* get() const { return p_.get(); }
  const std::shared_ptr<T>& Shared() const { return p_; }

  template <class U>
  friend bool operator==(const Ref& a, const Ref<U>& b) {
    return a.get() == b.get();
  }

 private:
  std::shared_ptr<T> p_;
};

// The class registry: the class set-up pass adds each class once per run;
// the run's creation functions, given before or after, make the objects of
// the classes they name; forgetting the classes ends a run's set-up and
// drops its creation functions.
void SetUpClass(const ClassInfo& info);
void UseCreationFunctions(CreationFunctions functions);
void ForgetClasses();

namespace object_model {
[[noreturn]] void ThrowCastFailure(std::string_view from, std::string_view to);
}  // namespace object_model

// Object creation: a new T, constructed, or whatever the class's creation
// function yields instead: no object, or an object of another class, which
// raises IllegalCastException as Cast would.
template <class T>
Ref<T> Create() {
  std::shared_ptr<Object> made =
      object_model::Make(T::kClassInfo, [] { return std::shared_ptr<Object>(std::make_shared<T>()); });
  if (!made) return nullptr;
  std::shared_ptr<T> object = std::dynamic_pointer_cast<T>(made);
  if (!object) object_model::ThrowCastFailure(made->ClassName(), T::kClassInfo.name);
  return object;
}

// The type-tested conversion: the same object typed as T, no object for no
// object, and IllegalCastException for an object of another class.
template <class T, class U>
Ref<T> Cast(const Ref<U>& from) {
  if (!from) return nullptr;
  auto typed = std::dynamic_pointer_cast<T>(from.Shared());
  if (!typed) object_model::ThrowCastFailure(from->ClassName(), T::kClassInfo.name);
  return typed;
}

}  // namespace platform
