// The application object and its accessor.

#include "app/app.h"

#include "platform/runtime.h"

// The framework runs an application object's Constructor once it is created;
// this program's has nothing to do.
void App::Constructor() {}

platform::Ref<class App> App() { return platform::Cast<class App>(platform::ApplicationObject()); }
