#pragma once
// The CPU time this process has used, for tests that bound the cost of a
// case: other tests running beside it on a loaded machine stretch the wall
// clock but not this (ctest runs each case in a process of its own).
#include <ctime>

namespace ts::base::testing {

inline double process_cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace ts::base::testing
