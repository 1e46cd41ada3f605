// The application object and its accessor.

#include "app/app.h"

#include "platform/runtime.h"

void App::Constructor() {}

platform::Ref<class App> App() { return platform::Cast<class App>(platform::ApplicationObject()); }
