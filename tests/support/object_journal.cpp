// The journal of a run's objects: creation functions that note each creation
// and, through the object's own deleter, its release.

#include "support/object_journal.h"

#include <algorithm>

#include "platform/application.h"
#include "platform/label.h"
#include "platform/menu_item.h"
#include "platform/runtime.h"
#include "platform/shell.h"
#include "platform/window.h"

namespace testing_support {

void PrintTo(ObjectEvent::Kind kind, std::ostream* os) {
  *os << (kind == ObjectEvent::Kind::Created ? "created" : "released");
}

void PrintTo(const ObjectEvent& event, std::ostream* os) {
  PrintTo(event.kind, os);
  *os << " " << event.class_name << " after "
      << event.screen_lines << " screen lines" << (event.application_registered ? ", application registered" : "");
}

const std::vector<std::string_view>& FrameworkClasses() {
  static const std::vector<std::string_view> classes{
      platform::Application::kClassInfo.name, platform::Window::kClassInfo.name,
      platform::Control::kClassInfo.name,     platform::Label::kClassInfo.name,
      platform::MenuItem::kClassInfo.name,    platform::MenuBar::kClassInfo.name,
      platform::QuitMenuItem::kClassInfo.name, platform::Shell::kClassInfo.name};
  return classes;
}

ObjectJournal::ObjectJournal(std::shared_ptr<const platform::HeadlessScreen> screen)
    : screen_(std::move(screen)), events_(std::make_shared<std::vector<ObjectEvent>>()) {}

platform::CreationFunctions ObjectJournal::CreationFunctions(const std::vector<std::string_view>& noted,
                                                             const std::vector<std::string>& refused) const {
  platform::CreationFunctions functions;
  auto screen = screen_;
  auto events = events_;
  for (std::string_view name : noted) {
    functions[std::string(name)] = [screen, events](const platform::ClassInfo& info,
                                                    const platform::Construction& construct) {
      std::shared_ptr<platform::Object> made = construct();
      events->push_back({ObjectEvent::Kind::Created, std::string(info.name), screen->Record().size(),
                         platform::ApplicationObject() != nullptr});
      platform::Object* object = made.get();
      // The same object, whose last reference also notes its release once it is gone.
      return std::shared_ptr<platform::Object>(
          object, [made = std::move(made), screen, events, name = std::string(info.name)](platform::Object*) mutable {
            made.reset();
            events->push_back({ObjectEvent::Kind::Released, name, screen->Record().size()});
          });
    };
  }
  for (const std::string& name : refused) {
    functions[name] = [](const platform::ClassInfo&, const platform::Construction&) {
      return std::shared_ptr<platform::Object>();
    };
  }
  return functions;
}

std::ptrdiff_t Position(const std::vector<ObjectEvent>& events, ObjectEvent::Kind kind,
                        std::string_view class_name) {
  auto it = std::find_if(events.begin(), events.end(),
                         [&](const ObjectEvent& e) { return e.kind == kind && e.class_name == class_name; });
  return it == events.end() ? -1 : it - events.begin();
}

std::ptrdiff_t Count(const std::vector<ObjectEvent>& events, ObjectEvent::Kind kind, std::string_view class_name) {
  return std::count_if(events.begin(), events.end(),
                       [&](const ObjectEvent& e) { return e.kind == kind && e.class_name == class_name; });
}

}  // namespace testing_support
