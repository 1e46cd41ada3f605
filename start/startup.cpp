// Start-up, the event loop and finalisation, in the order the process runs them.
//
// The routines below are the framework's start-up steps: it names each of
// them, fixes their order and expects each to run once, even those that have
// nothing to do for this program (InitFileTypes, ApplicationAddMenuHandlers),
// so they stay as empty routines that say so rather than being left out.

#include "start/startup.h"

#include <exception>

#include "app/app.h"
#include "app/main_menu_bar.h"
#include "platform/runtime.h"
#include "platform/shell.h"
#include "report/window1.h"

void InitPluginEntrypoints() { platform::BindShellRunner(); }

namespace startup {

namespace {

void SetUpClasses() {
  platform::SetUpFrameworkClasses();
  platform::SetUpClass(App::kClassInfo);
  platform::SetUpClass(MainMenuBar::kClassInfo);
  platform::SetUpClass(Window1::kClassInfo);
}

void InitFileTypes() {}  // the program declares no document file types

void NewAppInstance() {
  platform::Ref<class App> app = platform::Create<class App>();
  if (!app) throw platform::NilObjectException("the application object could not be created");
  app->Constructor();
  {
    platform::Ref<platform::MenuBar> bar = MainMenuBar();
    app->MenuBar(bar);
  }
  platform::RegisterApplication(app);
}

void ApplicationAddMenuHandlers() {}  // the program adds no application menu handlers

void EarlyStartup() {
  platform::SetHighResolutionSupport(true);
  InitPluginEntrypoints();
  InitFileTypes();
  NewAppInstance();
  ApplicationAddMenuHandlers();
}

void MakeDefaultView() { platform::Ref<class Window1> window = Window1(); }

void LateStartup() { MakeDefaultView(); }

// Start-up and the event loop, under the one failure trap: whatever escapes
// goes to the platform's unhandled-failure routine, and the run then ends as
// after a normal quit.
void Main() {
  try {
    platform::SetCallRoutine(&platform::CallWithFailureHandling);
    EarlyStartup();
    platform::FrameworkInit(&LateStartup);
    platform::RunEventLoop();
  } catch (...) {
    platform::HandleUnhandledFailure(std::current_exception());
  }
}

void Finalise() { FinaliseMainMenuBar(); }

}  // namespace

int RunProcess(std::shared_ptr<platform::Screen> screen, const platform::BundleInfo& bundle, int, char**,
               char**, platform::RuntimeOptions options) {
  platform::RuntimeInit(std::move(screen), bundle, std::move(options));
  SetUpClasses();
  Main();
  Finalise();
  return platform::RuntimeExit();
}

}  // namespace startup
