#pragma once
// Document-level attachments (the EmbeddedFiles name tree) gathered from
// several sources into one flat tree of unique names.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "organize/organize_error.hpp"

namespace ts::organize {

// Name trees deeper than this are not read further.
inline constexpr std::uint8_t kMaxNameTreeDepth = 32;

// Name bytes and file specification.
using EmbeddedFileEntry = std::pair<std::string, cos::Object>;

// Appends the source's attachments, copied into `target` (objects that
// several entries share are copied once). Nothing to collect is no error.
OrganizeResult<void> collect_embedded_files(cos::Document& target, const cos::Document& source,
                                            std::vector<EmbeddedFileEntry>& out);

// The pairs of a name tree, a node's own before its kids'; never fails.
void collect_name_tree_entries(const cos::Document& source, const cos::Object& node,
                               std::uint8_t depth, std::vector<EmbeddedFileEntry>& out);

// One flat tree in byte order of the names; a repeated name becomes
// "name (2)", "name (3)", ...
OrganizeResult<void> write_embedded_files(cos::Document& document,
                                          std::vector<EmbeddedFileEntry> entries);

}  // namespace ts::organize
