#pragma once
// The application object. It adds nothing to the platform's Application but
// an empty Constructor: quitting and the reaction to unhandled failures are
// the platform's own.

#include "platform/application.h"
#include "platform/object.h"

class App : public platform::Application {
 public:
  static constexpr platform::ClassInfo kClassInfo{"App"};
  void Constructor();
};

// The registered application object, converted to App (type-tested). Like
// POSIX's stat() and struct stat, the accessor is named like its class; the
// class is then written `class App`.
platform::Ref<class App> App();
