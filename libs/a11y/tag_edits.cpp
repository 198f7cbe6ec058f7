/*
 * Lists a document's structure tags as flat entries and edits one tag at a time, either a property
 * or its position among its siblings. All three operations start from collect_struct_elements, so
 * a tag the structure walk does not reach can be neither listed nor edited. The edits run all
 * their checks first and then hand one change to store_back or set_kids. Refusals and storage
 * errors both come back as a TagEditError, whose kind selects the message.
 */
#include "a11y/tag_edits.hpp"

#include <fmt/format.h>

#include <unordered_map>

#include "base/utf8.hpp"
#include "cos/page_tree.hpp"

namespace ts::a11y {
namespace {

using TagEditFailure = std::unexpected<TagEditError>;
using TagEditKind = TagEditError::Kind;

// Follows an indirect value before decoding it. A missing key and a value that is not a string
// both give nothing, so /Lang 3 reads as no language.
std::optional<std::string> element_text(const cos::Document& document,
                                        const cos::Dictionary& element, std::string_view key) {
    const cos::Object* value = cos::dict_get(element, key);
    if (value == nullptr) return std::nullopt;
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    if (const cos::PdfString* text = resolved->as_string())
        return cos::decode_text_string(text->bytes);
    return std::nullopt;
}

// The views point at string literals, so the key stays valid after the call returns.
std::string_view property_key(TagProperty property) {
    switch (property) {
        case TagProperty::Type:
            return "S";
        case TagProperty::Title:
            return "T";
        case TagProperty::ActualText:
            return "ActualText";
        case TagProperty::Alt:
            return "Alt";
        case TagProperty::Lang:
            return "Lang";
    }
    return "S";
}

// Works on single bytes and accepts ASCII only. Every byte of a multi-byte UTF-8 character is 0x80
// or above, so an accented letter is refused at its first byte, just as "H 1" is refused at the
// space.
bool valid_type_byte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ':' ||
           c == '.' || c == '_' || c == '-';
}

// Gives the parent only when /P is an indirect reference. A direct dictionary there counts as no
// parent, because move_tag needs a reference to compare and to write back to.
std::optional<cos::Reference> first_parent(const cos::Document& document, cos::Reference ref) {
    const cos::SharedObject object = cos::get_object(document, ref.number);
    const cos::Dictionary* dict = dictionary_of(*object);
    if (dict == nullptr) return std::nullopt;
    const cos::Object* parent = cos::dict_get(*dict, "P");
    if (parent == nullptr || parent->as_ref() == nullptr) return std::nullopt;
    return *parent->as_ref();
}

}  // namespace

std::string TagEditError::message() const {
    switch (kind_) {
        case Kind::NotStructureTag:
            return fmt::format("object {} is not a reachable indirect structure tag",
                               reference_.text());
        case Kind::InvalidType:
            return "a tag type must be a nonempty PDF name using letters, digits, colon, period, "
                   "underscore or hyphen";
        case Kind::TextTooLong:
            // The limit is spelled out in this text, so it has to change together with
            // kMaxTagTextBytes.
            return "tag property text is too long (maximum 65536 bytes)";
        case Kind::NotSiblings:
            return "both tags must be distinct, reachable, direct children of the same structure "
                   "parent";
        case Kind::KidsNotUnique:
            return "the parent must list each tag exactly once in its /K array";
        case Kind::AlreadyThere:
            return "the tag is already at the requested position";
        case Kind::Pdf:
            return pdf_.message();
    }
    return {};
}

std::string display_tag_edit_error(const TagEditError& error) { return error.message(); }

std::vector<TagEntry> read_tag_tree(const cos::Document& document) {
    std::vector<TagEntry> entries;
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    // Maps a page's reference to its zero-based position, so each tag finds its page without a
    // scan. emplace keeps the first position if a page object is listed twice.
    std::unordered_map<cos::Reference, std::uint64_t, ReferenceHash> page_index;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        page_index.emplace(cos::Reference{pages[i].number, pages[i].generation}, i);
    }
    for (const StructElement& element : collect_struct_elements(document)) {
        const auto type = cos::dict_get_name(element.dict(), "S");
        // Only this element is skipped. Any children the walk returned are still listed with their
        // depth unchanged, so an entry's parent may name an element that has no entry of its own.
        if (!type) continue;
        TagEntry entry;
        if (element.page) {
            // A page that is not in the page tree leaves page_index empty, so it cannot be
            // mistaken for page 0.
            if (auto found = page_index.find(*element.page); found != page_index.end()) {
                entry.page_index = found->second;
            }
        }
        entry.tag_type = base::utf8_lossy(*type);
        entry.title = element_text(document, element.dict(), "T");
        entry.actual_text = element_text(document, element.dict(), "ActualText");
        entry.alt = element_text(document, element.dict(), "Alt");
        entry.lang = element_text(document, element.dict(), "Lang");
        entry.number = element.number;
        entry.generation = element.generation;
        entry.depth = element.depth;
        entry.parent = element.parent;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::expected<void, TagEditError> set_tag_property(cos::Document& document, std::uint32_t number,
                                                   std::uint16_t generation, TagProperty property,
                                                   const std::optional<std::string>& value) {
    const cos::Reference self{number, generation};
    // The element list is a temporary that ends with this condition, so the pointer is only tested
    // and never kept. move_tag stores the list because it searches it twice.
    if (find_element(collect_struct_elements(document), self) == nullptr) {
        return TagEditFailure(TagEditError::not_structure_tag(self));
    }
    const bool given = value && !value->empty();
    if (given) {
        // The size is that of the UTF-8 input, not of the stored string: "café" counts as 5 bytes
        // here but is stored as 10. This check comes before the type limit, so a type of 65,537
        // bytes reports TextTooLong while one of 128 bytes reports InvalidType.
        if (value->size() > kMaxTagTextBytes)
            return TagEditFailure(TagEditError::of(TagEditKind::TextTooLong));
        if (property == TagProperty::Type) {
            if (value->size() > kMaxTagTypeBytes)
                return TagEditFailure(TagEditError::of(TagEditKind::InvalidType));
            for (const char c : *value) {
                if (!valid_type_byte(static_cast<unsigned char>(c))) {
                    return TagEditFailure(TagEditError::of(TagEditKind::InvalidType));
                }
            }
        }
    } else if (property == TagProperty::Type) {
        // Every element needs its /S, and read_tag_tree skips one without it, so an empty type is
        // refused where other properties would be removed.
        return TagEditFailure(TagEditError::of(TagEditKind::InvalidType));
    }
    const std::string_view key = property_key(property);
    auto stored = store_back(document, self, [&](cos::Dictionary& dict) {
        if (!given) {
            cos::dict_remove(dict, key);
        } else if (property == TagProperty::Type) {
            // The type must be written as a name. As a text string it would fail the name lookup
            // in read_tag_tree and the tag would drop out of the list.
            cos::dict_set(dict, key, cos::Object::name(*value));
        } else {
            cos::dict_set(dict, key, cos::Object(cos::text_string_object(*value)));
        }
    });
    if (!stored) return TagEditFailure(TagEditError::pdf(stored.error()));
    return {};
}

std::expected<void, TagEditError> move_tag(cos::Document& document, cos::Reference tag,
                                           cos::Reference sibling, bool after) {
    const TagEditFailure not_siblings(TagEditError::of(TagEditKind::NotSiblings));
    if (tag == sibling) return not_siblings;
    const std::vector<StructElement> elements = collect_struct_elements(document);
    if (find_element(elements, tag) == nullptr || find_element(elements, sibling) == nullptr) {
        return not_siblings;
    }
    const auto parent = first_parent(document, tag);
    // Also refuses when only the sibling lacks a parent reference, since an empty optional never
    // equals a filled one.
    if (!parent || first_parent(document, sibling) != parent) return not_siblings;

    const TagEditFailure not_unique(TagEditError::of(TagEditKind::KidsNotUnique));
    // parent_dict, kids_value and kids all point into this object, so it has to stay in scope
    // until the array has been copied.
    const cos::SharedObject parent_object = cos::get_object(document, parent->number);
    const cos::Dictionary* parent_dict = dictionary_of(*parent_object);
    const cos::Object* kids_value = parent_dict ? cos::dict_get(*parent_dict, "K") : nullptr;
    const cos::Array* kids = kids_value ? kids_value->as_array() : nullptr;
    // /K must be an array stored directly in the parent. A single reference, or a reference to an
    // array object, is reported as KidsNotUnique too.
    if (kids == nullptr) return not_unique;
    std::optional<std::size_t> tag_at;
    std::optional<std::size_t> sibling_at;
    for (std::size_t i = 0; i < kids->size(); ++i) {
        const cos::Reference* ref = (*kids)[i].as_ref();
        // Marked-content ids and direct dictionaries are passed over but still count as positions,
        // so i remains an index into the full array.
        if (ref == nullptr) continue;
        for (auto [wanted, at] : {std::pair{tag, &tag_at}, std::pair{sibling, &sibling_at}}) {
            if (*ref != wanted) continue;
            // A second hit makes the position ambiguous, so the move is refused rather than
            // applied to one of the two.
            if (*at) return not_unique;
            *at = i;
        }
    }
    if (!tag_at || !sibling_at) return not_unique;
    std::size_t target = *sibling_at + (after ? 1 : 0);
    // target is the index after the tag has been taken out, so a tag that stood before its sibling
    // shifts it down by one. In [6 0 7 9], moving 6 after 9 gives 3 + 1 = 4, then 3, and the
    // result is [0 7 9 6]. There is no underflow, because sibling_at is at least 1 in this branch.
    if (*tag_at < *sibling_at) --target;
    if (target == *tag_at) return TagEditFailure(TagEditError::of(TagEditKind::AlreadyThere));
    // The edit is made on a copy, so the document's own array stays as it was until set_kids
    // stores the new one. The tag's /P needs no change because the parent is the same.
    cos::Array moved = *kids;
    cos::Object entry = std::move(moved[*tag_at]);
    moved.erase(moved.begin() + static_cast<std::ptrdiff_t>(*tag_at));
    moved.insert(moved.begin() + static_cast<std::ptrdiff_t>(target), std::move(entry));
    if (auto stored = set_kids(document, *parent, std::move(moved)); !stored) {
        return TagEditFailure(TagEditError::pdf(stored.error()));
    }
    return {};
}

}  // namespace ts::a11y
