/*
 * Decodes a page's content streams one after another into a single buffer, giving each stream only
 * the part of the budget that earlier ones left. A null page or one without /Contents gives empty
 * data, not an error.
 */
#include "organize/page_content.hpp"

#include <fmt/format.h>

#include "cos/stream.hpp"
#include "filters/types.hpp"

namespace ts::organize {

OrganizeResult<cos::Bytes> joined_page_content(const cos::Document& source,
                                               const cos::Dictionary* page, std::uint64_t index,
                                               std::size_t budget) {
    cos::Bytes joined;
    const cos::Object* contents = page ? cos::dict_get(*page, "Contents") : nullptr;
    if (!contents) return joined;
    const cos::SharedObject value = cos::resolve_object(source, *contents);
    // A single stream is handled as a list of one; elements that aren't streams are passed over
    // below.
    const cos::Array elements = value->as_array() ? *value->as_array() : cos::Array{*value};
    for (const cos::Object& element : elements) {
        const cos::SharedObject resolved = cos::resolve_object(source, element);
        const cos::Stream* stream = resolved->as_stream();
        if (!stream) continue;
        // Can't wrap around: an accepted stream is shorter than `left`, so with its newline
        // `joined` ends at the budget at most.
        const std::size_t left = budget - joined.size();
        auto decoded = cos::decode_stream(*stream, left);
        // Past the budget, in this stream or at its separating newline: the
        // message names the page's whole budget, not what was left of it.
        const bool over_budget = decoded
                                     ? decoded->size() >= left
                                     : decoded.error().kind == cos::PdfError::Kind::Decode &&
                                           decoded.error().detail ==
                                               filters::FilterError::limit_exceeded(left).message();
        // With "abc" and "de" in a budget of 6, the first takes 4 and leaves 2. "de" decodes
        // within 2 but has no room for its newline, so it fails.
        if (over_budget) {
            decoded = std::unexpected(
                cos::PdfError::decode(filters::FilterError::limit_exceeded(budget).message()));
        }
        if (!decoded) {
            return std::unexpected(OrganizeError::invalid(
                fmt::format("page {} content: {}", index + 1, decoded.error().message())));
        }
        joined.insert(joined.end(), decoded->begin(), decoded->end());
        joined.push_back('\n');
    }
    return joined;
}

}  // namespace ts::organize
