#pragma once
// What a test sees of a run's objects. The journal hands the run creation
// functions, which a run takes like any other: each makes the objects of its
// class the class's own way and notes when one is created and when it is
// released; for a class the test refuses, creation yields no object.

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless_screen.h"
#include "platform/object.h"

namespace testing_support {

struct ObjectEvent {
  enum class Kind { Created, Released };
  Kind kind;
  std::string class_name;
  // How many lines the screen had recorded when it happened.
  std::size_t screen_lines = 0;
  // For a creation: whether the run had registered its application object by then.
  bool application_registered = false;

  friend bool operator==(const ObjectEvent&, const ObjectEvent&) = default;
};
void PrintTo(ObjectEvent::Kind kind, std::ostream* os);
void PrintTo(const ObjectEvent& event, std::ostream* os);

// The platform's own classes, as the class set-up pass names them.
const std::vector<std::string_view>& FrameworkClasses();

class ObjectJournal {
 public:
  explicit ObjectJournal(std::shared_ptr<const platform::HeadlessScreen> screen);

  // Creation functions for `noted` classes, each noting what it makes, and
  // for `refused` ones, which yield no object and note nothing.
  platform::CreationFunctions CreationFunctions(const std::vector<std::string_view>& noted,
                                                const std::vector<std::string>& refused = {}) const;
  // What happened so far, in order; objects released after the journal is
  // gone are noted in the events it handed out.
  const std::vector<ObjectEvent>& Events() const { return *events_; }

 private:
  std::shared_ptr<const platform::HeadlessScreen> screen_;
  std::shared_ptr<std::vector<ObjectEvent>> events_;
};

// Where the first event of `kind` for `class_name` stands in `events`, or -1.
std::ptrdiff_t Position(const std::vector<ObjectEvent>& events, ObjectEvent::Kind kind,
                        std::string_view class_name);
std::ptrdiff_t Count(const std::vector<ObjectEvent>& events, ObjectEvent::Kind kind, std::string_view class_name);

}  // namespace testing_support
