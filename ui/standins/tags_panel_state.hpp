#pragma once
// What the Tags panel keeps between frames: the page whose tagged content it
// lists, that content computed once per document, edit count and page, and
// the shared structure tree.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "cos/object.hpp"

namespace ts::ui {

// A structure element: its object number and generation.
struct TagId {
    std::uint32_t number = 0;
    std::uint16_t generation = 0;
    friend bool operator==(const TagId&, const TagId&) = default;
};

struct TagTree {
    std::vector<TagId> tags;
};

// One piece of marked content of a page that a tag refers to.
struct TaggedContent {
    std::uint32_t mcid = 0;
};
using SharedTaggedContent = std::shared_ptr<const std::vector<TaggedContent>>;

struct TagsCacheKey {
    std::uint64_t document = 0;
    std::uint64_t edit_count = 0;
    cos::Reference page;
    friend bool operator==(const TagsCacheKey&, const TagsCacheKey&) = default;
};

struct TagsPanelState {
    std::optional<cos::Reference> page;
    std::optional<TagsCacheKey> cache_key;
    SharedTaggedContent cache;
    std::shared_ptr<const TagTree> tree;
};

}  // namespace ts::ui
