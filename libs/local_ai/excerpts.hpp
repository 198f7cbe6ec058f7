#pragma once
// What of a document the model is shown: the located pieces of one scope's
// text, and the question prepared from them exactly as it is previewed and
// sent.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace ts::local_ai {

inline constexpr std::size_t kMaxPieceBytes = 1600;
inline constexpr std::size_t kMaxLocationBytes = 180;
inline constexpr std::size_t kMaxSnapshotPieces = 256;
inline constexpr std::uint64_t kMaxSnapshotBytes = 262144;
inline constexpr std::size_t kMaxQuestionBytes = 2000;
inline constexpr std::size_t kMaxExcerptsSent = 8;
inline constexpr std::size_t kMaxExcerptBytesSent = 12000;

struct Excerpt {
    std::string id;  // empty inside a snapshot; "S1", "S2", ... once prepared
    std::string location;
    std::string text;
    bool operator==(const Excerpt&) const = default;
};

struct ContentSnapshot {
    std::string label;
    std::vector<Excerpt> units;
    std::uint64_t total = 0;  // bytes taken, counted before cleaning
    bool truncated = false;
};

struct PreparedRequest {
    std::string question;
    std::string source_label;
    std::vector<Excerpt> excerpts;
    std::string payload;  // the JSON user message
    bool partial = false;
};

// The text without C0 controls (tab and line feed stay), C1 controls and the
// bidirectional embedding, override and isolate controls. Invalid UTF-8
// becomes U+FFFD, so the result is always valid UTF-8.
std::string clean_text(std::string_view text);

// The longest prefix of at most `max_bytes` that ends on a character boundary.
std::string_view cut_to_boundary(std::string_view text, std::size_t max_bytes);

// Appends the text as pieces; false when a limit stopped it (then the
// snapshot is marked truncated).
bool add_text(ContentSnapshot& snapshot, std::string_view location, std::string_view text);

// Chooses and numbers the excerpts for the question and writes the payload,
// or gives the sentence that says why not.
std::expected<PreparedRequest, std::string> prepare_question(ContentSnapshot snapshot,
                                                             std::string_view question);

}  // namespace ts::local_ai
