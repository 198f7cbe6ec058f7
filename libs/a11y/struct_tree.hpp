#pragma once
// The structure tree (tags) of a document as every tagging operation reads
// it: the root, the element walk, role mapping, the marked content an element
// owns, and the small store-back helpers that write changes. The readers
// never fail: what cannot be read yields nothing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cos/document.hpp"
#include "cos/object.hpp"

namespace ts::a11y {

// One indirect structure element met by the walk.
struct StructElement {
    // The element's dictionary, shared with the document's object cache
    // rather than copied: a walk of a large tree copies nothing.
    const cos::Dictionary& dict() const;

    cos::SharedObject object;  // a Dictionary or a Stream
    std::uint32_t number = 0;
    std::uint16_t generation = 0;
    std::uint64_t depth = 0;               // 0 for the root's own kids
    std::optional<cos::Reference> page;    // its /Pg, else the nearest ancestor's
    std::optional<cos::Reference> parent;  // nearest indirect ancestor element
};

using McidSet = std::unordered_set<std::int64_t>;

struct ReferenceHash {
    std::size_t operator()(const cos::Reference& r) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t{r.number} << 16) | r.generation);
    }
};
using ReferenceSet = std::unordered_set<cos::Reference, ReferenceHash>;

inline constexpr std::array<std::string_view, 57> STANDARD_STRUCTURE_TYPES = {
    "Document",   "DocumentFragment",
    "Part",       "Art",
    "Sect",       "Div",
    "BlockQuote", "Caption",
    "TOC",        "TOCI",
    "Index",      "NonStruct",
    "Private",    "Aside",
    "Title",      "FENote",
    "P",          "H",
    "H1",         "H2",
    "H3",         "H4",
    "H5",         "H6",
    "L",          "LI",
    "Lbl",        "LBody",
    "Table",      "TR",
    "TH",         "TD",
    "THead",      "TBody",
    "TFoot",      "Span",
    "Quote",      "Note",
    "Reference",  "BibEntry",
    "Code",       "Link",
    "Annot",      "Ruby",
    "RB",         "RT",
    "RP",         "Warichu",
    "WT",         "WP",
    "Figure",     "Formula",
    "Form",       "Sub",
    "Em",         "Strong",
    "Artifact"};

// The walk stops once it holds more than this many records less one.
inline constexpr std::size_t kMaxStructElements = 1'000'001;
// A role is followed through at most this many mappings.
inline constexpr int kMaxRoleMappings = 12;

// A Dictionary, or a Stream's dictionary; nothing for other kinds.
const cos::Dictionary* dictionary_of(const cos::Object& object);

std::optional<cos::Dictionary> struct_tree_root(const cos::Document& document);
// The root's /RoleMap, indexed by type (the first entry of a key counts),
// so that resolving every element of a large tree stays linear.
struct RoleMap {
    std::unordered_map<std::string, cos::Object> mappings;
};
// Empty when the root's /RoleMap is not a dictionary.
RoleMap role_map(const cos::Document& document, const cos::Dictionary& root);
std::string resolve_role(const cos::Document& document, const RoleMap& role_map,
                         std::string_view type);

// Every indirect element reachable from the root, pre-order, each once.
std::vector<StructElement> collect_struct_elements(const cos::Document& document);
// The record with this reference, or nothing.
const StructElement* find_element(std::span<const StructElement> elements, cos::Reference ref);

// The element's MCID kids and MCR kids, in /K order.
std::vector<std::int64_t> element_mcids(const cos::Dictionary& element);
McidSet element_mcid_set(const cos::Dictionary& element);

// The MCID of a BDC operation's property list (a direct dictionary, or a
// name in the page's /Properties).
std::optional<std::int64_t> bdc_mcid(const cos::Document& document,
                                     const cos::Dictionary& properties,
                                     std::span<const cos::Object> operands);
cos::Dictionary page_properties(const cos::Document& document, const cos::Dictionary& page);
// The page's content, every stream of an array followed by a line feed.
cos::Bytes page_content_bytes(const cos::Document& document, const cos::Dictionary& page);

// Store-back: the object is read, changed by `change` and stored again under
// the same number and generation; NotDictionary when it is no dictionary.
cos::PdfResult<void> store_back(cos::Document& document, cos::Reference target,
                                const std::function<void(cos::Dictionary&)>& change);
cos::PdfResult<void> append_kids(cos::Document& document, cos::Reference target,
                                 const std::vector<cos::Object>& kids);
cos::PdfResult<void> set_kids(cos::Document& document, cos::Reference target, cos::Array kids);
cos::PdfResult<void> set_parent_tree_nums(cos::Document& document, cos::Reference target,
                                          cos::Array nums);
cos::PdfResult<void> link_struct_root(cos::Document& document, cos::Reference root,
                                      cos::Reference kids, cos::Reference parent_tree);
cos::PdfResult<void> set_catalog_mark_info(cos::Document& document, cos::Reference catalog,
                                           cos::Dictionary mark_info,
                                           std::optional<cos::Reference> root);

// The error of the figure operations.
class AltError {
  public:
    enum class Kind { NoTags, NotFigure, Pdf };

    static AltError no_tags() { return AltError(Kind::NoTags, 0, {}); }
    static AltError not_figure(std::uint32_t number) {
        return AltError(Kind::NotFigure, number, {});
    }
    static AltError pdf(cos::PdfError error) { return AltError(Kind::Pdf, 0, std::move(error)); }

    Kind kind() const { return kind_; }
    std::string message() const;

  private:
    AltError(Kind kind, std::uint32_t number, cos::PdfError pdf)
        : kind_(kind), number_(number), pdf_(std::move(pdf)) {}

    Kind kind_;
    std::uint32_t number_;
    cos::PdfError pdf_;
};

template <class T>
using AltResult = std::expected<T, AltError>;

// A copy of the Figure element with this number (its type resolved through
// the role map).
AltResult<cos::Dictionary> find_figure(const cos::Document& document, std::uint32_t number);

// Every parent-tree array under `key` loses its references to the element
// (they become null, positions kept).
AltResult<void> unlink_from_parent_tree(cos::Document& document, std::int64_t key,
                                        cos::Reference element);

}  // namespace ts::a11y
