// What a run is given when it starts and what code that holds an open window
// may change in it: without options a run behaves as shipped; creation
// functions make (or refuse) the objects of their classes and see each one
// created and released; the shell limits reach every shell-runner object;
// a control taken off an open window, or replaced, is what lookups then find;
// options and the classes set up last one run only.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_screen.h"
#include "platform/label.h"
#include "platform/failures.h"
#include "platform/runtime.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "support/object_journal.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ObjectEvent;
using testing_support::ObjectJournal;
using Kind = ObjectEvent::Kind;

class ProbeWindow : public platform::Window {
 public:
  static constexpr platform::ClassInfo kClassInfo{"ProbeWindow"};
  platform::Ref<platform::Control> Find(std::string_view name) const { return ControlByName(name); }

 protected:
  void CreateControls() override { AddControl("Caption", New<platform::Label>()); }
};

// One run of the platform on a headless screen, with a window open.
class StartedRun : public testing::Test {
 protected:
  void Start(platform::RuntimeOptions options = {}) {
    platform::RuntimeInit(screen_, {"Test", 1, 2, 3}, std::move(options));
    platform::SetUpFrameworkClasses();
    platform::SetUpClass(ProbeWindow::kClassInfo);
    platform::BindShellRunner();
    window_ = platform::NewWindow<ProbeWindow>();
  }
  void TearDown() override {
    window_ = nullptr;
    platform::RuntimeExit();
  }
  static platform::CreationFunctions Refusing(const std::string& class_name) {
    return {{class_name, [](const platform::ClassInfo&, const platform::Construction&) {
               return std::shared_ptr<platform::Object>();
             }}};
  }
  std::shared_ptr<platform::HeadlessScreen> screen_ = std::make_shared<platform::HeadlessScreen>();
  platform::Ref<ProbeWindow> window_;
};

TEST_F(StartedRun, WithoutOptionsEveryLookupAndCreationIsAsShipped) {
  Start();
  EXPECT_TRUE(platform::Cast<platform::Label>(window_->Find("Caption")));
  platform::Ref<platform::Shell> shell = platform::Create<platform::Shell>();
  ASSERT_TRUE(shell);
  EXPECT_EQ(shell->ClassName(), "Shell");
  shell->Execute("exit 3");
  EXPECT_EQ(shell->ErrorCode(), 3);
}

TEST_F(StartedRun, CreationFunctionsSeeCreationAndReleaseInOrder) {
  ObjectJournal journal(screen_);
  Start({.creation_functions = journal.CreationFunctions(
             {ProbeWindow::kClassInfo.name, platform::Label::kClassInfo.name, platform::Shell::kClassInfo.name})});
  EXPECT_EQ(window_->ClassName(), "ProbeWindow");
  platform::Create<platform::Shell>();  // released at once
  window_ = nullptr;
  platform::RuntimeExit();
  // A window's controls go with it, before the window itself is gone.
  const std::vector<std::pair<Kind, std::string>> expected{
      {Kind::Created, "ProbeWindow"}, {Kind::Created, "Label"},    {Kind::Created, "Shell"},
      {Kind::Released, "Shell"},      {Kind::Released, "Label"}, {Kind::Released, "ProbeWindow"}};
  std::vector<std::pair<Kind, std::string>> seen;
  for (const ObjectEvent& event : journal.Events()) seen.emplace_back(event.kind, event.class_name);
  EXPECT_EQ(seen, expected);
  // The window and its label were made before the window was shown, the shell after.
  const auto& record = screen_->Record();
  const auto shown = std::find(record.begin(), record.end(), "show window ProbeWindow \"\" 600x400 resizable placement 0");
  ASSERT_NE(shown, record.end()) << testing::PrintToString(record);
  const std::size_t lines_before_shown = shown - record.begin();
  ASSERT_EQ(journal.Events().size(), expected.size());
  EXPECT_LE(journal.Events()[1].screen_lines, lines_before_shown);
  EXPECT_GT(journal.Events()[2].screen_lines, lines_before_shown);
}

TEST_F(StartedRun, ARefusedCreationYieldsNoObject) {
  Start({.creation_functions = Refusing("Shell")});
  EXPECT_FALSE(platform::Create<platform::Shell>());
  EXPECT_TRUE(platform::Create<platform::Label>());
}

TEST_F(StartedRun, ACreationFunctionThatMakesAnotherClassFailsAsACastWould) {
  Start({.creation_functions = {{"Shell", [](const platform::ClassInfo&, const platform::Construction&) {
                                   return std::shared_ptr<platform::Object>(std::make_shared<platform::Control>());
                                 }}}});
  EXPECT_THROW(platform::Create<platform::Shell>(), platform::IllegalCastException);
}

TEST_F(StartedRun, AControlTakenOffAnOpenWindowIsNotFound) {
  Start();
  std::weak_ptr<platform::Control> taken = window_->RemoveControl("Caption").Shared();
  EXPECT_FALSE(window_->Find("Caption"));
  EXPECT_FALSE(window_->RemoveControl("Caption"));
  // Its screen drew it: the window keeps the object as long as it lives.
  EXPECT_FALSE(taken.expired());
  window_ = nullptr;
  platform::RuntimeExit();
  EXPECT_TRUE(taken.expired());
}

TEST_F(StartedRun, AControlOfAnotherClassUnderTheNameFailsTheCast) {
  Start();
  ASSERT_TRUE(window_->RemoveControl("Caption"));
  window_->AddControl("Caption", platform::Create<platform::Control>());
  platform::Ref<platform::Control> found = window_->Find("Caption");
  ASSERT_TRUE(found);
  EXPECT_THROW(platform::Cast<platform::Label>(found), platform::IllegalCastException);
}

TEST_F(StartedRun, ShellLimitsReachNewShells) {
  platform::CommandLimits limits;
  limits.time_limit = 200ms;
  limits.grace = 100ms;
  Start({.shell_limits = limits});
  platform::Ref<platform::Shell> shell = platform::Create<platform::Shell>();
  shell->Execute("sleep 5");
  EXPECT_EQ(shell->ErrorCode(), platform::kExitTimedOut);
}

TEST_F(StartedRun, OptionsLastOneRunOnly) {
  platform::CommandLimits limits;
  limits.time_limit = 100ms;
  limits.grace = 100ms;
  Start({.shell_limits = limits, .creation_functions = Refusing("Shell")});
  EXPECT_FALSE(platform::Create<platform::Shell>());
  window_ = nullptr;
  platform::RuntimeExit();
  Start();  // the next run, with the shipped options
  platform::Ref<platform::Shell> shell = platform::Create<platform::Shell>();
  ASSERT_TRUE(shell);
  shell->Execute("sleep 0.5");
  EXPECT_EQ(shell->ErrorCode(), 0);
}

// The classes a run sets up last that run only: the next run makes no object
// of a class it has not set up itself, as the first would not have.
TEST_F(StartedRun, ClassesSetUpLastOneRunOnly) {
  Start();
  window_ = nullptr;
  platform::RuntimeExit();
  platform::RuntimeInit(screen_, {"Test", 1, 2, 3}, {});
  platform::SetUpFrameworkClasses();  // not ProbeWindow
  EXPECT_THROW(platform::NewWindow<ProbeWindow>(), platform::Failure);
  EXPECT_TRUE(platform::Create<platform::Label>());  // a class it did set up
}

}  // namespace
