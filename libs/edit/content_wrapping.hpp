#pragma once
// Reads a page's content streams to decide whether (and where) its own
// content must be wrapped before a layer is drawn over it, and which wrapper
// pairs it already holds.
#include <cstddef>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "cos/document.hpp"

namespace ts::edit {

// Limits of one analysis; past any of them the content counts as unbalanced.
inline constexpr std::size_t kWrapMaxStreams = 100'000;
inline constexpr std::size_t kWrapDecodeBudget = std::size_t{128} << 20;
inline constexpr std::size_t kWrapMaxOperations = 1'000'000;
inline constexpr std::size_t kWrapMaxDepth = 10'000;

// The content was read completely and its saves, text objects and paths
// balance.
struct ContentAnalysed {
    // Something is drawn outside every q ... Q group, the last stream ends in
    // a comment, or marked content is left open.
    bool needs_wrap = false;
    // The stream before which an opener goes.
    std::size_t insert_at = 0;
    // (opener index, closer index) of the wrappers already present.
    std::vector<std::pair<std::size_t, std::size_t>> wrapper_pairs;
    std::size_t open_marked_content = 0;
    friend bool operator==(const ContentAnalysed&, const ContentAnalysed&) = default;
};

// Unreadable within the limits, or not balanced.
struct ContentUnbalanced {
    // Saves left open; 0 after a misplaced q, Q, BT or ET, or when reading
    // stopped early.
    std::size_t open_saves = 0;
    std::size_t open_marked_content = 0;
    friend bool operator==(const ContentUnbalanced&, const ContentUnbalanced&) = default;
};

using WrapAnalysis = std::variant<ContentAnalysed, ContentUnbalanced>;

// `entries` are /Contents elements (references are looked up).
WrapAnalysis analyse_content_wrapping(const cos::Document& document,
                                      std::span<const cos::Object> entries);

}  // namespace ts::edit
