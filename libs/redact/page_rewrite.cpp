/*
 * Redacts one page and writes the outcome back. The page entry is refreshed, its streams are
 * decoded, and the content interpreter runs over them with the marks; what it flags as impossible
 * is refused before the page object is touched. Then the new streams and resources are stored, the
 * streams are read back, and old and new content are compared so that the structure tree can be
 * cleaned to match. Rewritten forms go through the same cleaning. Removed resources and counts are
 * gathered in `removed` and `report`, which belong to the caller.
 */
#include "redact/page_rewrite.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "content/joined_content.hpp"
#include "cos/page_tree.hpp"
#include "cos/stream.hpp"
#include "redact/content_interpreter.hpp"
#include "redact/marked_content_map.hpp"
#include "redact/page_contents.hpp"
#include "redact/resource_dictionaries.hpp"
#include "redact/resource_pruning.hpp"
#include "redact/structure_tree.hpp"

namespace ts::redact {
namespace {

// The rewritten stream keeps the old one's entries but not its length or
// the mark of an added item: it holds other content now.
cos::Reference store_stream(cos::Document& document, const cos::Object& old,
                            const cos::Bytes& bytes) {
    const cos::SharedObject object = cos::resolve_object(document, old);
    const cos::Stream* stream = object->as_stream();
    cos::Dictionary dict = stream ? stream->dict : cos::Dictionary{};
    cos::dict_remove(dict, "Length");
    cos::dict_remove(dict, "TSAdded");
    // A new object is added and the old one left alone, as another page may list the same stream.
    const std::uint32_t number =
        cos::add_object(document, cos::Object(cos::new_flate_stream(std::move(dict), bytes)));
    return {number, 0};
}

// How the page content's marked-content sequences changed; refused when
// they are too large to compare, since the tags could not be cleaned.
RedactResult<MarkedContentChanges> compare_page(const cos::Document& document,
                                                const cos::Dictionary& resources,
                                                std::span<const cos::Bytes> old_bytes,
                                                std::span<const cos::Bytes> new_bytes) {
    // A sequence may open in one stream and close in another, so the streams are compared as one
    // text.
    const content::JoinedContent before = content::join_with_spaces(old_bytes);
    const content::JoinedContent after = content::join_with_spaces(new_bytes);
    std::optional<MarkedContentChanges> changes =
        compare_marked_content(document, resources, before.bytes, after.bytes);
    if (!changes) return std::unexpected(RedactError::TagsNotCleanable{});
    return std::move(*changes);
}

// Drops the nulls (and references to objects that are gone) from a page's
// content list: they draw nothing, but some readers refuse the page over
// them. Answers whether any was dropped.
bool drop_null_contents(const cos::Document& document, cos::Array& contents,
                        std::vector<cos::Bytes>& bytes) {
    std::size_t kept = 0;
    for (std::size_t k = 0; k < contents.size(); ++k) {
        if (cos::resolve_object(document, contents[k])->is_null()) continue;
        // Survivors move down in place: of [a, null, b], b goes from slot 2 to slot 1 and the list
        // shrinks to 2. The bytes move along, so both lists stay in step.
        if (kept != k) {
            contents[kept] = std::move(contents[k]);
            if (k < bytes.size()) bytes[kept] = std::move(bytes[k]);
        }
        ++kept;
    }
    const bool dropped = kept != contents.size();
    contents.resize(kept);
    bytes.resize(std::min(bytes.size(), kept));
    return dropped;
}

RedactResult<void> add_cleaned(RedactResult<std::uint64_t> cleaned, RedactionReport& report) {
    if (!cleaned) return std::unexpected(cleaned.error());
    report.structure_elements_cleaned += *cleaned;
    return {};
}

}  // namespace

// A missing entry and one that resolves to no dictionary both give an empty one, so callers need
// no null check.
cos::Dictionary page_resources(const cos::Document& document, const cos::Dictionary& page) {
    const cos::Object* entry = cos::dict_get(page, "Resources");
    if (entry == nullptr) return {};
    return resolved_dictionary(document, *entry).value_or(cos::Dictionary{});
}

// `listed` may be older than the stored page, so the stored dictionary wins and `listed` only
// fills in the values a page can inherit.
cos::PageEntry current_page_entry(const cos::Document& document, const cos::PageEntry& listed) {
    cos::PageEntry page = listed;
    const cos::SharedObject stored = cos::get_object(document, listed.number);
    const cos::Dictionary* dict = dictionary_of(*stored);
    if (dict == nullptr) return page;
    page.dict = *dict;
    for (std::string_view key : {"Resources", "MediaBox", "CropBox", "Rotate"}) {
        const cos::Object* inherited = cos::dict_get(listed.dict, key);
        if (inherited != nullptr && !cos::dict_contains(page.dict, key)) {
            cos::dict_set(page.dict, key, *inherited);
        }
    }
    return page;
}

bool changes_page(const RedactedContent& result) {
    return std::ranges::any_of(result.new_streams, [](const auto& s) { return s.has_value(); }) ||
           !result.added_xobjects.empty() || !result.removed_xobject_names.empty() ||
           !result.redacted_patterns.empty();
}

// Returns the page's new contents as read back, or an empty optional when nothing had to be
// stored. It takes the bytes out of `result.new_streams`, so those can't be used afterwards.
RedactResult<std::optional<PageContents>> store_page_changes(
    cos::Document& document, const cos::PageEntry& page, std::uint64_t index,
    const PageContents& contents, const cos::Dictionary& resources, RedactedContent& result,
    RemovedResources& removed) {
    const ObjectId page_id{page.number, page.generation};
    cos::Array new_contents = contents.objects;
    std::vector<cos::Bytes> new_bytes = contents.bytes;
    bool replaced = false;
    for (std::size_t k = 0; k < result.new_streams.size() && k < new_contents.size(); ++k) {
        // A stream without a replacement keeps its old object and bytes.
        if (!result.new_streams[k]) continue;
        new_contents[k] =
            cos::Object(store_stream(document, new_contents[k], *result.new_streams[k]));
        // Moved only after `store_stream` has read them.
        new_bytes[k] = std::move(*result.new_streams[k]);
        replaced = true;
    }
    // Must follow the loop: `new_streams` is numbered by the original list, and dropping nulls
    // earlier would shift the positions.
    const bool dropped_nulls = drop_null_contents(document, new_contents, new_bytes);
    // Dropped nulls are reason enough to store a page that the marks did not change.
    if (!replaced && !dropped_nulls && !changes_page(result)) return std::optional<PageContents>{};
    cos::Dictionary new_resources = resources;
    if (!result.added_xobjects.empty() || !result.removed_xobject_names.empty()) {
        cos::Dictionary xobjects = resolve_subdictionary(document, new_resources, "XObject");
        // Removal comes before adding, so an added object survives even under a name that was just
        // freed.
        drop_unused_xobject_names(xobjects, result.removed_xobject_names, new_bytes);
        for (const auto& [name, reference] : result.added_xobjects) {
            cos::dict_set(xobjects, name, cos::Object(reference));
        }
        // The edited copy is set as a direct dictionary; an XObject dictionary shared with other
        // pages keeps its entries.
        cos::dict_set(new_resources, "XObject", cos::Object(std::move(xobjects)));
    }
    point_redacted_patterns(document, new_resources, result.redacted_patterns);
    drop_unused_patterns(document, new_resources, result.unpainted_patterns, new_bytes);
    // What was just stored must read back, or the page is refused.
    cos::Dictionary page_copy = page.dict;
    // The check runs on a copy, so a page that fails it still has its old object.
    cos::dict_set(page_copy, "Contents", cos::Object(new_contents));
    auto written = read_page_contents(document, page_copy, index);
    if (!written) return std::unexpected(written.error());
    auto pruned = prune_properties(document, new_resources, written->bytes);
    if (!pruned) return std::unexpected(std::move(pruned.error()));
    std::ranges::move(*pruned, std::back_inserter(removed.properties));

    // Cloned from the stored object, not from `page.dict`, which also holds inherited values such
    // as MediaBox that would otherwise be written into the page.
    cos::Object stored = cos::clone_object(*cos::get_object(document, page.number));
    cos::Dictionary* dict = dictionary_of(stored);
    if (dict == nullptr) return std::unexpected(cos::PdfError::not_dictionary(page_id));
    cos::dict_set(*dict, "Contents", cos::Object(std::move(new_contents)));
    // The page gets its edited resources directly, which leaves a resource object shared with
    // other pages unchanged.
    cos::dict_set(*dict, "Resources", cos::Object(std::move(new_resources)));
    cos::set_object(document, page.number, page.generation, std::move(stored));
    return std::optional<PageContents>(std::move(*written));
}

// Removing such an image whole would take away more than the marks cover.
RedactError uneditable_image(std::string_view image, std::uint64_t index) {
    return RedactError::Message{fmt::format(
        "{} on page {} lies partly under a redaction mark, but its data can't be edited, and "
        "applying would remove the whole image; cover the whole image with the mark to remove "
        "it, or move the mark off it (nothing was redacted)",
        image, index + 1)};
}

RedactResult<void> rewrite_redacted_page(cos::Document& document, const cos::PageEntry& listed,
                                         std::uint64_t index, std::span<const cos::Rect> marks,
                                         RedactionReport& report, RemovedResources& removed) {
    // A page written inside its parent has no object to store it under.
    if (listed.number == 0) return std::unexpected(RedactError::UnreadablePage{index + 1});
    const cos::PageEntry page = current_page_entry(document, listed);
    const ObjectId page_id{page.number, page.generation};
    auto contents = read_page_contents(document, page.dict, index);
    if (!contents) return std::unexpected(contents.error());
    const cos::Dictionary resources = page_resources(document, page.dict);

    RedactionContext context =
        new_redaction_context(std::vector<cos::Rect>(marks.begin(), marks.end()), false, report);
    RedactedContent result =
        redact_content_stream(document, context, contents->bytes, resources, cos::Matrix{});
    if (result.error) return std::unexpected(std::move(*result.error));
    if (result.unreadable_content) return std::unexpected(RedactError::UnreadablePage{index + 1});
    if (result.vertical_text) return std::unexpected(RedactError::VerticalWriting{index + 1});
    if (!result.uneditable_images.empty())
        return std::unexpected(uneditable_image(result.uneditable_images.front(), index));
    for (const FormRemovedWhole& form : result.forms_removed_whole) {
        report.removed_whole.push_back(
            fmt::format("{} on page {}, removed whole: {}", form.form, index + 1, form.reason));
    }
    std::ranges::copy(result.removed_xobjects, std::back_inserter(removed.xobjects));
    std::ranges::copy(result.removed_properties, std::back_inserter(removed.properties));

    auto written = store_page_changes(document, page, index, *contents, resources, result, removed);
    if (!written) return std::unexpected(written.error());
    // Empty when the page was not rewritten: its own content, and so its tags, are as before.
    if (*written) {
        // Both sides are read with the resources from before the change, since the pruned ones may
        // lack names the old content uses.
        auto changes = compare_page(document, resources, contents->bytes, (*written)->bytes);
        if (!changes) return std::unexpected(changes.error());
        // `std::nullopt` stands for the page's own content; the loop below passes a form's stream
        // instead.
        auto cleaned = clean_structure_tree(document, page_id, std::nullopt, *changes);
        if (auto added = add_cleaned(std::move(cleaned), report); !added) return added;
    }

    // Runs even when the page itself was not stored, because a form can change while the page's
    // own streams stay the same.
    for (const RewrittenForm& form : result.rewritten_forms) {
        // Without a comparison the tags for the form's content can't be matched up, so the page is
        // refused rather than left with stale ones.
        if (!form.changes) return std::unexpected(RedactError::TagsNotCleanable{});
        auto cleaned = clean_structure_tree(document, page_id, form.stream, *form.changes);
        if (auto added = add_cleaned(std::move(cleaned), report); !added) return added;
    }
    return {};
}

}  // namespace ts::redact
