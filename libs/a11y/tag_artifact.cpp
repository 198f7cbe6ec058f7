/*
 * Turns one leaf structure tag into an artifact: its marked content on the page is relabelled, and
 * the tag is then taken out of the structure tree. The element is looked up and checked first,
 * then the page content is decoded, parsed and rewritten in memory, and the document is first
 * changed once every MCID of the tag has been found. The changes follow in order: a new content
 * stream, the page's /Contents, the parent tree, the parent's /K, and last the tag's own /P.
 */
#include "a11y/tag_artifact.hpp"

#include <fmt/format.h>

#include "content/content_parser.hpp"
#include "content/content_writer.hpp"
#include "content/page_content.hpp"
#include "cos/page_tree.hpp"
#include "cos/stream.hpp"

namespace ts::a11y {
namespace {

using ArtifactFailure = std::unexpected<TagArtifactError>;
using ArtifactKind = TagArtifactError::Kind;

// For the kinds that carry neither an object number nor a text.
ArtifactFailure refuse(ArtifactKind kind) { return ArtifactFailure(TagArtifactError::of(kind)); }

// Searches with its own stack and takes an /S entry as the mark of an element. Kids [3 << /Type
// /MCR /MCID 4 >>] give false; adding 6 0 R gives true if object 6 has an /S. A referenced object
// is tested but its contents are not pushed, so a cycle of references cannot keep the loop
// running.
bool has_element_kids(const cos::Document& document, const cos::Object& kids) {
    std::vector<const cos::Object*> pending{&kids};
    while (!pending.empty()) {
        const cos::Object* kid = pending.back();
        pending.pop_back();
        if (const cos::Array* items = kid->as_array()) {
            for (const cos::Object& item : *items) pending.push_back(&item);
        } else if (const cos::Dictionary* dict = kid->as_dict()) {
            if (cos::dict_contains(*dict, "S")) return true;
        } else if (const cos::Reference* ref = kid->as_ref()) {
            const cos::SharedObject object = cos::get_object(document, ref->number);
            const cos::Dictionary* dict = dictionary_of(*object);
            if (dict != nullptr && cos::dict_contains(*dict, "S")) return true;
        }
    }
    return false;
}

// The page's streams decoded strictly and joined as every content reader
// joins them; any stream that fails to decode fails the whole read.
cos::PdfResult<cos::Bytes> strict_page_content(const cos::Document& document,
                                               const cos::Dictionary& page) {
    const cos::Object* contents_value = cos::dict_get(page, "Contents");
    if (contents_value == nullptr) return cos::Bytes{};
    const cos::SharedObject contents = cos::resolve_object(document, *contents_value);
    // A single stream is returned as decoded, without the line feed that array entries get.
    if (const cos::Stream* stream = contents->as_stream())
        return cos::decode_stream_strict(*stream);
    cos::Bytes joined;
    const cos::Array* items = contents->as_array();
    if (items == nullptr) return joined;
    for (const cos::Object& item : *items) {
        const cos::SharedObject object = cos::resolve_object(document, item);
        const cos::Stream* stream = object->as_stream();
        // An entry that is no stream adds nothing, not even a line feed.
        if (stream == nullptr) continue;
        auto decoded = cos::decode_stream_strict(*stream);
        if (!decoded) return std::unexpected(decoded.error());
        // Checked before the bytes are copied; the extra 1 is the line feed that follows. That
        // line feed keeps the last token of one stream apart from the first of the next: "q" and
        // "Q" become "q\nQ\n".
        if (joined.size() + decoded->size() + 1 > content::kPageContentCap) {
            return std::unexpected(cos::PdfError::decode("page content passes 1 GiB"));
        }
        joined.insert(joined.end(), decoded->begin(), decoded->end());
        joined.push_back('\n');
    }
    return joined;
}

// Rewrites the parent's /K without the element: [5 0 R 7 6 0 R] less 5 0 R becomes [7 6 0 R]. A /K
// that is just the reference to the element becomes an empty array. A /K that refers to some other
// object, even an array, is refused.
std::expected<void, TagArtifactError> remove_kid_from_parent(cos::Document& document,
                                                             cos::Reference parent,
                                                             cos::Reference element) {
    const cos::SharedObject object = cos::get_object(document, parent.number);
    const cos::Dictionary* dict = dictionary_of(*object);
    const cos::Object* kids = dict ? cos::dict_get(*dict, "K") : nullptr;
    if (kids == nullptr) return refuse(ArtifactKind::NoRemovableParent);
    cos::Array remaining;
    if (const cos::Array* items = kids->as_array()) {
        std::size_t listed = 0;
        for (const cos::Object& kid : *items) {
            if (const cos::Reference* ref = kid.as_ref(); ref != nullptr && *ref == element) {
                ++listed;
            } else {
                remaining.push_back(kid);
            }
        }
        // Zero or several listings are refused before anything is stored, so the parent keeps its
        // /K as it was.
        if (listed != 1) return refuse(ArtifactKind::ParentListsTagNotOnce);
    } else if (const cos::Reference* ref = kids->as_ref(); ref == nullptr || *ref != element) {
        return refuse(ArtifactKind::NoRemovableParent);
    }
    if (auto stored = set_kids(document, parent, std::move(remaining)); !stored) {
        return ArtifactFailure(TagArtifactError::pdf(stored.error()));
    }
    return {};
}

}  // namespace

std::string TagArtifactError::message() const {
    // There is no default case, so a compiler can warn when a new kind lacks a message.
    switch (kind_) {
        case Kind::NoTags:
            return "the document has no tags";
        case Kind::NotStructureTag:
            return fmt::format("object {} is not a reachable indirect structure tag", number_);
        case Kind::HasChildElements:
            return "the tag has child structure elements; mark a leaf tag instead";
        case Kind::NoDirectContent:
            return "the tag has no direct marked content";
        case Kind::NoPage:
            return "the tag has no page";
        case Kind::ContentNotFound:
            return "the tag's marked content was not found on its page";
        case Kind::NoRemovableParent:
            return "the tag has no removable structure-tree parent";
        case Kind::ParentListsTagNotOnce:
            return "the parent must list the tag exactly once";
        case Kind::ParentTreeUpdate:
            return fmt::format("couldn't update the parent tree: {}", text_);
        case Kind::Pdf:
            return text_;
    }
    return {};
}

std::string display_tag_artifact_error(const TagArtifactError& error) { return error.message(); }

// Number and generation must both match an element that the walk reaches from the root. On success
// the element object remains in the document, but its parent no longer lists it and it has no /P.
std::expected<void, TagArtifactError> tag_to_artifact(cos::Document& document, std::uint32_t number,
                                                      std::uint16_t generation) {
    if (!struct_tree_root(document)) return refuse(ArtifactKind::NoTags);
    const cos::Reference self{number, generation};
    const std::vector<StructElement> elements = collect_struct_elements(document);
    const StructElement* record = find_element(elements, self);
    if (record == nullptr) return ArtifactFailure(TagArtifactError::not_structure_tag(number));
    if (const cos::Object* kids = cos::dict_get(record->dict(), "K");
        kids != nullptr && has_element_kids(document, *kids)) {
        return refuse(ArtifactKind::HasChildElements);
    }
    // These are the MCIDs that must all turn up in the page content below; a tag with none has
    // nothing to relabel.
    const McidSet mcids = element_mcid_set(record->dict());
    if (mcids.empty()) return refuse(ArtifactKind::NoDirectContent);
    // The page may come from the nearest ancestor's /Pg, and it must also be found in the page
    // tree.
    if (!record->page) return refuse(ArtifactKind::NoPage);
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    const cos::PageEntry* page = nullptr;
    for (const cos::PageEntry& entry : pages) {
        if (entry.number == record->page->number && entry.generation == record->page->generation) {
            page = &entry;
            break;
        }
    }
    if (page == nullptr) return refuse(ArtifactKind::NoPage);

    auto bytes = strict_page_content(document, page->dict);
    if (!bytes) return ArtifactFailure(TagArtifactError::pdf(bytes.error()));
    content::ParsedContent parsed = content::parse_content(*bytes, {});
    McidSet rewritten;
    for (content::Operation& op : parsed.operations) {
        if (op.op != "BDC" || op.operands.size() < 2) continue;
        // Just an inline property list is read here. A name such as /MC0 is passed over, and its
        // MCID then counts as not found.
        const cos::Dictionary* list = op.operands[1].as_dict();
        const cos::Object* mcid_value = list ? cos::dict_get(*list, "MCID") : nullptr;
        const auto mcid = mcid_value ? cos::object_to_int(*mcid_value) : std::nullopt;
        if (!mcid || !mcids.contains(*mcid)) continue;
        // /P << /MCID 3 >> BDC becomes /Artifact BMC, which has no property list, so the MCID goes
        // too. The matching EMC needs no change because it closes both operators.
        op = content::new_operation("BMC", {cos::Object::name("Artifact")});
        rewritten.insert(*mcid);
    }
    // Only members of mcids are inserted, so a difference means one is missing: a tag owning 3 and
    // 4 is refused when the page shows just 3. An MCID used by several sequences is rewritten in
    // each and counted once.
    if (rewritten != mcids) return refuse(ArtifactKind::ContentNotFound);

    auto written = content::write_content(parsed.operations);
    if (!written)
        return ArtifactFailure(
            TagArtifactError::pdf(cos::PdfError::decode(written.error().message())));
    // The joined content goes into a new object and the old streams are left untouched, so another
    // page that shares them keeps its content.
    const std::uint32_t stream =
        cos::add_object(document, cos::Object(cos::new_flate_stream({}, *written)));
    auto contents_set =
        store_back(document, {page->number, page->generation}, [&](cos::Dictionary& d) {
            cos::dict_set(d, "Contents", cos::Object(cos::Reference{stream, 0}));
        });
    if (!contents_set) return ArtifactFailure(TagArtifactError::pdf(contents_set.error()));
    // /StructParents is the page's key in the parent tree; a page without one has no entry to
    // clear.
    if (const auto key = cos::dict_get_int(page->dict, "StructParents")) {
        if (auto unlinked = unlink_from_parent_tree(document, *key, self); !unlinked) {
            return ArtifactFailure(
                TagArtifactError::parent_tree_update(unlinked.error().message()));
        }
    }
    const cos::Object* parent = cos::dict_get(record->dict(), "P");
    if (parent == nullptr || parent->as_ref() == nullptr)
        return refuse(ArtifactKind::NoRemovableParent);
    if (auto removed = remove_kid_from_parent(document, *parent->as_ref(), self); !removed) {
        return removed;
    }
    // Done last, since the /P read above is what locates the parent.
    auto unlinked =
        store_back(document, self, [](cos::Dictionary& d) { cos::dict_remove(d, "P"); });
    if (!unlinked) return ArtifactFailure(TagArtifactError::pdf(unlinked.error()));
    return {};
}

}  // namespace ts::a11y
