#pragma once
// The environment the process runs with, as the C library keeps it (what
// setenv changes), for starting other programs with it.

namespace platform {

// The process's environment: a null-terminated array of "NAME=value".
char** ProcessEnvironment();

}  // namespace platform
