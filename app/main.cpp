#include "app/startup.h"

int main(int argc, char** argv, char** envp) { return startup::RunProcess(argc, argv, envp); }
