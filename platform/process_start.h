#pragma once
// The start of the process, before anything else opens a descriptor or
// changes a signal's action: each of standard input, output and error that
// the process was started without (`2>&-`, as some launchers and service
// managers start programs) is opened on /dev/null, as long-lived Unix
// programs do, so that no later descriptor (a display connection, a pipe)
// takes its number and receives what is meant for standard error; and the
// signals the process was started with ignored are noted (termination.h).

namespace platform {

void StartProcess();

}  // namespace platform
