#pragma once
// The tag tree as the Tags panel lists it, and the edits of one tag: its
// type and texts, and its place among its siblings. Both edits write only in
// their last step, so a refused edit leaves the document as it was.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "a11y/struct_tree.hpp"

namespace ts::a11y {

struct TagEntry {
    std::optional<std::uint64_t> page_index;
    std::string tag_type;  // the /S name as written, not role-mapped
    std::optional<std::string> title;
    std::optional<std::string> actual_text;
    std::optional<std::string> alt;
    std::optional<std::string> lang;
    std::uint32_t number = 0;
    std::uint16_t generation = 0;
    std::uint64_t depth = 0;
    std::optional<cos::Reference> parent;
};

enum class TagProperty : std::uint8_t { Type = 0, Title = 1, ActualText = 2, Alt = 3, Lang = 4 };

inline constexpr std::size_t kMaxTagTypeBytes = 127;
inline constexpr std::size_t kMaxTagTextBytes = 65'536;

class TagEditError {
  public:
    enum class Kind {
        NotStructureTag,
        InvalidType,
        TextTooLong,
        NotSiblings,
        KidsNotUnique,
        AlreadyThere,
        Pdf,
    };

    static TagEditError of(Kind kind) { return TagEditError(kind); }
    static TagEditError not_structure_tag(cos::Reference ref) {
        TagEditError e(Kind::NotStructureTag);
        e.reference_ = ref;
        return e;
    }
    static TagEditError pdf(cos::PdfError error) {
        TagEditError e(Kind::Pdf);
        e.pdf_ = std::move(error);
        return e;
    }

    Kind kind() const { return kind_; }
    std::string message() const;

  private:
    explicit TagEditError(Kind kind) : kind_(kind) {}

    Kind kind_;
    cos::Reference reference_;
    cos::PdfError pdf_;
};

std::string display_tag_edit_error(const TagEditError& error);

// The elements the structure walk reaches, in reading order; never fails.
std::vector<TagEntry> read_tag_tree(const cos::Document& document);

// An absent or empty value removes the property (a type is never removed).
std::expected<void, TagEditError> set_tag_property(cos::Document& document, std::uint32_t number,
                                                   std::uint16_t generation, TagProperty property,
                                                   const std::optional<std::string>& value);

// Places the tag right after (or before) its sibling in their parent's /K.
std::expected<void, TagEditError> move_tag(cos::Document& document, cos::Reference tag,
                                           cos::Reference sibling, bool after);

}  // namespace ts::a11y
