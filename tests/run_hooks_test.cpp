// The seam through which tests watch and bend a run: without hooks a run
// behaves as shipped; with them it keeps a journal and shows the faults asked
// for; hooks installed inside others restore the outer ones.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_screen.h"
#include "platform/label.h"
#include "platform/runtime.h"
#include "platform/shell.h"
#include "platform/testing/test_hooks.h"
#include "platform/window.h"

namespace {

using namespace std::chrono_literals;
using platform_testing::Faults;
using platform_testing::TestHooks;

class HookWindow : public platform::Window {
 public:
  static constexpr platform::ClassInfo kClassInfo{"HookWindow"};
  platform::Ref<platform::Control> Find(std::string_view name) const { return ControlByName(name); }

 protected:
  void CreateControls() override { AddControl("Caption", New<platform::Label>()); }
};

// One run of the platform on a headless screen, with a window open.
class HookedRun : public testing::Test {
 protected:
  void Start() {
    platform::RuntimeInit(std::make_shared<platform::HeadlessScreen>(), {"Test", 1, 2, 3});
    platform::SetUpFrameworkClasses();
    platform::SetUpClass(HookWindow::kClassInfo);
    platform::BindShellRunner();
    window_ = platform::NewWindow<HookWindow>();
  }
  void TearDown() override {
    window_ = nullptr;
    platform::RuntimeExit();
  }
  platform::Ref<HookWindow> window_;
};

TEST_F(HookedRun, WithoutHooksEveryLookupAndCreationIsAsShipped) {
  ASSERT_EQ(platform::InstalledRunHooks(), nullptr);
  Start();
  EXPECT_TRUE(platform::Cast<platform::Label>(window_->Find("Caption")));
  EXPECT_TRUE(platform::Create<platform::Shell>());
}

TEST_F(HookedRun, JournalKeepsCreationOpeningAndReleaseInOrder) {
  TestHooks hooks;
  Start();
  platform::Create<platform::Shell>();  // released at once
  window_ = nullptr;
  platform::RuntimeExit();
  // A window's controls go with it, before the window itself is gone.
  EXPECT_EQ(hooks.Journal(), (std::vector<std::string>{"create HookWindow", "create Label", "open HookWindow",
                                                       "create Shell", "release Shell", "release Label",
                                                       "release HookWindow"}));
}

TEST_F(HookedRun, FaultsShowOnlyOnceTheWindowIsOpen) {
  TestHooks hooks({.refused_classes = {"Shell"}, .missing_controls = {"Caption"}});
  Start();
  EXPECT_FALSE(window_->Find("Caption"));
  EXPECT_FALSE(platform::Create<platform::Shell>());
}

TEST_F(HookedRun, ForeignControlIsOfAnotherClass) {
  TestHooks hooks({.foreign_controls = {"Caption"}});
  Start();
  platform::Ref<platform::Control> found = window_->Find("Caption");
  ASSERT_TRUE(found);
  EXPECT_THROW(platform::Cast<platform::Label>(found), platform::IllegalCastException);
}

TEST_F(HookedRun, ShellLimitsAreShortenedForNewShells) {
  platform::CommandLimits limits;
  limits.time_limit = 200ms;
  limits.grace = 100ms;
  TestHooks hooks({.shell_limits = limits});
  Start();
  platform::Ref<platform::Shell> shell = platform::Create<platform::Shell>();
  shell->Execute("sleep 5");
  EXPECT_EQ(shell->ErrorCode(), platform::kExitTimedOut);
}

TEST(RunHooks, InnerHooksRestoreTheOuterOnes) {
  {
    TestHooks outer;
    {
      TestHooks inner({.missing_controls = {"x"}});
      EXPECT_EQ(platform::InstalledRunHooks(), &inner);
    }
    EXPECT_EQ(platform::InstalledRunHooks(), &outer);
  }
  EXPECT_EQ(platform::InstalledRunHooks(), nullptr);
}

}  // namespace
