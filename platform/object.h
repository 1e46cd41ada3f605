#pragma once
// The object model: every platform and program object derives from Object, is
// made by Create<T>() and is shared through Ref<T>, a std::shared_ptr whose
// member access raises NilObjectException on a missing object instead of
// dereferencing null. Cast<T>() is the type-tested conversion. The class
// registry says which classes a run has set up; creating an object of a
// class that was not set up is a Failure.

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

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // The class the object was created as; empty for objects made outside Create.
  std::string_view ClassName() const { return class_ ? class_->name : std::string_view{}; }

 private:
  template <class T>
  friend Ref<T> Create();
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
// forgetting the classes ends a run's set-up.
void SetUpClass(const ClassInfo& info);
void ForgetClasses();

namespace object_model {
// Raises a Failure for a class that was not set up; false where the run
// refuses to create objects of the class (creation then yields no object).
bool MayCreate(const ClassInfo& info);
void Created(const Object& object);
[[noreturn]] void ThrowCastFailure(std::string_view from, std::string_view to);
}  // namespace object_model

// Object creation: a new T, constructed, or no object where creation is refused.
template <class T>
Ref<T> Create() {
  if (!object_model::MayCreate(T::kClassInfo)) return nullptr;
  auto object = std::make_shared<T>();
  object->class_ = &T::kClassInfo;
  object_model::Created(*object);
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
