#pragma once
// The object model: every platform and program object derives from Object, is
// made by Create<T>() and is shared through Ref<T>, a std::shared_ptr whose
// member access raises NilObjectException on a missing object instead of
// dereferencing null. Cast<T>() is the type-tested conversion.

#include <memory>
#include <string>
#include <type_traits>
#include <string_view>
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
  friend class Ref;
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
  long UseCount() const { return p_.use_count(); }

  template <class U>
  friend bool operator==(const Ref& a, const Ref<U>& b) {
    return a.get() == b.get();
  }

 private:
  std::shared_ptr<T> p_;
};

namespace detail {
// Checks that the class was set up for this run; false where a test asked the
// run to refuse it (creation then yields no object).
bool MayCreate(const ClassInfo& info);
void Created(const Object& object);
[[noreturn]] void ThrowCastFailure(std::string_view from, std::string_view to);
}  // namespace detail

// Object creation: a new T, constructed, or no object where creation is refused.
template <class T>
Ref<T> Create() {
  if (!detail::MayCreate(T::kClassInfo)) return nullptr;
  auto object = std::make_shared<T>();
  object->class_ = &T::kClassInfo;
  detail::Created(*object);
  return object;
}

// The type-tested conversion: the same object typed as T, no object for no
// object, and IllegalCastException for an object of another class.
template <class T, class U>
Ref<T> Cast(const Ref<U>& from) {
  if (!from) return nullptr;
  auto typed = std::dynamic_pointer_cast<T>(from.Shared());
  if (!typed) detail::ThrowCastFailure(from->ClassName(), T::kClassInfo.name);
  return typed;
}

}  // namespace platform
