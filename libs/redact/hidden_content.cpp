/*
 * Runs the redaction interpreter over each page without any marks, with only the hidden text
 * region and the hidden layers as targets, and adds up what it finds. When applying, a changed
 * page gets its own resources and is stored before the next page is read. Names of removed
 * XObjects and properties gather across the pages, and the shared resources are rewritten once
 * after the last one.
 */
#include "redact/hidden_content.hpp"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "cos/page_tree.hpp"
#include "redact/catalog_readers.hpp"
#include "redact/content_interpreter.hpp"
#include "redact/page_contents.hpp"
#include "redact/page_rewrite.hpp"
#include "redact/shared_resources.hpp"

namespace ts::redact {
namespace {

RedactResult<void> store_page(cos::Document& document, const cos::PageEntry& listed,
                              std::size_t index, const PageContents& contents,
                              const cos::Dictionary& resources, RedactedContent& result,
                              RemovedResources& removed) {
    std::ranges::copy(result.removed_xobjects, std::back_inserter(removed.xobjects));
    std::ranges::copy(result.removed_properties, std::back_inserter(removed.properties));
    // The removed names are recorded before this early return, so they reach the final resource
    // pass even if the page itself needs no storing.
    if (!changes_page(result)) return {};
    // A page written inside its parent has no object to store it under.
    if (listed.number == 0) return std::unexpected(RedactError::UnreadablePage{index + 1});
    const std::size_t pages[] = {index};
    if (auto localized = localize_page_resources(document, pages); !localized) {
        return std::unexpected(std::move(localized.error()));
    }
    // Read again after localizing, so that the changes are stored on the page as it now stands and
    // not on the entry listed at the start.
    const cos::PageEntry page = current_page_entry(document, listed);
    auto stored = store_page_changes(document, page, index, contents, resources, result, removed);
    if (!stored) return std::unexpected(stored.error());
    return {};
}

}  // namespace

// When applying, an error can come after earlier pages have been stored; nothing here undoes them.
RedactResult<HiddenContent> remove_hidden_page_content(cos::Document& document, bool hidden_text,
                                                       bool hidden_layers, bool apply) {
    HiddenContent found;
    if (!hidden_text && !hidden_layers) return found;
    const std::vector<ObjectId> hidden =
        hidden_layers ? default_hidden_groups(document) : std::vector<ObjectId>{};
    // One page list serves the run: it adds no pages, and each page is read
    // back from its stored object (see current_page_entry).
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    RemovedResources removed;
    for (std::size_t index = 0; index < pages.size(); ++index) {
        const cos::PageEntry page = current_page_entry(document, pages[index]);
        auto contents = read_page_contents(document, page.dict, index);
        if (!contents) {
            if (apply) return std::unexpected(contents.error());
            continue;
        }
        const cos::Dictionary resources = page_resources(document, page.dict);
        RedactionReport report;
        // A fresh context and report for each page keep the counters per page, so adding them to
        // the total counts nothing twice.
        RedactionContext context = new_redaction_context({}, !apply, report);
        if (hidden_text) {
            const cos::Rect box = cos::page_crop_box(page.dict, document);
            // The corners of a page box may come in any order; sorting them gives a region whose
            // x0 and y0 are the lower ends.
            context.hidden_text_region =
                cos::Rect{std::min(box.x0, box.x1), std::min(box.y0, box.y1),
                          std::max(box.x0, box.x1), std::max(box.y0, box.y1)};
        }
        context.hidden_groups.insert(hidden.begin(), hidden.end());
        context.remove_hidden_layers = hidden_layers;
        RedactedContent result =
            redact_content_stream(document, context, contents->bytes, resources, cos::Matrix{});
        // Content that was not fully looked at would make the total too low, so this ends the call
        // even when only counting.
        if (result.error) return std::unexpected(std::move(*result.error));
        // Glyphs are counted in the report when applying and in `found_count` when only counting,
        // so one sum serves both modes.
        found.total += context.hidden_count + report.glyphs_removed + result.found_count;
        found.needed_hidden_groups.insert(context.needed_hidden_groups.begin(),
                                          context.needed_hidden_groups.end());
        if (!apply) continue;
        if (auto stored =
                store_page(document, pages[index], index, *contents, resources, result, removed);
            !stored) {
            return std::unexpected(stored.error());
        }
    }
    // Has to wait for the loop to end, since any page may add names. When only counting, both
    // lists are still empty here.
    if (auto done = rewrite_page_resources(document, removed.xobjects, removed.properties); !done) {
        return std::unexpected(done.error());
    }
    return found;
}

}  // namespace ts::redact
