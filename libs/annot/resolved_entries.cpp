#include "annot/resolved_entries.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "cos/object_dictionary.hpp"

namespace ts::annot {
namespace {

constexpr std::array<std::string_view, 6> kLinks{"P", "Popup", "IRT", "Parent", "AP", "TSPicture"};
constexpr std::array<std::string_view, 3> kNested{"BS", "BE", "MK"};

bool is_link(std::string_view key) {
    return std::find(kLinks.begin(), kLinks.end(), key) != kLinks.end();
}

bool is_nested(std::string_view key) {
    return std::find(kNested.begin(), kNested.end(), key) != kNested.end();
}

// Each entry's reference replaced by the object it names (one step, so that a
// chain or a loop of references ends).
void resolve_references(const cos::Document& document, cos::Dictionary& dict, bool keep_links) {
    for (cos::DictEntry& entry : dict.entries) {
        if (!entry.value.as_ref() || (keep_links && is_link(entry.key))) continue;
        const cos::SharedObject target = cos::resolve_object(document, entry.value);
        // A stream is indirect by nature (a picture stamp's image stays shared).
        if (target->as_stream()) continue;
        entry.value = cos::clone_object(*target);
    }
}

}  // namespace

cos::Dictionary resolved_entries(const cos::Document& document, const cos::Dictionary& comment) {
    cos::Dictionary resolved = comment;
    resolve_references(document, resolved, true);
    for (cos::DictEntry& entry : resolved.entries) {
        if (!is_nested(entry.key)) continue;
        if (cos::Dictionary* inner = cos::dictionary_of(entry.value)) {
            resolve_references(document, *inner, false);
        }
    }
    return resolved;
}

}  // namespace ts::annot
