/*
 * Takes the chosen kinds of hidden information out of a document in a fixed order: page content,
 * form, annotations, and last the catalog and trailer. An inventory taken before the first change
 * decides which of the heavier steps run and supplies the counts reported at the end. The catalog
 * is edited as a working copy and stored once, after the steps that store it themselves. Cleaning
 * all kinds first removes redaction marks that were never applied, and treats a document with
 * nothing to remove as a success.
 */
#include "redact/sanitize.hpp"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <utility>

#include "cos/page_tree.hpp"
#include "edit/flatten.hpp"
#include "forms/field_regeneration.hpp"
#include "forms/field_tree.hpp"
#include "redact/annotation_tags.hpp"
#include "redact/catalog_readers.hpp"
#include "redact/hidden_content.hpp"
#include "redact/hidden_inventory.hpp"
#include "redact/redaction_marks.hpp"
#include "redact/remove_marks.hpp"
#include "redact/resource_dictionaries.hpp"

namespace ts::redact {
namespace {

// A kind missing from the inventory counts as zero.
std::uint64_t count_of(std::span<const HiddenInfoCount> inventory, HiddenInfoKind kind) {
    const auto found = std::ranges::find(inventory, kind, &HiddenInfoCount::kind);
    return found == inventory.end() ? 0 : found->count;
}

// The object stored under `id`, for writing.
RedactResult<cos::Object> reload(const cos::Document& document, ObjectId id) {
    // Changes are made to a clone and reach the document only when the caller stores it with
    // set_object. The check below lets callers use dictionary_of on the result without testing it
    // again.
    cos::Object object = cos::clone_object(*cos::get_object(document, id.number));
    if (dictionary_of(object) == nullptr) {
        return std::unexpected(cos::PdfError::not_dictionary(id));
    }
    return object;
}

// Widgets that flattening left on a page (hidden ones are never drawn)
// still carry the field's value and appearance: with the form gone they go
// too.
RedactResult<void> remove_remaining_widgets(cos::Document& document) {
    for (const cos::PageEntry& page : cos::collect_pages(document)) {
        const std::vector<PageAnnotation> annotations = read_page_annotations(document, page.dict);
        cos::Array kept;
        for (const PageAnnotation& entry : annotations) {
            if (entry.subtype() != "Widget") kept.push_back(entry.element);
        }
        // A page without widgets is not written again.
        if (kept.size() == annotations.size()) continue;
        // Needs pages that are objects of their own; sanitize_document sees to that before any
        // step stores a page.
        const ObjectId id{page.number, page.generation};
        auto stored = reload(document, id);
        if (!stored) return std::unexpected(stored.error());
        if (kept.empty()) {
            cos::dict_remove(*dictionary_of(*stored), "Annots");
        } else {
            // The shortened array goes into the page itself, even if /Annots was a reference
            // before.
            cos::dict_set(*dictionary_of(*stored), "Annots", cos::Object(std::move(kept)));
        }
        cos::set_object(document, page.number, page.generation, std::move(*stored));
    }
    return {};
}

// Fields whose widgets lack an appearance get one first, so that their
// values stay visible once drawn into the pages.
RedactResult<void> flatten_form(cos::Document& document, ObjectId catalog) {
    const forms::FormFields form = forms::read_form_fields(document);
    for (const forms::FormField& field : form.fields) {
        // One widget without /AP is enough to regenerate the whole field, and a widget that is no
        // dictionary counts as lacking one.
        const bool lacks_appearance =
            std::ranges::any_of(field.widgets, [&](const forms::FieldWidget& widget) {
                // Held in a variable so that the dictionary pointer taken from it stays valid.
                const cos::SharedObject object = cos::get_object(document, widget.object.number);
                const cos::Dictionary* dict = dictionary_of(*object);
                return dict == nullptr || !cos::dict_contains(*dict, "AP");
            });
        if (!lacks_appearance) continue;
        if (auto made = forms::regenerate_field_appearance(document, field); !made) {
            return std::unexpected(RedactError::Form{made.error()});
        }
    }
    // Every page by its index: three pages give 0, 1, 2.
    std::vector<std::uint64_t> pages(cos::collect_pages(document).size());
    std::iota(pages.begin(), pages.end(), std::uint64_t{0});
    if (auto flattened = edit::flatten_pages(document, pages, edit::CommentScope::NoComments, true);
        !flattened) {
        return std::unexpected(RedactError::Edit{flattened.error()});
    }
    if (auto removed = remove_remaining_widgets(document); !removed) return removed;
    // Loaded only now, so that whatever the steps above stored in the catalog is kept. /AcroForm
    // goes last, when the fields have been read and drawn.
    auto stored = reload(document, catalog);
    if (!stored) return std::unexpected(stored.error());
    cos::dict_remove(*dictionary_of(*stored), "AcroForm");
    cos::set_object(document, catalog.number, catalog.generation, std::move(*stored));
    return {};
}

// Finds the removed annotations by comparing object ids, whichever step took them away: with 20
// and 21 before and only 21 after, the tags that refer to 20 are cleaned. The caller must collect
// the earlier ids before it flattens the form, or the widgets lost there would be missed.
RedactResult<void> remove_annotations(cos::Document& document,
                                      std::span<const HiddenInfoKind> kinds,
                                      const ObjectIdSet& before) {
    if (auto done = sanitize_pages(document, kinds); !done) return done;
    const ObjectIdSet after = annotation_ids_on_pages(document);
    ObjectIdSet removed;
    for (const ObjectId& id : before) {
        if (!after.contains(id)) removed.insert(id);
    }
    if (removed.empty()) return {};
    return clean_tags_of_removed_annotations(document, removed);
}

struct CatalogWork {
    // The catalog as it will be stored. A change made to the stored catalog while this copy is in
    // use would be overwritten.
    cos::Dictionary catalog;
    // Unset when the catalog has no /Names dictionary.
    std::optional<cos::Dictionary> names;
    std::vector<ObjectId> hidden;
    // Hidden groups that content left on the pages still depends on; empty when the content step
    // did not run.
    ObjectIdSet needed;
};

// Called for every kind asked, even with a count of zero. Changes go to the working copies, except
// that /Info is removed from the document's trailer at once.
void remove_from_catalog(cos::Document& document, HiddenInfoKind kind, CatalogWork& work) {
    cos::Dictionary& catalog = work.catalog;
    switch (kind) {
        case HiddenInfoKind::Metadata:
            cos::dict_remove(catalog, "Metadata");
            cos::dict_remove(document.trailer, "Info");
            break;
        case HiddenInfoKind::FileAttachments:
            if (work.names) cos::dict_remove(*work.names, "EmbeddedFiles");
            cos::dict_remove(catalog, "AF");
            break;
        case HiddenInfoKind::HiddenLayers:
            rewrite_optional_content(document, catalog, work.hidden, work.needed);
            break;
        case HiddenInfoKind::Bookmarks: {
            cos::dict_remove(catalog, "Outlines");
            // A document set to open with its outline showing would have none to show; other page
            // modes stay.
            const cos::Object* mode = cos::dict_get(catalog, "PageMode");
            if (mode != nullptr && mode->is_name("UseOutlines"))
                cos::dict_remove(catalog, "PageMode");
            break;
        }
        case HiddenInfoKind::LinksActionsJavaScripts: {
            // An action is a dictionary and goes. A destination, such as an array naming a page,
            // only says where to open and stays. The entry may be a reference, so it is resolved
            // before it is judged.
            const cos::Object* open = cos::dict_get(catalog, "OpenAction");
            if (open != nullptr && dictionary_of(*cos::resolve_object(document, *open))) {
                cos::dict_remove(catalog, "OpenAction");
            }
            cos::dict_remove(catalog, "AA");
            if (work.names) cos::dict_remove(*work.names, "JavaScript");
            break;
        }
        case HiddenInfoKind::PrivateData:
            cos::dict_remove(catalog, "PieceInfo");
            break;
        default:
            break;  // handled on the pages, or no kind at all
    }
}

}  // namespace

RedactResult<std::vector<HiddenInfoCount>> sanitize_document(
    cos::Document& document, std::span<const HiddenInfoKind> kinds) {
    // Must come before any change, since it is the source of the counts returned.
    const std::vector<HiddenInfoCount> inventory = find_hidden_information(document);
    const auto present = [&](HiddenInfoKind kind) {
        return asked(kinds, kind) && count_of(inventory, kind) > 0;
    };
    const std::optional<CatalogEntries> catalog = read_catalog(document);
    if (!catalog) return std::unexpected(RedactError::NoMarks{});
    const ObjectId catalog_id = catalog->id;
    // The steps below store pages by their numbers: a page written into
    // /Kids is given an object of its own first.
    cos::give_direct_pages_objects(document);

    CatalogWork work;
    // Either kind starts the step, but the flags follow what was asked, not what was counted.
    if (present(HiddenInfoKind::HiddenText) || present(HiddenInfoKind::HiddenLayers)) {
        auto content =
            remove_hidden_page_content(document, asked(kinds, HiddenInfoKind::HiddenText),
                                       asked(kinds, HiddenInfoKind::HiddenLayers), true);
        if (!content) return std::unexpected(content.error());
        work.needed = std::move(content->needed_hidden_groups);
    }
    const ObjectIdSet before = annotation_ids_on_pages(document);
    if (present(HiddenInfoKind::FormFields)) {
        if (auto done = flatten_form(document, catalog_id); !done) {
            return std::unexpected(done.error());
        }
    }
    if (auto done = remove_annotations(document, kinds, before); !done) {
        return std::unexpected(done.error());
    }

    work.hidden = default_hidden_groups(document);
    // Read after flattening, which stores a catalog without /AcroForm; an earlier copy would bring
    // the form back when it is stored below.
    const cos::SharedObject stored = cos::get_object(document, catalog_id.number);
    if (const cos::Dictionary* dict = dictionary_of(*stored)) work.catalog = *dict;
    work.names = dict_get_dictionary(document, work.catalog, "Names");
    std::vector<HiddenInfoCount> removed;
    // A kind asked twice is listed twice, both times with the count from the inventory.
    for (const HiddenInfoKind kind : kinds) {
        remove_from_catalog(document, kind, work);
        if (const std::uint64_t count = count_of(inventory, kind); count > 0) {
            removed.push_back({kind, count});
        }
    }
    // Has to precede the storing of the catalog, which moves the working copy away. An indirect
    // /Names becomes a direct one here, even when nothing in it changed.
    if (work.names) cos::dict_set(work.catalog, "Names", cos::Object(std::move(*work.names)));
    cos::set_object(document, catalog_id.number, catalog_id.generation, std::move(work.catalog));

    if (removed.empty()) return std::unexpected(RedactError::NoMarks{});
    // An update appended to the old file would leave the removed objects in its earlier bytes.
    document.rewrite_required = true;
    return removed;
}

RedactResult<std::vector<HiddenInfoCount>> sanitize_all_kinds(cos::Document& document) {
    // A mark never applied still shows where the hidden text is, and may
    // carry it in its overlay: it goes with the comments.
    if (auto marks = remove_redaction_marks(document, std::nullopt);
        !marks && !std::holds_alternative<RedactError::NoMarks>(marks.error().value()))
        return std::unexpected(marks.error());
    auto removed = sanitize_document(document, kAllHiddenInfoKinds);
    // Marks may have been removed above although no other kind was found. sanitize_document leaves
    // the flag unset in that case, so it is set here.
    if (!removed && std::holds_alternative<RedactError::NoMarks>(removed.error().value())) {
        document.rewrite_required = true;
        return std::vector<HiddenInfoCount>{};
    }
    return removed;
}

}  // namespace ts::redact
