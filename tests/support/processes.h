#pragma once
// The system's process list, read through ps(1) on every system, for what a
// command leaves behind.

#include <sys/types.h>

#include <chrono>
#include <vector>

namespace testing_support {

// Each of these runs ps; if ps cannot be run or says nothing readable, they
// throw std::runtime_error, so that a check cannot pass without looking.

// Whether `pid` is a process that has not ended (a zombie has ended).
bool Running(pid_t pid);
// The processes of group `group` that have not ended.
std::vector<pid_t> RunningInGroup(pid_t group);
// Waits up to `within` until nothing of the group runs; true once that is so.
bool GroupEnds(pid_t group, std::chrono::milliseconds within = std::chrono::milliseconds{2000});

// How many descriptors this process has open (among the first 1024), for
// what a run leaves open.
int OpenDescriptors();

}  // namespace testing_support
