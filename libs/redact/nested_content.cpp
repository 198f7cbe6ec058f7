// Content drawn from inside a page's content (forms and tiling patterns):
// interpreted one level deeper with the same context, and copied with
// what that pass changed.
#include <algorithm>
#include <iterator>

#include "cos/stream.hpp"
#include "redact/content_interpreter.hpp"
#include "redact/interpreter.hpp"
#include "redact/resource_dictionaries.hpp"
#include "redact/resource_names.hpp"
#include "redact/resource_pruning.hpp"

namespace ts::redact {

namespace detail {

// Decodes a form or pattern and charges its size to an allowance in the context, shared by all
// nested content of the run. A stream that fails to decode is returned as an error before anything
// is charged.
cos::PdfResult<cos::Bytes> decode_nested(Interpreter& in, const cos::Stream& stream) {
    cos::PdfResult<cos::Bytes> bytes = cos::decode_stream(stream, cos::kFullDecodeLimit);
    if (!bytes) return bytes;
    if (bytes->size() > in.context.form_bytes_left) {
        // Using up the rest makes the refusal last: later content of even one byte is refused too,
        // instead of fitting into what was left.
        in.context.form_bytes_left = 0;
        return std::unexpected(cos::PdfError::decode("form content too large"));
    }
    in.context.form_bytes_left -= bytes->size();
    return bytes;
}

RedactedContent interpret_nested(Interpreter& in, const cos::Bytes& content,
                                 const cos::Dictionary& resources, const cos::Matrix& start) {
    std::unordered_map<std::string, SharedFont> fonts;
    // The nested content has its own resources, where a font name may stand for another font. It
    // therefore starts with an empty cache, and the outer one is put back afterwards.
    std::swap(fonts, in.context.font_cache);
    // Raised for the length of the call and lowered again after it, so content drawn side by side
    // runs at the same depth.
    in.context.form_depth += 1;
    RedactedContent nested =
        redact_content_stream(in.document, in.context, std::span(&content, 1), resources, start);
    in.context.form_depth -= 1;
    std::swap(fonts, in.context.font_cache);
    return nested;
}

// Adds up what the nested pass found: counts are summed, flags combined and lists appended. Added
// XObjects, removed names and redacted patterns are left out, as they concern the nested resources
// and are used by redacted_copy. The lists that function reads are not moved from, so a copy can
// still be made after merging.
void merge_nested(RedactedContent& into, RedactedContent& nested) {
    into.found_count += nested.found_count;
    into.vertical_text = into.vertical_text || nested.vertical_text;
    into.unreadable_content = into.unreadable_content || nested.unreadable_content;
    std::ranges::move(nested.removed_xobjects, std::back_inserter(into.removed_xobjects));
    std::ranges::move(nested.removed_properties, std::back_inserter(into.removed_properties));
    std::ranges::move(nested.rewritten_forms, std::back_inserter(into.rewritten_forms));
    std::ranges::move(nested.uneditable_images, std::back_inserter(into.uneditable_images));
    std::ranges::move(nested.forms_removed_whole, std::back_inserter(into.forms_removed_whole));
    // A form without resources of its own paints with those it is drawn with.
    std::ranges::copy(nested.unpainted_patterns, std::back_inserter(into.unpainted_patterns));
    // An error from the nested pass replaces an earlier one; without one, the earlier error stays.
    if (nested.error) into.error = std::move(nested.error);
}

// Builds the replacement stream: resources are adjusted first, then pruned against the new
// content, and attached only if they differ. If pruning fails, the error goes into the
// interpreter's result and no copy is returned.
std::optional<cos::Stream> redacted_copy(Interpreter& in, const cos::Stream& original,
                                         const cos::Dictionary& resources,
                                         const RedactedContent& nested) {
    cos::Dictionary dict = original.dict;
    // Length describes the old encoded data. The loop also removes repeated entries.
    while (cos::dict_remove(dict, "Length")) {
    }
    cos::Dictionary new_resources = resources;
    // Needs at least one stream in the nested result. An empty value means that the content itself
    // did not change.
    const std::optional<cos::Bytes>& new_content = nested.new_streams.front();
    if (!nested.added_xobjects.empty() || !nested.removed_xobject_names.empty()) {
        cos::Dictionary xobjects = resolve_subdictionary(in.document, new_resources, "XObject");
        if (new_content) {
            drop_unused_xobject_names(xobjects, nested.removed_xobject_names,
                                      std::span(&*new_content, 1));
        }
        for (const auto& [name, reference] : nested.added_xobjects) {
            cos::dict_set(xobjects, name, cos::Object(reference));
        }
        cos::dict_set(new_resources, "XObject", cos::Object(std::move(xobjects)));
    }
    // Done even without new content, since a pattern can be redacted while the operations that
    // paint with it stay the same.
    point_redacted_patterns(in.document, new_resources, nested.redacted_patterns);
    if (new_content) {
        drop_unused_patterns(in.document, new_resources, nested.unpainted_patterns,
                             std::span(&*new_content, 1));
        auto removed = prune_properties(in.document, new_resources, std::span(&*new_content, 1));
        // XObjects are pruned only if the properties went through; otherwise the first error is
        // carried on. Success here thus implies that the list of removed properties is present,
        // which the move below relies on.
        auto pruned = removed ? prune_xobjects(in.document, new_resources, *new_content)
                              : cos::PdfResult<void>(std::unexpected(removed.error()));
        if (!pruned) {
            in.result.error = pruned.error();
            return std::nullopt;
        }
        std::ranges::move(*removed, std::back_inserter(in.result.removed_properties));
    }
    // Sizes are compared first because the entry comparison takes a single count. Unchanged
    // resources are not written, so the copy keeps the original entry, or goes on without one.
    if (new_resources.size() != resources.size() ||
        !dict_entries_equal(new_resources.entries, resources.entries, resources.size())) {
        cos::dict_set(dict, "Resources", cos::Object(std::move(new_resources)));
    }
    if (new_content) return cos::new_flate_stream(std::move(dict), *new_content);
    // With the content unchanged, the encoded data is kept as it is and only the dictionary is
    // replaced.
    cos::Stream copy = original;
    copy.dict = std::move(dict);
    return copy;
}

}  // namespace detail
}  // namespace ts::redact
