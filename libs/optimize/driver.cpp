/*
 * Takes the page list once, then merges image fragments, measures and optimizes images and runs
 * the clean-up passes on the same document, so that later steps see the changes of earlier ones.
 * Passes return a result or an error. Results go into one report passed down by reference, and the
 * first error is handed up at once, so the caller gets a report only when the whole run succeeds.
 */
#include "optimize/driver.hpp"

#include "annot/comment_model.hpp"
#include "optimize/destinations.hpp"
#include "optimize/discard.hpp"
#include "optimize/fragments.hpp"
#include "optimize/image_pass.hpp"
#include "optimize/resolution.hpp"
#include "optimize/unused_xobjects.hpp"

namespace ts::optimize {
namespace {

// Gives the destination passes, which fail with a PDF error, the same result type as the other
// passes. The parameter is taken by value so that its content can be moved out.
template <class T>
OptimizeResult<T> from_pdf(cos::PdfResult<T> result) {
    if (!result) return std::unexpected(OptimizeError(result.error()));
    return std::move(*result);
}

// Adds up the pages' results, so pages that merged 3 and 2 fragments report 5; the first failing
// page ends the loop.
OptimizeResult<void> merge_fragments(cos::Document& document, std::span<const cos::Reference> pages,
                                     const OptimizeProgressFn& progress, OptimizeReport& report) {
    for (const cos::Reference& page : pages) {
        auto merged = merge_page_fragments(document, page, report.fragment_groups_merged, progress);
        if (!merged) return std::unexpected(merged.error());
        report.fragments_merged += *merged;
    }
    return {};
}

// The discard passes of the catalog, when the trailer names it by reference.
OptimizeResult<void> clean_catalog(cos::Document& document, const OptimizeSettings& settings,
                                   std::span<const cos::Reference> pages, OptimizeReport& report) {
    const auto catalog = cos::dict_get_ref(document.trailer, "Root");
    // A direct catalog has no object number to store a changed copy under, so this counts as
    // success and leaves the report's tag and print fields as they were.
    if (!catalog) return {};
    if (settings.discard_document_tags) {
        auto tags = remove_document_tags(document, *catalog, pages);
        if (!tags) return std::unexpected(tags.error());
        report.tags_discarded = *tags;
    }
    if (settings.discard_print_settings) {
        auto removed = remove_print_settings(document, *catalog);
        if (!removed) return std::unexpected(removed.error());
        report.print_settings_discarded = *removed;
    }
    return {};
}

OptimizeResult<void> clean_up(cos::Document& document, const OptimizeSettings& settings,
                              std::span<const cos::Reference> pages,
                              const OptimizeProgressFn& progress, OptimizeReport& report) {
    // Has no setting of its own, so it runs even when the passes below are switched off.
    auto xobjects = remove_unused_xobjects(document, pages, progress);
    if (!xobjects) return std::unexpected(xobjects.error());
    report.xobjects_removed = *xobjects;
    if (settings.discard_thumbnails) {
        auto removed = remove_page_thumbnails(document, pages);
        if (!removed) return std::unexpected(removed.error());
        report.thumbnails_discarded = *removed;
    }
    if (settings.discard_alternate_images) {
        auto removed = remove_image_alternates(document);
        if (!removed) return std::unexpected(removed.error());
        report.alternate_images_discarded = *removed;
    }
    if (auto catalog = clean_catalog(document, settings, pages, report); !catalog) return catalog;
    if (settings.remove_invalid_links) {
        auto links = from_pdf(remove_invalid_links_and_bookmarks(document, pages));
        if (!links) return std::unexpected(links.error());
        report.links_removed = links->links_removed;
        report.bookmarks_cleared = links->bookmarks_cleared;
    }
    // Follows the link step so that it works on a document from which the invalid links have
    // already gone.
    if (settings.remove_unreferenced_destinations) {
        auto removed = from_pdf(remove_unreferenced_named_destinations(document));
        if (!removed) return std::unexpected(removed.error());
        report.destinations_removed = *removed;
    }
    // Comes last so that it also sees the streams as the earlier passes left them.
    if (settings.encode_with_flate) {
        auto encoded = flate_encode_streams(document);
        if (!encoded) return std::unexpected(encoded.error());
        report.streams_flate_encoded = *encoded;
    }
    return {};
}

}  // namespace

OptimizeResult<OptimizeReport> run_optimizer(cos::Document& document,
                                             const OptimizeSettings& settings,
                                             const OptimizeProgressFn& progress) {
    const auto pages = annot::page_object_ids(document);
    // No value means no page tree. An empty list is a different case: the run goes on and only the
    // merge is skipped.
    if (!pages) return std::unexpected(OptimizeError::NoPageTree{});
    OptimizeReport report;
    if (settings.merge_image_fragments && !pages->empty()) {
        if (auto merged = merge_fragments(document, *pages, progress, report); !merged) {
            return std::unexpected(merged.error());
        }
    }
    // Must follow the merge, which changes the images and pages being measured; a map made earlier
    // would describe them as they were before.
    const ResolutionMap resolutions = measure_image_resolutions(document, *pages);
    if (auto images = optimize_images(document, settings, resolutions, progress, report); !images) {
        return std::unexpected(images.error());
    }
    // The image step is finished by now, so cancelling here leaves its changes in the document.
    if (!progress(CleaningUpProgress{})) return std::unexpected(OptimizeError::Cancelled{});
    if (auto cleaned = clean_up(document, settings, *pages, progress, report); !cleaned) {
        return std::unexpected(cleaned.error());
    }
    return report;
}

}  // namespace ts::optimize
