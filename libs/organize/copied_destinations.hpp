#pragma once
// Repairs the annotations of copied pages: each gets its new page back as
// /P, destinations become explicit arrays naming copied pages (or go when
// their page was not copied), and other actions are copied like the page.
// The destination translation also serves bookmarks carried between files.
#include <cstdint>
#include <optional>
#include <string_view>

#include "cos/document.hpp"
#include "organize/object_copy.hpp"

namespace ts::organize {

// Target annotation -> the new page whose /Annots lists it.
using AnnotationPages = ReferenceMap;

OrganizeResult<void> fix_copied_annotations(const CopyContext& context, cos::Document& target,
                                            const AnnotationPages& annotation_pages);

// The destination rewritten onto a copied page; nothing when it leads to a
// page that was not copied or cannot be followed.
std::optional<cos::Object> translate_destination(const CopyContext& context,
                                                 const cos::Object& destination,
                                                 std::uint8_t level = 0);

std::optional<cos::Object> find_named_destination(const cos::Document& document,
                                                  std::string_view name);

std::optional<cos::Object> lookup_name_tree(const cos::Document& document, const cos::Object& node,
                                            std::string_view name, std::uint8_t depth = 0);

}  // namespace ts::organize
