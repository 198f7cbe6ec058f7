#pragma once
// Repairs the annotations of copied pages: each gets its new page back as
// /P, destinations become explicit arrays naming copied pages (or go when
// their page was not copied), and other actions are copied like the page.
// The destination translation also serves bookmarks carried between files.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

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

// A document's named destinations, read once so that each lookup is a hash
// lookup however many links name one: the catalog's /Dests dictionary when
// it has one, else the /Names /Dests tree (string keys only, nodes at most
// 32 levels below the root). A name listed twice means its first entry in
// tree order.
class NamedDestinations {
  public:
    explicit NamedDestinations(const cos::Document& document);
    std::optional<cos::Object> find(std::string_view name) const;

  private:
    std::unordered_map<std::string, cos::SharedObject> by_name_;
};

std::optional<cos::Object> find_named_destination(const cos::Document& document,
                                                  std::string_view name);

}  // namespace ts::organize
