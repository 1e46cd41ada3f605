// A preloaded library that raises a signal in the process at one moment of
// its life, named from outside by the library call whose return marks it:
// the tests place a signal exactly where no outside timing could (while the
// screen opens, while the process exits), as any caller could, with nothing
// of the program's own.
//
//   RAISE_AT_CALL  the moment: a call the program makes, raised on its first
//                  return: "getenv:NAME" (the first read of variable NAME),
//                  "newterm", "curs_set", "endwin" (curses), "gtk_init_check",
//                  "gtk_main" (GTK); or "exit", in the C library's exit, once
//                  main has returned and the program's own exit routines and
//                  static destructors are running.
//   RAISE_SIGNAL   the signal's number.
//
// Both are read when the library is loaded and taken out of the environment
// with LD_PRELOAD, so that nothing the program starts (its probe) loads it.
// Under AddressSanitizer the sanitizer's runtime comes first in LD_PRELOAD,
// then this library.

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

char moment[128];
int signal_number;
pid_t armed_in;
int raised;

void Fire(const char* call, const char* argument) {
  if (raised || !signal_number || getpid() != armed_in) return;
  const size_t length = strlen(call);
  if (strncmp(moment, call, length) != 0) return;
  if (argument ? (moment[length] != ':' || strcmp(moment + length + 1, argument) != 0) : moment[length] != '\0') {
    return;
  }
  raised = 1;
  raise(signal_number);
}

void AtExit() { Fire("exit", nullptr); }

void Next(void** real, const char* name) {
  if (!*real) *real = dlsym(RTLD_NEXT, name);
}

using Getenv = char* (*)(const char*);

Getenv RealGetenv() {
  static void* real = nullptr;
  Next(&real, "getenv");
  return reinterpret_cast<Getenv>(real);
}

__attribute__((constructor)) void Arm() {
  if (const char* at = RealGetenv()("RAISE_AT_CALL")) strncpy(moment, at, sizeof moment - 1);
  if (const char* number = RealGetenv()("RAISE_SIGNAL")) signal_number = atoi(number);
  armed_in = getpid();
  unsetenv("RAISE_AT_CALL");
  unsetenv("RAISE_SIGNAL");
  unsetenv("LD_PRELOAD");
  // Registered before the program's own: run after them, in the C library's exit.
  if (strcmp(moment, "exit") == 0) atexit(AtExit);
}

}  // namespace

extern "C" {

char* getenv(const char* name) {
  char* value = RealGetenv()(name);
  Fire("getenv", name);
  return value;
}

void* newterm(const char* type, void* out, void* in) {
  static void* real = nullptr;
  Next(&real, "newterm");
  void* screen = ((void* (*)(const char*, void*, void*))real)(type, out, in);
  Fire("newterm", nullptr);
  return screen;
}

int curs_set(int visibility) {
  static void* real = nullptr;
  Next(&real, "curs_set");
  const int was = ((int (*)(int))real)(visibility);
  Fire("curs_set", nullptr);
  return was;
}

int endwin() {
  static void* real = nullptr;
  Next(&real, "endwin");
  const int result = ((int (*)())real)();
  Fire("endwin", nullptr);
  return result;
}

int gtk_init_check(int* argc, char*** argv) {
  static void* real = nullptr;
  Next(&real, "gtk_init_check");
  const int result = ((int (*)(int*, char***))real)(argc, argv);
  Fire("gtk_init_check", nullptr);
  return result;
}

void gtk_main() {
  static void* real = nullptr;
  Next(&real, "gtk_main");
  ((void (*)())real)();
  Fire("gtk_main", nullptr);
}

}  // extern "C"
