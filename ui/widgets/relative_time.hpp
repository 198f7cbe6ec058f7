#pragma once
// A file's modification time as a short phrase relative to now.
#include <chrono>
#include <string>

namespace ts::ui {

using FileTime = std::chrono::system_clock::time_point;

// "just now", "{n} min ago", "{n} h ago", "yesterday", "{n} days ago",
// else the UTC date "YYYY-MM-DD"; a time in the future is "just now".
std::string format_relative_time(FileTime modified, FileTime now);
std::string format_relative_time(FileTime modified);

}  // namespace ts::ui
