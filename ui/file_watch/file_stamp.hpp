#pragma once
// A file's version as the watcher sees it, and whether two path texts name
// the same file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ts::ui {

// Times are nanoseconds since 1970 as the file system reports them; the
// creation time is the birth time where the file system keeps one, else the
// change time.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t created = 0;
    std::int64_t modified = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

bool stamps_equal(const FileStamp& a, const FileStamp& b);

// Only a regular file has a stamp; a symbolic link is judged by its target.
std::optional<FileStamp> read_path_stamp(const std::string& path);

// The stamp of an open file, when it is a regular file.
std::optional<FileStamp> read_open_file_stamp(int fd);

// The absolute lexical form of a path: made absolute against the current
// folder, "." and ".." resolved, "/" the only separator, repeated and
// trailing separators dropped. None when the current folder is unknown.
std::optional<std::string> absolute_path_text(std::string_view path);

// Same text, or the same absolute lexical form compared byte for byte.
bool same_file_path(std::string_view a, std::string_view b);

}  // namespace ts::ui
