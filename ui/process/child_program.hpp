#pragma once
// Starting a helper program (a dialog, the clipboard tool) from an argument
// list, never through a shell, and waiting for it.
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ts::ui {

struct ChildProgram {
    std::vector<std::string> argv;  // program name first, looked up on PATH
    // Handed to the program as its standard input (from memory, so a program
    // that stops reading early cannot block or signal us); none: no input.
    std::optional<std::span<const std::uint8_t>> input;
    bool capture_output = false;              // else standard output is dropped
    std::size_t max_output = 1 << 20;         // bytes kept of the output
    std::optional<std::chrono::milliseconds> time_limit;  // then the program is killed
    std::function<void(pid_t)> started;       // told the process id once it runs
};

struct ChildOutcome {
    bool exited = false;  // ended by itself rather than by a signal
    int exit_code = 0;
    bool timed_out = false;
    std::string output;
};

// Runs the program to its end; the errno of a start that failed (ENOENT: no
// such program).
std::expected<ChildOutcome, int> run_child_program(const ChildProgram& program);

}  // namespace ts::ui
