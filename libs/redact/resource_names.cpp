#include "redact/resource_names.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace ts::redact {

std::string redacted_resource_name(RedactionContext& context, const cos::Dictionary& xobjects) {
    std::uint64_t n = context.issued_names.size() + 1;
    std::string name = fmt::format("TSRedacted{}", n);
    const auto issued = [&](const std::string& candidate) {
        return std::ranges::find(context.issued_names, candidate) != context.issued_names.end();
    };
    while (cos::dict_contains(xobjects, name) || issued(name)) {
        name = fmt::format("TSRedacted{}", ++n);
    }
    context.issued_names.push_back(name);
    return name;
}

bool dict_entries_equal(std::span<const cos::DictEntry> a, std::span<const cos::DictEntry> b,
                        std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (a[i].key != b[i].key || !cos::objects_equal(a[i].value, b[i].value)) return false;
    }
    return true;
}

}  // namespace ts::redact
