// The process's environment, one way on every system: POSIX names it
// `environ`, but only glibc's <unistd.h> declares it (with _GNU_SOURCE, which
// g++ defines). Apple's <unistd.h> does not declare it at all; its
// <crt_externs.h> gives it as _NSGetEnviron() (Libc, include/crt_externs.h),
// which is also what a library must use there, having no `environ` to link to.

#include "platform/process_environment.h"

#ifdef __APPLE__
#include <crt_externs.h>
#else
#include <unistd.h>

extern char** environ;
#endif

namespace platform {

char** ProcessEnvironment() {
#ifdef __APPLE__
  return *_NSGetEnviron();
#else
  return environ;
#endif
}

}  // namespace platform
