/*
 * Issues resource names that are unused both in a dictionary and in the redaction context, and
 * compares dictionary entries pairwise.
 */
#include "redact/resource_names.hpp"

#include <fmt/format.h>

namespace ts::redact {

std::string redacted_resource_name(RedactionContext& context,
                                   const std::function<bool(std::string_view)>& has_key) {
    std::uint64_t n = context.issued_names.size() + 1;
    std::string name = fmt::format("TSRedacted{}", n);
    // With names 1 and 2 issued, n starts at 3. If the dictionary already has TSRedacted3, 4 is
    // issued; the next call starts at 4, finds it in `issued_numbers` and moves to 5.
    while (has_key(name) || context.issued_numbers.contains(n)) {
        name = fmt::format("TSRedacted{}", ++n);
    }
    context.issued_names.push_back(name);
    context.issued_numbers.insert(n);
    return name;
}

std::string redacted_resource_name(RedactionContext& context, const cos::Dictionary& xobjects) {
    return redacted_resource_name(
        context, [&](std::string_view key) { return cos::dict_contains(xobjects, key); });
}

bool dict_entries_equal(std::span<const cos::DictEntry> a, std::span<const cos::DictEntry> b,
                        std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (a[i].key != b[i].key || !cos::objects_equal(a[i].value, b[i].value)) return false;
    }
    return true;
}

}  // namespace ts::redact
