#pragma once
// Finding object headers ("12 0 obj") by scanning a file's bytes: the shared
// matcher, and the per-file index that lets a failed object load find its
// object without rescanning the file each time.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "cos/object.hpp"
#include "cos/once_gate.hpp"
#include "cos/parser.hpp"

namespace ts::cos {

// Reads "token token obj" the way the lexer does (white space and comments
// between them). It remembers the last stretch of white space it skipped so
// that a whole-file scan stays linear even over long comment lines.
class HeaderScanner {
public:
    explicit HeaderScanner(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    struct Match {
        std::string_view number;      // the first token, starting at the candidate
        std::string_view generation;  // the second token
        std::size_t end = 0;          // just past "obj"
    };
    // The header whose first token starts at `p`, if one does.
    std::optional<Match> match_at(std::size_t p);

private:
    std::size_t skip_whitespace(std::size_t p);
    std::string_view token_at(std::size_t& p) const;

    std::span<const std::uint8_t> bytes_;
    std::size_t skipped_from_ = 0;
    std::size_t skipped_to_ = 0;
};

// Every place where the header of object n may start by the rule of the
// object store's fallback search: the decimal number and one space at the
// start of the file or after white space, followed by a generation and
// "obj". Built on first use with one pass over the file, then shared.
class ObjectHeaderIndex {
public:
    // Offsets of object n's candidate headers, in file order.
    std::span<const std::uint64_t> offsets_of(std::span<const std::uint8_t> file,
                                              std::uint32_t number);

    // Numbers none of whose candidates parse, remembered so that a repeated
    // failing load does not parse them all again.
    bool known_unreadable(std::uint32_t number) const;
    void mark_unreadable(std::uint32_t number);

    // The headers a repair found, ascending. Set once, before the document is
    // shared; from then on objects of the file are parsed within bounds.
    void set_repaired_headers(std::vector<std::uint64_t> offsets);
    // Bounds for parsing the object at `offset`: in a repaired file its value
    // ends where the next header found by the repair starts; stream ends come
    // from one index of the file's "endstream" keywords (and of its "endobj"
    // keywords, for a stream that lacks its "endstream").
    ParseBounds bounds_at(std::uint64_t offset);
    // Where the value of the object at `offset` ends in those bounds.
    std::size_t value_end_at(std::uint64_t offset) const;

    // Offsets at which no object parses within its bounds (a pure function of
    // the file), remembered so that each is parsed once.
    bool known_failure(std::uint64_t offset) const;
    void mark_failure(std::uint64_t offset);

private:
    void build(std::span<const std::uint8_t> file);
    std::optional<std::size_t> endstream_at_or_after(std::span<const std::uint8_t> file,
                                                     std::size_t start);
    std::optional<std::size_t> endobj_at_or_after(std::span<const std::uint8_t> file,
                                                  std::size_t start);

    OnceGate built_;
    std::vector<std::uint32_t> numbers_;  // sorted, parallel to offsets_
    std::vector<std::uint64_t> offsets_;
    mutable std::mutex unreadable_mutex_;
    std::unordered_set<std::uint32_t> unreadable_;
    std::vector<std::uint64_t> repaired_headers_;
    OnceGate endstreams_built_;
    std::vector<std::uint64_t> endstreams_;
    OnceGate endobjs_built_;
    std::vector<std::uint64_t> endobjs_;
    std::unordered_set<std::uint64_t> failures_;  // guarded by unreadable_mutex_
    // Set before the first failure is recorded; while it reads false no
    // failure is known and known_failure needs no lock.
    std::atomic<bool> any_failure_{false};
};

}  // namespace ts::cos
