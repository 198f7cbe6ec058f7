/*
 * Reads content one operation at a time, counting painting that no tagged or artifact content
 * covers and noting fonts, text and images. scan_stream handles a single stream and passes each
 * drawn form to enter_form, which calls scan_stream again one level deeper. Every stream collects
 * into its own StreamScan, and a form's result is then merged into the stream that drew it. The
 * context, shared by the whole recursion, holds the forms now being scanned and the outcomes that
 * can be reused. scan_untagged_content starts the recursion and adds the totals to the page's
 * results.
 */
#include "a11y/checker_content_scan.hpp"

#include <unordered_set>
#include <vector>

#include "content/content_scan.hpp"
#include "cos/stream.hpp"

namespace ts::a11y {
namespace {

// Path painting and shading operators. The operator n is absent because it ends a path without
// painting, so a path used just for clipping adds nothing.
bool scan_counts_painting(std::string_view op) {
    static constexpr std::string_view kPainting[] = {"S", "s",  "f", "F",  "f*",
                                                     "B", "B*", "b", "b*", "sh"};
    for (std::string_view painting : kPainting) {
        if (op == painting) return true;
    }
    return false;
}

bool scan_counts_text(std::string_view op) {
    return op == "Tj" || op == "TJ" || op == "'" || op == "\"";
}

// Looks up the resource named by the first operand, as Do and Tf need. No operands, a first
// operand that is not a name and an unknown name all give null. The result points into dict, which
// must outlive it.
const cos::Object* resource_named(const cos::Dictionary& dict,
                                  std::span<const cos::Object> operands) {
    if (operands.empty()) return nullptr;
    const cos::Name* name = operands.front().as_name();
    return name != nullptr ? cos::dict_get(dict, name->bytes) : nullptr;
}

// Whether a BDC's property list (inline, or named in /Properties) holds MCID.
bool bdc_marks_tagged(const cos::Document& document, const cos::Dictionary& properties,
                      std::span<const cos::Object> operands) {
    // The first operand is the tag and the second the property list, so with fewer than two there
    // is no list to look in.
    if (operands.size() < 2) return false;
    const cos::Object& list = operands[1];
    // The presence of the key decides; its value is not looked at, so <</MCID (any)>> counts as
    // tagged.
    if (const cos::Dictionary* dict = list.as_dict()) return cos::dict_contains(*dict, "MCID");
    const cos::Name* name = list.as_name();
    if (name == nullptr) return false;
    const cos::Object* value = cos::dict_get(properties, name->bytes);
    if (value == nullptr) return false;
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    const cos::Dictionary* dict = dictionary_of(*resolved);
    return dict != nullptr && cos::dict_contains(*dict, "MCID");
}

struct StreamScan {
    FormScanOutcome outcome;
    // Set when a form was skipped because it was already being scanned. The outcome then depends
    // on the path that led here, so it must not be remembered.
    bool met_form_on_path = false;
    // Remembered forms whose fonts and flags this stream already took: a
    // form drawn again only adds its count.
    std::unordered_set<FormScanKey, FormScanKeyHash> merged;
};

// Counts add up for every drawing, while fonts and flags are unions that a repeated merge would
// leave unchanged.
void merge_outcome(StreamScan& scan, const FormScanOutcome& outcome) {
    scan.outcome.untagged += outcome.untagged;
    scan.outcome.fonts.insert(outcome.fonts.begin(), outcome.fonts.end());
    scan.outcome.shows_text |= outcome.shows_text;
    scan.outcome.shows_images |= outcome.shows_images;
}

void scan_stream(ContentScanContext& context, std::span<const std::uint8_t> bytes,
                 const std::shared_ptr<const cos::Dictionary>& resources, bool covered,
                 std::uint64_t depth, StreamScan& scan);

// Returns the form's own resources, or null if it has no usable /Resources. The same pointer has
// to come back on each call within a context, because FormScanKey compares inherited resources by
// address; a fresh copy per call would defeat the memo for nested forms.
std::shared_ptr<const cos::Dictionary> form_own_resources(ContentScanContext& context,
                                                          cos::Reference ref,
                                                          const cos::Dictionary& form) {
    if (auto known = context.form_resources.find(ref); known != context.form_resources.end()) {
        return known->second;
    }
    std::shared_ptr<const cos::Dictionary> own;
    if (const cos::Object* value = cos::dict_get(form, "Resources")) {
        const cos::SharedObject resolved = cos::resolve_object(context.document, *value);
        if (const cos::Dictionary* dict = dictionary_of(*resolved)) {
            own = std::make_shared<const cos::Dictionary>(*dict);
        }
    }
    // A null result is stored too, so a form without resources is looked up once.
    context.form_resources.emplace(ref, own);
    return own;
}

void enter_form(ContentScanContext& context, cos::Reference ref, const cos::Stream& form,
                const std::shared_ptr<const cos::Dictionary>& drawing_resources, bool covered,
                std::uint64_t depth, StreamScan& scan) {
    // The depth is that of the drawing content. A form drawn at depth 11 is still scanned, as
    // depth 12, and whatever it draws stops here.
    if (depth > MAX_FORM_DEPTH) return;
    if (context.forms_on_path.contains(ref)) {
        scan.met_form_on_path = true;
        return;
    }
    std::shared_ptr<const cos::Dictionary> resources = form_own_resources(context, ref, form.dict);
    // A form with its own resources scans alike wherever it is drawn, so its key leaves the
    // pointer null; otherwise the names it uses depend on the drawing content's dictionary. Depth
    // belongs in the key because the limit cuts off nested forms sooner the deeper the form is
    // drawn.
    const FormScanKey key{ref, covered, depth, resources ? nullptr : drawing_resources.get()};
    if (!resources) resources = drawing_resources;
    if (auto memo = context.form_memo.find(key); memo != context.form_memo.end()) {
        // The first reuse in this stream merges everything; later ones add just the count and skip
        // the font set, which is already merged.
        if (scan.merged.insert(key).second) {
            merge_outcome(scan, memo->second);
        } else {
            scan.outcome.untagged += memo->second.untagged;
        }
        return;
    }
    // The form must be on the path before its content is scanned, or one that draws itself would
    // recurse down to the depth limit. It comes off afterwards so that a later drawing beside it
    // is scanned or reused.
    context.forms_on_path.insert(ref);
    auto decoded = cos::decode_stream(form, cos::kFullDecodeLimit);
    // A stream that cannot be decoded is scanned as empty content and adds nothing.
    const cos::Bytes content = decoded ? std::move(*decoded) : cos::Bytes{};
    StreamScan inner;
    scan_stream(context, content, resources, covered, depth + 1, inner);
    context.forms_on_path.erase(ref);
    merge_outcome(scan, inner.outcome);
    // The flag climbs to the drawing stream, so a form enclosing this one is not remembered
    // either. The outcome is moved from in the other branch, which is why the merge comes first.
    if (inner.met_form_on_path) {
        scan.met_form_on_path = true;
    } else {
        scan.merged.insert(key);
        context.form_memo.emplace(key, std::move(inner.outcome));
    }
}

void scan_stream(ContentScanContext& context, std::span<const std::uint8_t> bytes,
                 const std::shared_ptr<const cos::Dictionary>& resources, bool covered,
                 std::uint64_t depth, StreamScan& scan) {
    const cos::Document& document = context.document;
    const cos::Dictionary fonts = dict_get_dictionary(document, *resources, "Font");
    const cos::Dictionary xobjects = dict_get_dictionary(document, *resources, "XObject");
    const cos::Dictionary properties = dict_get_dictionary(document, *resources, "Properties");
    // One entry per open marked content sequence. Each already includes the state around it, so
    // the last entry alone tells whether content is covered.
    std::vector<bool> marked;
    FormScanOutcome& outcome = scan.outcome;
    content::scan_content(bytes, {}, [&](const content::OperationView& operation) {
        const bool v = covered || (!marked.empty() && marked.back());
        const std::string_view op = operation.op;
        const auto count = [&] {
            if (!v) ++outcome.untagged;
        };
        if (scan_counts_painting(op)) {
            count();
        } else if (scan_counts_text(op)) {
            // The flag is set for covered text as well; just the count depends on coverage.
            outcome.shows_text = true;
            count();
        } else if (op == "BI") {
            outcome.shows_images = true;
            count();
        } else if (op == "Do") {
            const cos::Object* value = resource_named(xobjects, operation.operands);
            const cos::Reference* ref = value != nullptr ? value->as_ref() : nullptr;
            // An XObject that is missing or not given by reference is passed over. The callback
            // returns true on every path, so one bad operation is treated like any other.
            if (ref == nullptr) return true;
            const cos::SharedObject object = cos::get_object(document, ref->number);
            const cos::Stream* stream = object->as_stream();
            if (stream == nullptr) return true;
            const cos::Object* subtype = cos::dict_get(stream->dict, "Subtype");
            if (subtype == nullptr) return true;
            if (subtype->is_name("Image")) {
                outcome.shows_images = true;
                count();
            } else if (subtype->is_name("Form")) {
                // Passing v on means that a form drawn inside artifact or tagged content is
                // covered throughout.
                enter_form(context, *ref, *stream, resources, v, depth, scan);
            }
        } else if (op == "Tf") {
            const cos::Object* value = resource_named(fonts, operation.operands);
            // A font written directly in the resources has no reference to record and is left out.
            if (value != nullptr && value->as_ref() != nullptr)
                outcome.fonts.insert(*value->as_ref());
        } else if (op == "BDC") {
            const bool artifact =
                !operation.operands.empty() && operation.operands.front().is_name("Artifact");
            // Inside /Artifact BMC, a nested /Span BDC without MCID still pushes true through v.
            marked.push_back(v || artifact ||
                             bdc_marks_tagged(document, properties, operation.operands));
        } else if (op == "BMC") {
            marked.push_back(v || (!operation.operands.empty() &&
                                   operation.operands.front().is_name("Artifact")));
        } else if (op == "EMC") {
            // An EMC with nothing open is ignored, since pop_back on an empty vector is undefined.
            if (!marked.empty()) marked.pop_back();
        }
        return true;
    });
}

}  // namespace

std::size_t FormScanKeyHash::operator()(const FormScanKey& key) const noexcept {
    std::size_t hash = ReferenceHash{}(key.form);
    // Doubling the depth leaves the low bit for the covered flag: depth 3 gives 6 uncovered and 7
    // covered.
    hash = hash * 31 + std::hash<std::uint64_t>{}(key.depth * 2 + (key.covered ? 1 : 0));
    return hash * 31 + std::hash<const void*>{}(key.inherited_resources);
}

void scan_untagged_content(ContentScanContext& context, std::span<const std::uint8_t> bytes,
                           const std::shared_ptr<const cos::Dictionary>& resources, bool covered,
                           std::uint64_t depth) {
    StreamScan scan;
    scan_stream(context, bytes, resources, covered, depth, scan);
    ContentScanResults& results = context.results;
    // Indexing the map would create an entry, so a page with nothing untagged must not reach it.
    if (scan.outcome.untagged > 0) {
        std::uint64_t& total = results.untagged_by_page[context.page_index];
        total += scan.outcome.untagged;
    }
    if (!scan.outcome.fonts.empty()) {
        results.fonts_by_page[context.page_index].insert(scan.outcome.fonts.begin(),
                                                         scan.outcome.fonts.end());
    }
    results.shows_text |= scan.outcome.shows_text;
    results.shows_images |= scan.outcome.shows_images;
}

cos::Dictionary dict_get_dictionary(const cos::Document& document, const cos::Dictionary& dict,
                                    std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    if (value == nullptr) return {};
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    // A copy is returned because found points into resolved, which ends with this function.
    if (const cos::Dictionary* found = dictionary_of(*resolved)) return *found;
    return {};
}

}  // namespace ts::a11y
