#pragma once
// Output file names that are free in a folder: the file's own name, then
// "stem (2).ext" and so on. A name stays taken for the whole run once
// chosen, and the file is created so that it never replaces one that
// appeared after the test.
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>

namespace ts::ui {

inline constexpr std::uint32_t kMaxOutputCandidates = 10000;

// `file_name` for 1, "stem (i).ext" from 2 on. The stem ends at the last
// dot unless that dot is the first character (".hidden (2)") or there is
// none ("README (2)").
std::string output_candidate(const std::string& file_name, std::uint32_t i);

// The first candidate not in `used` (now added to it), or nothing.
std::optional<std::string> first_unused_candidate(const std::string& file_name,
                                                  std::set<std::string>& used);

struct OutputWriteError {
    bool no_name = false;  // every candidate was taken
    std::string text;      // the writer's error otherwise
};

// Writes the bytes under the first candidate that is neither used in this
// run nor present in the folder (a file, a folder or a link, even a broken
// one), taking the next one when an entry of that name appears before the
// write lands; the chosen name joins `used` even when the write then fails.
// A test that fails for another reason than "nothing there" fails the
// write. `before_write` runs between the test and the write (tests make a
// rival file there).
std::expected<std::string, OutputWriteError> write_to_free_name(
    const std::string& folder, const std::string& file_name, std::span<const std::uint8_t> bytes,
    std::set<std::string>& used,
    const std::function<void(const std::string& path)>& before_write = {});

}  // namespace ts::ui
