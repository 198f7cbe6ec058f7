/*
 * Turns the forms a destination can take into a page index and a view. resolve_destination picks a
 * path by the kind of the resolved value: arrays are read at once, while names, strings and /D
 * entries lead to another object that goes through it again. Each such hop adds one to the depth,
 * so names that lead back to themselves end with no destination.
 */
#include "inspect/destinations.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "inspect/object_readers.hpp"
#include "inspect/value_readers.hpp"

namespace ts::inspect {

namespace {

// Depths 0 to 8 are tried, so a name that maps to itself is looked up nine times before the call
// at depth 9 gives up.
constexpr int kDestinationDepth = 8;

// A name or string destination: the /Names tree first, then the catalog's
// old-style /Dests dictionary.
std::optional<Destination> named_destination(InspectContext& context, std::string_view key,
                                             int depth) {
    const SourceResult<ObjectView> catalog = context.source().catalog();
    if (!catalog) return std::nullopt;
    const NamedDestinations& destinations = context.named_destinations();
    // A hit here is final: if its value does not resolve, /Dests is not tried.
    if (const auto it = destinations.find(std::string(key)); it != destinations.end())
        return resolve_destination(context, it->second, depth + 1);
    const std::optional<ObjectView> dests = dict_entry(context, *catalog, "Dests");
    if (!dests) return std::nullopt;
    const std::optional<ObjectView> dict = object_dictionary(context, *dests);
    if (!dict) return std::nullopt;
    const std::optional<ObjectView> entry = dict_entry(context, *dict, key);
    if (!entry) return std::nullopt;
    return resolve_destination(context, *entry, depth + 1);
}

std::optional<Destination> explicit_destination(InspectContext& context, ObjectView array) {
    fz_context* ctx = context.fz();
    const std::size_t length = array_length(ctx, array);
    if (length == 0) return std::nullopt;
    // The page element is passed unresolved, because the page index finds pages by their reference
    // id.
    const std::optional<std::size_t> page =
        destination_page_index(context, array_element(ctx, array, 0));
    if (!page) return std::nullopt;
    std::optional<std::string_view> view_name;
    if (length > 1) {
        const ObjectView name = resolve_or_self(context, array_element(ctx, array, 1));
        if (name.kind == ObjectKind::Name) view_name = name_bytes(ctx, name);
    }
    const std::array<std::optional<float>, 4> parameters = destination_parameters(context, array);
    // Parameters start at the third element: [3 0 R /XYZ 1 2 3] has length 5 and passes 3 of them.
    // The length test keeps the unsigned subtraction from wrapping on shorter arrays.
    const std::size_t count = length > 2 ? std::min<std::size_t>(length - 2, 4) : 0;
    return Destination{*page, destination_view(view_name, std::span(parameters).first(count))};
}

}  // namespace

std::optional<std::size_t> destination_page_index(InspectContext& context, ObjectView object) {
    if (object.kind == ObjectKind::Reference) {
        // A reference counts only as a page; one that leads to an integer is not followed.
        const std::size_t* index = context.page_index.find(reference_id(context.fz(), object));
        if (!index) return std::nullopt;
        return *index;
    }
    if (object.kind == ObjectKind::Integer) {
        const std::int64_t value = integer_value(context.fz(), object);
        if (value < 0) return std::nullopt;
        return static_cast<std::size_t>(value);
    }
    return std::nullopt;
}

std::optional<Destination> resolve_destination(InspectContext& context, ObjectView object,
                                               int depth) {
    if (depth > kDestinationDepth) return std::nullopt;
    fz_context* ctx = context.fz();
    const ObjectView value = resolve_or_self(context, object);
    switch (value.kind) {
        case ObjectKind::Name:
        case ObjectKind::String: {
            // The key is charged to the context's text budget; when that gives nothing, the
            // destination is dropped.
            const std::optional<std::string_view> key = context.text_bytes(value);
            if (!key) return std::nullopt;
            return named_destination(context, *key, depth);
        }
        case ObjectKind::Array:
            return explicit_destination(context, value);
        case ObjectKind::Dictionary: {
            // Takes named destinations that wrap their array in /D as well as actions.
            const std::optional<ObjectView> target = dict_get(ctx, value, "D");
            if (!target) return std::nullopt;
            return resolve_destination(context, *target, depth + 1);
        }
        default:
            return std::nullopt;
    }
}

}  // namespace ts::inspect
