#pragma once
// The peak resident memory of this process since the last reset, for tests
// that bound what one case may hold while several cases share a process.
#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace ts::base::testing {

// Starts a new peak where the kernel allows it (Linux's clear_refs); where
// it does not, the peak stays the process's lifetime peak, which is only
// stricter.
inline void reset_peak_resident() { std::ofstream("/proc/self/clear_refs") << "5"; }

inline std::uint64_t peak_resident_bytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) return std::stoull(line.substr(6)) * 1024;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
}

}  // namespace ts::base::testing
