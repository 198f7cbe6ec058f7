#pragma once
// Output file names that are free in a folder: base.pdf, then "base (2).pdf"
// and so on. A name stays taken for the whole run once chosen, and the file
// is created so that it never replaces one that appeared after the test.
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>

namespace ts::ui {

inline constexpr std::uint32_t kMaxOutputCandidates = 9999;

// "base.pdf" for 1, "base (i).pdf" from 2 on.
std::string output_candidate(const std::string& base, std::uint32_t i);

// The first candidate not in `used` (now added to it), or nothing.
std::optional<std::string> first_unused_candidate(const std::string& base,
                                                  std::set<std::string>& used);

struct OutputWriteError {
    bool no_name = false;  // every candidate was taken
    std::string text;      // the writer's error otherwise
};

// Writes the bytes under the first candidate that is neither used in this
// run nor present in the folder, taking the next one when a file of that
// name appears before the write lands; the chosen name joins `used` even
// when the write then fails. `before_write` runs between the test and the
// write (tests make a rival file there).
std::expected<std::string, OutputWriteError> write_to_free_name(
    const std::string& folder, const std::string& base, std::span<const std::uint8_t> bytes,
    std::set<std::string>& used,
    const std::function<void(const std::string& path)>& before_write = {});

}  // namespace ts::ui
