#pragma once
// Stand-in for the comment services the engine calls: nothing is drawn yet,
// the comment record holds the fields the engine reads, and the comment list
// is a plain read of the pages' annotations.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cos/document.hpp"

namespace ts::engine {

// What the comment-appearance drawer keeps between runs.
struct AppearanceCache {
    std::unordered_map<std::string, cos::SharedBytes> entries;
    std::uint64_t hits = 0;
    std::uint64_t misses = 0;
    std::uint64_t evictions = 0;
};

// One comment as the annotation layer reads it.
struct CommentInfo {
    std::string subtype;
    std::optional<std::string> author;
    std::optional<std::string> contents;
    std::optional<std::string> date;
    std::optional<std::string> id;
    std::optional<std::string> in_reply_to;
    std::optional<std::string> state;
    std::optional<std::string> intent;
    std::uint64_t page = 0;
};

// The comments of every page in page and /Annots order: annotations other
// than links, widgets, pop-ups and printing marks. The reply target is the
// /NM of the annotation /IRT refers to.
std::vector<CommentInfo> read_comment_list(const cos::Document& document);

// A changed document when any comment appearance was drawn; none yet.
std::optional<cos::Document> draw_missing_appearances(const cos::Document& document,
                                                      AppearanceCache& cache);

}  // namespace ts::engine
