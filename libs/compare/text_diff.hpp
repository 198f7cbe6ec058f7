#pragma once
// Word-by-word comparison of two versions of a document: an edit script over
// 64-bit word keys, folded into change records with texts, pages and line
// boxes.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ts::compare {

using Box = std::array<double, 4>;  // x0, y0, x1, y1 with x0 <= x1, y0 <= y1

// One word of a document in reading order.
struct DiffToken {
    std::string text;
    std::uint64_t page = 0;
    Box box{};
};

enum class DiffOp : std::uint8_t { Equal = 0, Delete = 1, Insert = 2 };

enum class ChangeKind : std::uint8_t { Inserted = 0, Deleted = 1, Replaced = 2 };

// One side of a change: the words joined by spaces, their page, their boxes
// merged line by line, and for a side without words where the change sits
// in that document.
struct ChangeSide {
    std::uint64_t page = 0;
    std::string text;
    std::vector<Box> boxes;
    std::optional<Box> position;
    friend bool operator==(const ChangeSide&, const ChangeSide&) = default;
};

struct TextChange {
    ChangeKind kind = ChangeKind::Inserted;
    ChangeSide old_side;
    ChangeSide new_side;
    friend bool operator==(const TextChange&, const TextChange&) = default;
};

struct TextDiff {
    std::vector<TextChange> changes;
    std::uint64_t old_tokens = 0;
    std::uint64_t new_tokens = 0;
};

// Middles larger than this (old and new together) are cut at unique words.
inline constexpr std::size_t kMyersLimit = 3000;
// Below this depth of cutting, a large middle is reported whole.
inline constexpr unsigned kMaxAnchorDepth = 8;

// Appends the edit script turning `old_keys` into `new_keys` to `out`.
void diff_tokens(std::span<const std::uint64_t> old_keys, std::span<const std::uint64_t> new_keys,
                 std::vector<DiffOp>& out, unsigned depth);

// The word's key: SipHash-1-3 under the zero key of its bytes and 0xFF.
using TokenKeyFunction = std::function<std::uint64_t(std::string_view)>;

// The changes between the two word lists.
TextDiff diff_texts(std::span<const DiffToken> old_tokens, std::span<const DiffToken> new_tokens);

// The same with another key function (tests make words collide with it).
TextDiff diff_texts_keyed(std::span<const DiffToken> old_tokens,
                          std::span<const DiffToken> new_tokens, const TokenKeyFunction& key);

// One side of a change from its words and the word that follows it.
ChangeSide build_change_side(std::span<const DiffToken* const> tokens,
                             const DiffToken* position_token);

}  // namespace ts::compare
