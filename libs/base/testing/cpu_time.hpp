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

// The calling thread's CPU time, for benchmarks that time two peers turn by
// turn in one thread.
inline double thread_cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace ts::base::testing
