#pragma once
// The start of the process, before anything else opens a descriptor or
// changes a signal's action: the process takes its signals (termination.h),
// noting those it was started with ignored, which stay so; and each of
// standard input, output and error that
// the process was started without (`2>&-`, as some launchers and service
// managers start programs) is opened on /dev/null, as long-lived Unix
// programs do, so that no later descriptor (a display connection, a pipe)
// takes its number and receives what is meant for standard error.

namespace platform {

void StartProcess();

}  // namespace platform
