/*
 * Finds the lowest resolution at which each image is drawn by interpreting the few content
 * operators that affect placement. Page content is parsed into operations and walked with a stack
 * of matrices; an image reached by Do updates the result map, and a form starts a nested walk with
 * its own matrix. One measurer is shared by all pages, so minima, parsed forms and the repeat
 * budget carry over from page to page. If a limit stops any walk, the measured values are replaced
 * by infinity at the end.
 */
#include "optimize/resolution.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/content_parser.hpp"
#include "content/operands.hpp"
#include "cos/stream.hpp"
#include "optimize/object_lookup.hpp"
#include "optimize/page_content.hpp"

namespace ts::optimize {
namespace {

using Operations = std::vector<content::Operation>;

// Serves both as the starting value for a minimum and as the mark for results that cannot be
// relied on.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kMinScale = 0.000001;

std::shared_ptr<const Operations> parse_operations(std::span<const std::uint8_t> bytes) {
    return std::make_shared<const Operations>(
        std::move(content::parse_content(bytes, {}).operations));
}

// A missing or non-dictionary entry gives an empty table, so later name lookups simply find
// nothing.
cos::Dictionary xobject_table(const cos::Document& document, const cos::Dictionary& resources) {
    const cos::Object* entry = cos::dict_get(resources, "XObject");
    if (entry == nullptr) return {};
    return cos::resolve_dict(document, *entry).value_or(cos::Dictionary{});
}

void measure_image(ResolutionMeasurer& measurer, cos::Reference image, const cos::Dictionary& dict,
                   const cos::Matrix& m) {
    const std::int64_t w = cos::dict_get_int(dict, "Width").value_or(0);
    const std::int64_t h = cos::dict_get_int(dict, "Height").value_or(0);
    // An image fills the unit square, so the lengths of (a, b) and (c, d) are its drawn width and
    // height, whatever the rotation. 300 × 150 pixels on 72 × 72 units give 300 and 150, and the
    // smaller, 150, counts.
    const double sx = std::hypot(m.a, m.b);
    const double sy = std::hypot(m.c, m.d);
    // The negated comparisons also reject NaN, which `sx <= kMinScale` would let through.
    if (w <= 0 || h <= 0 || !(sx > kMinScale) || !(sy > kMinScale)) return;
    const double resolution =
        std::min(72.0 * static_cast<double>(w) / sx, 72.0 * static_cast<double>(h) / sy);
    auto [at, added] = measurer.resolutions.try_emplace(image, kInfinity);
    at->second = std::min(at->second, resolution);
}

void walk_operations(ResolutionMeasurer& measurer, const Operations& operations,
                     const cos::Dictionary& resources, const cos::Matrix& start) {
    const IndexedDictionary xobjects(xobject_table(measurer.document, resources));
    std::vector<cos::Matrix> stack{start};
    for (const content::Operation& op : operations) {
        if (op.op == "q") {
            stack.push_back(stack.back());
        } else if (op.op == "Q") {
            // The bottom matrix is kept when Q outnumbers q, so stack.back() stays valid.
            if (stack.size() > 1) stack.pop_back();
        } else if (op.op == "cm") {
            if (auto m = content::operands_matrix(op.operands)) {
                // The new matrix goes on the left, so it applies before those already in force.
                // Malformed operands leave the matrix as it was.
                stack.back() = content::multiply_matrix(*m, stack.back());
            }
        } else if (op.op == "Do") {
            if (op.operands.empty() || op.operands.front().as_name() == nullptr) continue;
            const cos::Object* value = xobjects.find(op.operands.front().as_name()->bytes);
            const cos::Reference* ref = value != nullptr ? value->as_ref() : nullptr;
            // Results and form bookkeeping are keyed by reference, so a directly stored object is
            // skipped.
            if (ref == nullptr) continue;
            const cos::SharedObject target = cos::get_object(measurer.document, ref->number);
            const cos::Stream* stream = target->as_stream();
            if (stream == nullptr) continue;
            const auto subtype = cos::dict_get_name(stream->dict, "Subtype");
            if (subtype == "Form") {
                measure_form(measurer, *ref, *stream, resources, stack.back());
            } else if (subtype == "Image") {
                measure_image(measurer, *ref, stream->dict, stack.back());
            }
        }
    }
}

// A missing, non-array or malformed Matrix counts as the default matrix, which changes nothing.
cos::Matrix form_matrix(const cos::Document& document, const cos::Dictionary& dict) {
    const cos::Object* entry = cos::dict_get(dict, "Matrix");
    if (entry == nullptr) return {};
    const cos::SharedObject value = cos::resolve_object(document, *entry);
    const cos::Array* array = value->as_array();
    if (array == nullptr) return {};
    return content::operands_matrix(*array).value_or(cos::Matrix{});
}

}  // namespace

void measure_content(ResolutionMeasurer& measurer, std::span<const std::uint8_t> bytes,
                     const cos::Dictionary& resources, const cos::Matrix& start) {
    walk_operations(measurer, *parse_operations(bytes), resources, start);
}

void measure_form(ResolutionMeasurer& measurer, cos::Reference form, const cos::Stream& stream,
                  const cos::Dictionary& outer_resources, const cos::Matrix& current) {
    // A form already being walked is drawing itself, directly or through others. Skipping it ends
    // the recursion without making the result unreliable, so this check precedes the depth limit.
    if (std::ranges::find(measurer.form_stack, form) != measurer.form_stack.end()) return;
    if (measurer.form_stack.size() >= kMaxFormNesting) {
        measurer.reliable = false;
        return;
    }
    const cos::Matrix start =
        content::multiply_matrix(form_matrix(measurer.document, stream.dict), current);
    // Copied, because the resolved object goes out of scope before the walk uses the dictionary.
    std::optional<cos::Dictionary> own_resources;
    if (const cos::Object* entry = cos::dict_get(stream.dict, "Resources")) {
        const cos::SharedObject value = cos::resolve_object(measurer.document, *entry);
        if (const cos::Dictionary* d = value->as_dict()) own_resources = *d;
    }
    // With its own resources, a form yields the same resolutions for the same a, b, c, d;
    // translation is left out because it changes no length. Without them, names depend on the
    // caller, so the form is walked again each time.
    if (own_resources &&
        !measurer.measured_forms.emplace(form, start.a, start.b, start.c, start.d).second) {
        return;
    }
    // Only walks that passed the check above use up the budget, which is shared by all forms. The
    // first walk of a form is free.
    if (measurer.walked_forms.contains(form)) {
        if (measurer.repeat_walks >= kMaxRepeatWalks) {
            measurer.reliable = false;
            return;
        }
        ++measurer.repeat_walks;
    } else {
        measurer.walked_forms.insert(form);
    }
    auto& operations = measurer.form_operations[form];
    // A failed decode is stored as an empty list, so it is not tried again.
    if (!operations) {
        auto decoded = cos::decode_stream(stream, kContentDecodeCap);
        operations = parse_operations(decoded ? std::span<const std::uint8_t>(*decoded)
                                              : std::span<const std::uint8_t>{});
    }
    // Held here: the map may grow while the nested walk runs.
    const std::shared_ptr<const Operations> held = operations;
    // Pushed only for the duration of the walk, so the stack holds exactly the forms on the
    // current path.
    measurer.form_stack.push_back(form);
    walk_operations(measurer, *held, own_resources ? *own_resources : outer_resources, start);
    measurer.form_stack.pop_back();
}

ResolutionMap measure_image_resolutions(const cos::Document& document,
                                        std::span<const cos::Reference> pages) {
    ResolutionMeasurer measurer(document);
    for (const cos::Reference page : pages) {
        const cos::SharedObject object = cos::get_object(document, page.number);
        const cos::Dictionary* dict = object->as_dict();
        if (dict == nullptr) continue;
        const cos::Object* contents = cos::dict_get(*dict, "Contents");
        if (contents == nullptr) continue;
        const cos::Dictionary resources =
            inherited_page_resources(document, page).value_or(cos::Dictionary{});
        const cos::Bytes bytes = content::page_content_bytes(document, *contents);
        measure_content(measurer, bytes, resources, cos::Matrix{});
    }
    // An unfinished walk may have missed a placement with a lower resolution, so no minimum found
    // so far can stand. Images never measured stay absent from the map.
    if (!measurer.reliable) {
        for (auto& [image, resolution] : measurer.resolutions) resolution = kInfinity;
    }
    return measurer.resolutions;
}

}  // namespace ts::optimize
