#pragma once
// Start-up and the life of the process: from run-time initialisation to the
// exit status, on the screen and with the version information that main names.

#include <memory>

#include "platform/application.h"
#include "platform/runtime.h"

namespace platform {
class Screen;
}

namespace startup {

// The whole process, as main runs it: run-time initialisation, class set-up,
// Main (start-up under one failure trap, then the event loop), finalisation,
// run-time exit, whose status it returns. Arguments and environment are
// ignored. The run time starts with `options` (main keeps the defaults). A
// test calls it to run the whole program in-process.
int RunProcess(std::shared_ptr<platform::Screen> screen, const platform::BundleInfo& bundle, int argc,
               char** argv, char** envp, platform::RuntimeOptions options = {});

}  // namespace startup

// Binds the shell runner; called once, in early start-up.
void InitPluginEntrypoints();
