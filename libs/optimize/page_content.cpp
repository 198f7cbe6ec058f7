/*
 * Finds a page's resources by climbing from the page through its Parent references until a node
 * has a Resources entry.
 */
#include "optimize/page_content.hpp"

namespace ts::optimize {
namespace {

constexpr int kMaxResourceLookups = 64;

}  // namespace

std::optional<cos::Dictionary> inherited_page_resources(const cos::Document& document,
                                                        cos::Reference page) {
    std::uint32_t number = page.number;
    // The bound also ends the climb when Parent references form a cycle.
    for (int looked = 0; looked < kMaxResourceLookups; ++looked) {
        const cos::SharedObject node = cos::get_object(document, number);
        const cos::Dictionary* dict = node->as_dict();
        if (dict == nullptr) return std::nullopt;
        if (const cos::Object* resources = cos::dict_get(*dict, "Resources")) {
            const cos::SharedObject resolved = cos::resolve_object(document, *resources);
            // The nearest entry decides: if it does not resolve to a dictionary, the search stops
            // without trying the ancestors.
            if (const cos::Dictionary* d = resolved->as_dict()) return *d;
            return std::nullopt;
        }
        const auto parent = cos::dict_get_ref(*dict, "Parent");
        if (!parent) return std::nullopt;
        number = parent->number;
    }
    return std::nullopt;
}

}  // namespace ts::optimize
