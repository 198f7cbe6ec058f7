#pragma once
// What a command prints (standard output and error), with its exit status
// last ("\nexit 0"), for tests that check files with other programs.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace ts::ui::testing {

inline std::string command_output(const std::string& command) {
    std::string out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    const int status = pclose(pipe);
    return out + "\nexit " + std::to_string(WEXITSTATUS(status));
}

}  // namespace ts::ui::testing
