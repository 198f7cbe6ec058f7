#pragma once
// What the Tags panel keeps between frames: the document it shows, the
// search, the collapsed tags, the selected tag with its edited texts, and the
// tree and the selected tag's marked content read once per document and edit
// count.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "a11y/marked_text.hpp"
#include "a11y/tag_edits.hpp"
#include "cos/object.hpp"
#include "engine/document_edit.hpp"
#include "engine/engine.hpp"

namespace ts::ui {

using TagEntry = a11y::TagEntry;
using TagContentItem = a11y::TagContentItem;
using SharedTagTree = std::shared_ptr<const std::vector<TagEntry>>;
using SharedTagContent = std::shared_ptr<const std::vector<TagContentItem>>;

inline cos::Reference tag_reference(const TagEntry& entry) {
    return {entry.number, entry.generation};
}

// The editor's texts; an empty text stands for an absent entry.
struct TagPropertyTexts {
    std::string tag_type;
    std::string title;
    std::string actual_text;
    std::string alternate_text;
    std::string language;
    friend bool operator==(const TagPropertyTexts&, const TagPropertyTexts&) = default;
};

struct TagTreeCache {
    engine::DocumentId document = 0;
    std::uint64_t revision = 0;  // the session's edit counter
    SharedTagTree tags;
};

struct TagContentCache {
    engine::DocumentId document = 0;
    std::uint64_t revision = 0;
    cos::Reference tag;
    SharedTagContent items;
};

// The rows shown for one tree, search and set of collapsed tags, kept while
// they stay the same: a tree of a million tags is not walked every frame.
struct ShownTagRows {
    SharedTagTree tags;
    std::string query;
    std::set<cos::Reference> collapsed;
    std::vector<std::size_t> rows;  // indexes into the tree
};

struct TagsPanelState {
    std::optional<engine::DocumentId> document;
    std::string search;
    TagPropertyTexts edited;
    std::set<cos::Reference> collapsed;
    std::optional<TagTreeCache> tree_cache;
    std::optional<TagContentCache> content_cache;
    std::optional<cos::Reference> selected;
    // Where the selected tag was found last frame, checked before it is used.
    std::size_t selected_index = 0;
    std::optional<ShownTagRows> shown;
};

struct TagsPanelResult {
    std::optional<std::uint64_t> go_to_page;
    std::optional<engine::DocumentEdit> edit;
};

}  // namespace ts::ui
