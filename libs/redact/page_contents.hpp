#pragma once
// Reading a page's content streams, and giving the pages about to be
// rewritten resource dictionaries of their own.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "cos/document.hpp"
#include "redact/redact_error.hpp"
#include "redact/redaction_context.hpp"

namespace ts::redact {

// All the decoded streams of one page together may take this much; a
// /Contents that lists one Flate bomb many times is refused.
inline constexpr std::size_t kPageContentBytes = cos::kFullDecodeLimit;
inline constexpr std::size_t kMaxResourceAncestors = 4096;

struct PageContents {
    std::vector<cos::Object> objects;  // as listed in /Contents
    std::vector<cos::Bytes> bytes;     // decoded, one per object
};

// `page` is the page's dictionary; `index` its zero-based position, for the
// error. `budget` bounds the decoded streams together.
RedactResult<PageContents> read_page_contents(const cos::Document& document,
                                              const cos::Dictionary& page, std::size_t index,
                                              std::size_t budget = kPageContentBytes);

struct ResourcesHolder {
    enum class Kind { None, Found, Unresolvable };
    Kind kind = Kind::None;
    ObjectId id{};  // Found: the nearest ancestor with a /Resources key

    friend bool operator==(const ResourcesHolder&, const ResourcesHolder&) = default;
};

// The nearest ancestor of the page that has /Resources.
ResourcesHolder find_resources_holder(const cos::Document& document, ObjectId page);

// Each listed page that inherits /Resources gets its own reference to them;
// an ancestor whose resources no other page inherits any more loses them.
cos::PdfResult<void> localize_page_resources(cos::Document& document,
                                             std::span<const std::size_t> pages);

}  // namespace ts::redact
