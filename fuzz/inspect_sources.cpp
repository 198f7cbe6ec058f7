// Opens arbitrary bytes through both inspection sources and reads what the
// inspector reads first: the context (page tree, named destinations), every
// page's fonts, every named destination, the widget page index, and the
// readers of the properties pass: page labels, bookmarks, layers, the font
// report, attachment entries and custom information entries.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "cos/open.hpp"
#include "inspect/attachments.hpp"
#include "inspect/bookmark_outline.hpp"
#include "inspect/destinations.hpp"
#include "inspect/font_report.hpp"
#include "inspect/inspect_context.hpp"
#include "inspect/layer_source.hpp"
#include "inspect/layers.hpp"
#include "inspect/name_trees.hpp"
#include "inspect/object_readers.hpp"
#include "inspect/page_labels.hpp"
#include "inspect/reader_source.hpp"

namespace {

using namespace ts::inspect;

// Makes the same reads whichever source it is given. Results are dropped because a failed read is
// a valid outcome for arbitrary bytes; what matters is that each call returns. The one context
// built here is handed to all the readers below.
void inspect(InspectSource& source) {
    InspectContext context = build_inspect_context(source);
    (void)source.is_encrypted();
    for (const ObjectId& page : context.page_ids) {
        // A page whose fonts can't be read is passed over, so one bad page doesn't keep the later
        // ones from being read.
        const SourceResult<FontMap> fonts = source.page_font_dictionaries(page);
        if (!fonts) continue;
        for (const auto& [name, font] : *fonts) (void)dict_text(context, font, "BaseFont");
    }
    for (const auto& [key, value] : context.named_destinations())
        (void)resolve_destination(context, value);
    (void)context.widget_page_index();

    StructureSummary summary;
    // The page list gets one entry for each page id, each starting with the label "1", before
    // read_page_labels receives the summary. With three page ids there are three entries.
    summary.pages.resize(context.page_ids.size(), SummaryPage{"1"});
    const SourceResult<ObjectView> catalog = source.catalog();
    // Without a catalog there is nothing to start the remaining readers from, so the pass ends
    // here; the fonts, destinations and widget index have been read by then.
    if (!catalog) return;
    read_page_labels(context, *catalog, summary);
    read_bookmark_outline(context, *catalog, summary);
    read_layers(context, *catalog, summary);
    std::vector<FontReportEntry> fonts;
    collect_font_report(context, fonts);
    // Follows Names, then EmbeddedFiles, to the root of the attachment name tree. Each value goes
    // through object_dictionary before its entries are looked up, and a step that gives nothing
    // leaves the attachment list empty.
    if (const auto names = dict_entry(context, *catalog, "Names")) {
        if (const auto names_dict = object_dictionary(context, *names)) {
            if (const auto files = dict_entry(context, *names_dict, "EmbeddedFiles")) {
                if (const auto tree = object_dictionary(context, *files)) {
                    const std::vector<NameTreePair> pairs = flatten_name_tree(context, *tree);
                    // The locator carries the position as well as the key, because a malformed
                    // tree can repeat a key: two pairs both named "a" at positions 0 and 1 still
                    // get different locators.
                    for (std::size_t i = 0; i < pairs.size(); ++i)
                        summary.attachments.push_back(
                            attachment_entry(context, pairs[i].key, pairs[i].value,
                                             {AttachmentLocator::Named{pairs[i].key, i}}));
                }
            }
        }
    }
    // Info hangs off the trailer and not the catalog, so the lookup starts from source.trailer().
    if (const auto info = dict_get(source.context(), source.trailer(), "Info"))
        if (const auto info_dict = object_dictionary(context, *info))
            summary.custom_info = custom_info_entries(context, *info_dict, 256);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ts::cos::SharedBytes bytes = ts::cos::share_bytes(ts::cos::Bytes(data, data + size));
    // The limit is 256 MiB (256 * 1,048,576). The document is moved into the LayerSource, which
    // leaves it unusable here afterwards; the second source therefore loads from the shared bytes
    // again.
    if (auto document =
            ts::cos::load_document(bytes, ts::cos::OpenCredentials::password(), 268'435'456)) {
        if (auto source = LayerSource::make(std::move(*document))) inspect(**source);
    }
    // Runs whether or not the first source opened, so bytes that one loader refuses still reach
    // the other.
    if (auto source = ReaderSource::load(bytes, std::nullopt)) inspect(**source);
    return 0;
}
