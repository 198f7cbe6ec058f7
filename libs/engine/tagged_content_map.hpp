#pragma once
// Which marked content of each page lies inside tagged tables, code or
// figures, read from the structure tree; the word count leaves it out.
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "cos/object.hpp"

namespace ts::engine {

struct TaggedContentMap {
    std::map<std::uint64_t, std::set<std::uint32_t>> excluded_by_page;
    // Some tagged content was not placed on a page: the sets may miss some.
    bool incomplete = false;
    // The catalog names a structure tree, readable or not.
    bool structure_tree = false;
};

struct TaggedTypes {
    bool tables = false;
    bool code = false;
    bool figures = false;
};

// Fails only when the object layer cannot read the bytes, with its text.
std::expected<TaggedContentMap, std::string> tagged_content_map(
    const cos::SharedBytes& bytes, const std::optional<std::string>& password, TaggedTypes types);

}  // namespace ts::engine
