/*
 * Computes the bracketed index that tells same-named siblings apart, and finds the start of a
 * launchURL call and of a quote in a text. Both same_name_indices overloads share one counting
 * template, fields being wrapped so that they offer props() like nodes.
 */
#include "xfa/sibling_indices.hpp"

#include <string>
#include <unordered_map>

namespace ts::xfa {

namespace {

template <class Item>
std::vector<std::uint64_t> count_same_names(std::span<const Item> items) {
    std::vector<std::uint64_t> indices;
    indices.reserve(items.size());
    // The keys are views of the items' own names, so no name is copied, but the items must stay
    // unchanged during the count.
    std::unordered_map<std::string_view, std::uint64_t> seen;
    for (const Item& item : items) {
        const std::optional<std::string>& name = item.props().name;
        if (!name) {
            indices.push_back(0);
            continue;
        }
        // A new name starts at 0, and the old count is stored before it grows: a, b, a gives 0, 0,
        // 1.
        indices.push_back(seen[*name]++);
    }
    return indices;
}

// XfaField keeps its common properties as a member, not behind props().
struct FieldName {
    const XfaField* field;
    // Must return a reference, because the counting keeps views of the name after this call.
    const XfaCommon& props() const { return field->props; }
};

}  // namespace

std::vector<std::uint64_t> same_name_indices(std::span<const XfaNode> children) {
    return count_same_names(children);
}

std::vector<std::uint64_t> same_name_indices(std::span<const XfaField> fields) {
    std::vector<FieldName> names;
    names.reserve(fields.size());
    for (const XfaField& field : fields) names.push_back(FieldName{&field});
    return count_same_names(std::span<const FieldName>(names));
}

std::optional<std::size_t> find_launch_call(std::string_view script) {
    const std::size_t at = script.find("launchURL(");
    if (at == std::string_view::npos) return std::nullopt;
    return at;
}

QuoteOffset offset_of_first_quote(std::string_view text) {
    const std::size_t at = text.find_first_of("'\"");
    if (at == std::string_view::npos) return QuoteOffset{false, text.size()};
    return QuoteOffset{true, at};
}

}  // namespace ts::xfa
