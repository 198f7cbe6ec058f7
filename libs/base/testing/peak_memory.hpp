#pragma once
// The resident memory one test case adds at its peak, for tests that bound
// what one case may hold while several cases share a process: what earlier
// cases left resident is not the case's own.
#include <malloc.h>
#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace ts::base::testing {

// A "Vm…:" line of /proc/self/status in bytes; nothing where there is none.
inline std::optional<std::uint64_t> process_status_bytes(std::string_view key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(key)) return std::stoull(line.substr(key.size())) * 1024;
    }
    return std::nullopt;
}

class ResidentPeak {
  public:
    // The heap's free pages go back to the system first, so that the case's
    // allocations raise the mark instead of reusing pages earlier cases left
    // resident. The high-water mark then starts anew at the current level
    // (Linux's clear_refs); where the kernel does not allow it, the mark
    // stays the process's lifetime peak, which is only stricter.
    ResidentPeak() {
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        start_ = process_status_bytes("VmRSS:").value_or(0);
    }

    // The high-water mark since the start, above the level at the start.
    std::uint64_t above_start() const {
        std::optional<std::uint64_t> peak = process_status_bytes("VmHWM:");
        if (!peak) {
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            peak = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
        }
        return *peak > start_ ? *peak - start_ : 0;
    }

  private:
    std::uint64_t start_ = 0;
};

}  // namespace ts::base::testing
