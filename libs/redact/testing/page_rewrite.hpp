#pragma once
// The page steps of applying redactions, for tests and fuzz targets until
// the edit itself drives them: the page's content rewritten under the marks,
// its new streams stored, and resources of its own written with the
// XObjects the rewrite added and without the names it no longer draws.
#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include "cos/page_tree.hpp"
#include "cos/stream.hpp"
#include "redact/content_interpreter.hpp"
#include "redact/page_contents.hpp"
#include "redact/resource_dictionaries.hpp"
#include "redact/resource_pruning.hpp"

namespace ts::redact::testing {

// What the run-wide clean-up needs from every page.
struct RemovedResources {
    std::vector<ObjectId> xobjects;
    std::vector<cos::Object> properties;
};

// The interpreter's result, or nothing when the page could not be read or
// written (the edit would refuse then). Call localize_page_resources first.
inline std::optional<RedactedContent> rewrite_page(cos::Document& document, std::size_t index,
                                                   std::vector<cos::Rect> marks,
                                                   RedactionReport& report,
                                                   RemovedResources& removed) {
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    if (index >= pages.size() || pages[index].number == 0) return std::nullopt;
    const cos::PageEntry& page = pages[index];
    auto contents = read_page_contents(document, page.dict, index);
    if (!contents) return std::nullopt;
    const cos::Object* entry = dict_get(page.dict, "Resources");
    const cos::Dictionary resources =
        entry ? resolved_dictionary(document, *entry).value_or(cos::Dictionary{})
              : cos::Dictionary{};
    RedactionContext context = new_redaction_context(std::move(marks), false, report);
    RedactedContent result =
        redact_content_stream(document, context, contents->bytes, resources, cos::Matrix{});
    if (result.error) return std::nullopt;
    std::ranges::copy(result.removed_xobjects, std::back_inserter(removed.xobjects));
    std::ranges::copy(result.removed_properties, std::back_inserter(removed.properties));

    cos::Array new_contents;
    std::vector<cos::Bytes> new_bytes;
    for (std::size_t i = 0; i < contents->bytes.size(); ++i) {
        const cos::Bytes& bytes =
            result.new_streams[i] ? *result.new_streams[i] : contents->bytes[i];
        const cos::Object stream(cos::new_flate_stream({}, bytes));
        new_contents.push_back(cos::Reference{cos::add_object(document, stream), 0});
        new_bytes.push_back(bytes);
    }
    cos::Dictionary new_resources = resources;
    cos::Dictionary xobjects = resolve_subdictionary(document, new_resources, "XObject");
    drop_unused_xobject_names(xobjects, result.removed_xobject_names, new_bytes);
    for (const auto& [name, reference] : result.added_xobjects) {
        cos::dict_set(xobjects, name, cos::Object(reference));
    }
    cos::dict_set(new_resources, "XObject", cos::Object(std::move(xobjects)));
    auto pruned = prune_properties(document, new_resources, new_bytes);
    if (!pruned) return std::nullopt;
    std::ranges::move(*pruned, std::back_inserter(removed.properties));
    cos::Object stored = cos::clone_object(*cos::get_object(document, page.number));
    cos::Dictionary* dict = stored.as_stream() ? &stored.as_stream()->dict : stored.as_dict();
    if (dict == nullptr) return std::nullopt;
    cos::dict_set(*dict, "Contents", cos::Object(std::move(new_contents)));
    cos::dict_set(*dict, "Resources", cos::Object(std::move(new_resources)));
    cos::set_object(document, page.number, page.generation, std::move(stored));
    return result;
}

}  // namespace ts::redact::testing
