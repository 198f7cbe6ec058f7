/*
 * Filters a list of content operations in place, dropping the marked-content sections that
 * optional content hides. A stack holds one flag for each open section, and section_hidden judges
 * a BDC that is not already inside a hidden one.
 */
#include "redact/hidden_sections.hpp"

#include "redact/optional_content.hpp"
#include "redact/resource_dictionaries.hpp"

namespace ts::redact::detail {
namespace {

// The second operand is a name to look up in /Properties or the value itself. A name not found
// there leaves the section visible.
bool section_hidden(RedactionContext& context, const cos::Document& document,
                    const cos::Dictionary& properties, const content::Operation& bdc) {
    if (bdc.operands.size() < 2 || !bdc.operands[0].is_name("OC")) return false;
    const cos::Object& value = bdc.operands[1];
    if (const cos::Name* name = value.as_name()) {
        const cos::Object* found = dict_get(properties, name->bytes);
        return found != nullptr && !optional_content_visible(context, document, *found);
    }
    return !optional_content_visible(context, document, value);
}

}  // namespace

std::uint64_t drop_hidden_sections(RedactionContext& context, const cos::Document& document,
                                   const cos::Dictionary& resources,
                                   std::vector<content::Operation>& operations) {
    const cos::Dictionary properties = resolve_subdictionary(document, resources, "Properties");
    std::vector<bool> hidden;
    std::uint64_t sections = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < operations.size(); ++i) {
        content::Operation& op = operations[i];
        const bool parent = !hidden.empty() && hidden.back();
        bool drop = parent;
        if (op.op == "BDC" || op.op == "BMC") {
            const bool own =
                !parent && op.op == "BDC" && section_hidden(context, document, properties, op);
            if (own) ++sections;
            hidden.push_back(parent || own);
            drop = hidden.back();
        } else if (op.op == "EMC" && !hidden.empty()) {
            // Read before the pop, so an EMC shares its opener's fate.
            drop = hidden.back();
            hidden.pop_back();
        }
        if (drop) continue;
        if (kept != i) operations[kept] = std::move(op);
        ++kept;
    }
    operations.resize(kept);
    return sections;
}

}  // namespace ts::redact::detail
