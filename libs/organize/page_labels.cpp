/*
 * Reads, checks and writes a document's page labels, kept in the file as a number tree under the
 * catalog's /PageLabels and handled here as a flat list of ranges. Reading walks the tree under
 * shared budgets, then sorts the ranges by start page and settles duplicates. Writing checks the
 * list before it adds the first object, then stores a single flat node and points the catalog at
 * it. Relabelling a run of pages joins the two: it reads the ranges, cuts them around the run,
 * drops redundant ones and writes the result. Page numbers are zero-based throughout.
 */
#include "organize/page_labels.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_set>

#include "cos/page_labels.hpp"
#include "cos/saturating.hpp"
#include "organize/dictionary_like.hpp"
#include "organize/object_copy.hpp"
#include "organize/page_refs.hpp"

namespace ts::organize {
namespace {

// Shared by the whole tree: a node costs one when visited, a /Nums array one per pair, and a /Kids
// array one per kid, so a kid is paid for both in its parent's list and on its own visit.
constexpr std::uint64_t kEntryBudget = 200000;
// The root is at depth 0, so a tree may have 33 levels of nodes.
constexpr std::uint64_t kMaxDepth = 32;
constexpr std::size_t kMaxChain = 32;
// Applied to the string before decoding, so an oversized one is refused without that work.
constexpr std::size_t kMaxRawPrefix = 2050;
constexpr std::uint64_t kPrefixBudget = 4194304;
// The largest 32-bit unsigned value, because a range keeps its first number in 32 bits.
constexpr std::uint64_t kMaxNumber = 4294967295u;
// The largest signed 64-bit value, because a start page is written as a signed integer key.
constexpr std::uint64_t kMaxStart = 9223372036854775807u;

constexpr std::string_view kPrefixTooLong = "a prefix exceeds 1024 UTF-8 bytes";
constexpr std::string_view kLabelTooLong = "a label exceeds 1024 UTF-8 bytes";
constexpr std::string_view kTooManyEntries = "the number tree has too many entries";

// What applies to pages that no range covers. A list reduced to this one range is stored as no
// /PageLabels at all.
const PageLabelRange kDefaultRange{};

// Changes ASCII letters alone, which is enough for roman and letter numerals.
std::string upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// One read of the tree: its budgets and the nodes already met.
struct LabelTreeReader {
    // Held by reference, so the reader must not outlive the document.
    const cos::Document& document;
    // What is left of the entry budget; it shrinks over the whole walk and is not reset per node.
    std::uint64_t entries = kEntryBudget;
    std::uint64_t prefix_bytes = kPrefixBudget;
    // Nodes reached through a reference. Nodes written directly inside their parent have no
    // reference to record and cannot form a loop.
    ReferenceSet visited;
    // Collected in reading order, so starts may be unsorted and may repeat until read_page_labels
    // tidies them.
    std::vector<PageLabelRange> ranges;

    explicit LabelTreeReader(const cos::Document& of) : document(of) {}

    // Follows references to the value they end at.
    OrganizeResult<cos::SharedObject> follow(cos::SharedObject value) const {
        std::vector<cos::Reference> chain;
        while (const cos::Reference* reference = value->as_ref()) {
            // A chain of 32 references is followed and a 33rd fails. A loop is caught earlier: 7
            // to 8 to 7 fails when 7 comes up the second time.
            if (chain.size() == kMaxChain ||
                std::find(chain.begin(), chain.end(), *reference) != chain.end()) {
                return std::unexpected(
                    page_label_error("a number tree reference is cyclic or too deeply nested"));
            }
            chain.push_back(*reference);
            value = cos::get_object(document, reference->number);
        }
        return value;
    }

    OrganizeResult<cos::SharedObject> follow_entry(const cos::Dictionary& dict,
                                                   std::string_view key) const {
        const cos::Object* value = cos::dict_get(dict, key);
        // A missing key yields an empty object, so callers handle it like a value of the wrong
        // type and skip it without an error.
        if (!value) return std::make_shared<const cos::Object>();
        return follow(std::make_shared<const cos::Object>(*value));
    }

    OrganizeResult<void> take(std::uint64_t count) {
        // Compared before subtracting, since the unsigned counter would otherwise wrap round to a
        // huge budget.
        if (count > entries) return std::unexpected(page_label_error(kTooManyEntries));
        entries -= count;
        return {};
    }

    OrganizeResult<void> visit(const cos::Object& node, std::uint64_t depth);
    OrganizeResult<void> read_nums(const cos::Object& nums);
    OrganizeResult<PageLabelRange> read_label(const cos::Dictionary& label);
};

// A whole non-negative number key; anything else is no key.
std::optional<std::uint64_t> tree_key(const cos::Object& key) {
    if (const std::int64_t* i = key.as_int()) {
        if (*i < 0) return std::nullopt;
        return static_cast<std::uint64_t>(*i);
    }
    if (const double* r = key.as_real()) {
        // 3.0 is accepted as 3, while 2.5, negative and non-finite values are no key. The finite
        // test comes first so that infinity, which equals its own truncation, does not get
        // through.
        if (!std::isfinite(*r) || std::trunc(*r) != *r || *r < 0) return std::nullopt;
        // As a double this constant is 2 to the 64th, the first value too large to convert.
        // Converting it or anything larger would be undefined, so such keys become the largest
        // integer.
        if (*r >= 18446744073709551615.0) return std::numeric_limits<std::uint64_t>::max();
        return static_cast<std::uint64_t>(*r);
    }
    return std::nullopt;
}

PageLabelStyle style_of(const cos::Object* value) {
    const cos::Name* name = value ? value->as_name() : nullptr;
    // A missing value, one that is not a name, or a name longer than one letter counts as
    // unnumbered, as does an unknown letter below.
    if (!name || name->bytes.size() != 1) return PageLabelStyle::Unnumbered;
    switch (name->bytes[0]) {
        case 'D':
            return PageLabelStyle::Decimal;
        case 'R':
            return PageLabelStyle::UpperRoman;
        case 'r':
            return PageLabelStyle::LowerRoman;
        case 'A':
            return PageLabelStyle::UpperLetters;
        case 'a':
            return PageLabelStyle::LowerLetters;
        default:
            return PageLabelStyle::Unnumbered;
    }
}

// /St as read: 1 for anything that is not a whole number above 1.
std::uint64_t first_number_of(const cos::Object* value) {
    if (!value) return 1;
    if (const std::int64_t* i = value->as_int()) return *i < 2 ? 1 : static_cast<std::uint64_t>(*i);
    if (const double* r = value->as_real()) {
        // 7.0 gives 7; 0, 2.5 and infinity give 1.
        if (!std::isfinite(*r) || std::trunc(*r) != *r || *r <= 1) return 1;
        if (*r >= 18446744073709551615.0) return std::numeric_limits<std::uint64_t>::max();
        return static_cast<std::uint64_t>(*r);
    }
    return 1;
}

// Builds a range from one label dictionary and leaves the start page to read_nums, which knows the
// key. Entries of the wrong type fall back to defaults, while a value beyond a limit fails the
// whole read.
OrganizeResult<PageLabelRange> LabelTreeReader::read_label(const cos::Dictionary& label) {
    PageLabelRange range;
    auto prefix = follow_entry(label, "P");
    if (!prefix) return std::unexpected(prefix.error());
    if (const cos::PdfString* raw = (*prefix)->as_string()) {
        if (raw->bytes.size() > kMaxRawPrefix) {
            return std::unexpected(page_label_error("a raw prefix exceeds 2050 bytes"));
        }
        range.prefix = cos::decode_text_string(raw->bytes);
        if (range.prefix.size() > cos::kMaxLabelBytes) {
            return std::unexpected(page_label_error("a decoded prefix exceeds 1024 UTF-8 bytes"));
        }
        // Decoded prefixes share one allowance across the tree, so many labels that pass singly
        // can still be refused together.
        if (range.prefix.size() > prefix_bytes) {
            return std::unexpected(page_label_error("decoded prefixes exceed 4 MiB in total"));
        }
        prefix_bytes -= range.prefix.size();
    }
    range.style = style_of(cos::dict_get(label, "S"));
    const std::uint64_t first = first_number_of(cos::dict_get(label, "St"));
    // An unnumbered range never shows its number, so a too large one is capped below and accepted.
    // With a numeral style, 5000000000 is an error; without one it becomes 4294967295.
    if (first > kMaxNumber && range.style != PageLabelStyle::Unnumbered) {
        return std::unexpected(
            page_label_error("a first number exceeds the supported integer range"));
    }
    range.first = static_cast<std::uint32_t>(std::min(first, kMaxNumber));
    return range;
}

OrganizeResult<void> LabelTreeReader::read_nums(const cos::Object& nums) {
    const cos::Array* pairs = nums.as_array();
    if (!pairs) return {};
    // Rounds up for an unpaired last element: seven elements cost four entries, and the loop reads
    // three pairs.
    if (auto taken = take((pairs->size() + 1) / 2); !taken) return taken;
    for (std::size_t i = 0; i + 1 < pairs->size(); i += 2) {
        const std::optional<std::uint64_t> key = tree_key((*pairs)[i]);
        // The value of a bad key is skipped unread, so whatever is wrong with it cannot fail the
        // tree.
        if (!key) continue;
        auto value = follow(std::make_shared<const cos::Object>((*pairs)[i + 1]));
        if (!value) return std::unexpected(value.error());
        const cos::Dictionary* label = dictionary_of(**value);
        if (!label) continue;
        auto range = read_label(*label);
        if (!range) return std::unexpected(range.error());
        range->start = *key;
        ranges.push_back(std::move(*range));
    }
    return {};
}

// Reads one node and then its kids, depth first. A node that is not a dictionary adds nothing and
// is no error.
OrganizeResult<void> LabelTreeReader::visit(const cos::Object& node, std::uint64_t depth) {
    if (auto taken = take(1); !taken) return taken;
    if (depth > kMaxDepth) return std::unexpected(page_label_error("the number tree is too deep"));
    cos::SharedObject value = std::make_shared<const cos::Object>(node);
    if (const cos::Reference* reference = node.as_ref()) {
        // The set covers the whole tree and not just the path from the root, so a node shared by
        // two parents is refused just like a real loop.
        if (!visited.insert(*reference).second) {
            return std::unexpected(
                page_label_error("the number tree repeats a node or contains a cycle"));
        }
        auto followed = follow(value);
        if (!followed) return std::unexpected(followed.error());
        // This shared pointer keeps the followed object alive while the dictionary pointer taken
        // from it is used through the recursion below.
        value = *followed;
    }
    const cos::Dictionary* dict = dictionary_of(*value);
    if (!dict) return {};
    // A node with both /Nums and /Kids contributes both, its own pairs first. The order matters
    // because the later of two equal starts wins.
    auto nums = follow_entry(*dict, "Nums");
    if (!nums) return std::unexpected(nums.error());
    if (auto read = read_nums(**nums); !read) return read;
    auto kids = follow_entry(*dict, "Kids");
    if (!kids) return std::unexpected(kids.error());
    const cos::Array* list = (*kids)->as_array();
    if (!list) return {};
    // The full list is charged before the first kid is visited, so a huge array fails at once.
    if (auto taken = take(list->size()); !taken) return taken;
    // At depth 32 an empty /Kids array is still fine; one with entries would lead too deep.
    if (!list->empty() && depth == kMaxDepth) {
        return std::unexpected(page_label_error("the number tree is too deep"));
    }
    for (const cos::Object& kid : *list) {
        if (auto visited_kid = visit(kid, depth + 1); !visited_kid) return visited_kid;
    }
    return {};
}

// Zero counts as one digit, as it is printed.
std::size_t digit_count(std::uint64_t n) {
    std::size_t digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

// Letters of one roman digit 0..9.
constexpr std::size_t kRomanDigitLength[10] = {0, 1, 2, 3, 2, 1, 2, 3, 4, 2};

// Each thousand is one more letter, however many there are. For 1988 that is 1 + 2 + 4 + 4 = 11,
// the length of MCMLXXXVIII.
std::uint64_t roman_length(std::uint64_t n) {
    return n / 1000 + kRomanDigitLength[n / 100 % 10] + kRomanDigitLength[n / 10 % 10] +
           kRomanDigitLength[n % 10];
}

// The longest numeral of low..high without visiting every number: whole
// thousand-blocks in the middle reach their longest part (888, 12 letters)
// with the block's own thousands.
std::uint64_t longest_roman(std::uint64_t low, std::uint64_t high) {
    std::uint64_t longest = 0;
    // Walks the rest of the block that low lies in, then the last block up to high, so at most
    // 2000 numbers are tried however far apart the two are.
    const std::uint64_t low_block_end = std::min(high, low / 1000 * 1000 + 999);
    for (std::uint64_t n = low; n <= low_block_end; ++n)
        longest = std::max(longest, roman_length(n));
    if (high / 1000 == low / 1000) return longest;
    for (std::uint64_t n = high / 1000 * 1000; n <= high; ++n) {
        longest = std::max(longest, roman_length(n));
    }
    // Applies when a complete block lies between the first and the last. For 950 to 3010 the
    // longest sits in block 2: 2888 has 2 + 12 = 14 letters, against 10 for 988 and 7 for 3008.
    if (high / 1000 > low / 1000 + 1) longest = std::max(longest, (high / 1000 - 1) + 12);
    return longest;
}

// Decimal and letter numerals do not get shorter as numbers grow, so the highest decides. Roman
// ones do, VIII being longer than X, and so need the first number too.
std::uint64_t longest_numeral(PageLabelStyle style, std::uint64_t first, std::uint64_t highest) {
    switch (style) {
        case PageLabelStyle::Decimal:
            return digit_count(highest);
        case PageLabelStyle::UpperLetters:
        case PageLabelStyle::LowerLetters:
            // Letters repeat after each 26: 26 takes one letter, 27 takes two and 53 takes three.
            return (highest == 0 ? 0 : highest - 1) / 26 + 1;
        case PageLabelStyle::UpperRoman:
        case PageLabelStyle::LowerRoman:
            return longest_roman(first, highest);
        case PageLabelStyle::Unnumbered:
            return 0;
    }
    return 0;
}

using cos::saturating_add;

// The reverse of style_of. Unnumbered has no letter, and label_dictionary leaves out /S for it.
std::string_view style_letter(PageLabelStyle style) {
    switch (style) {
        case PageLabelStyle::Decimal:
            return "D";
        case PageLabelStyle::UpperRoman:
            return "R";
        case PageLabelStyle::LowerRoman:
            return "r";
        case PageLabelStyle::UpperLetters:
            return "A";
        case PageLabelStyle::LowerLetters:
            return "a";
        case PageLabelStyle::Unnumbered:
            return "";
    }
    return "";
}

// Entries equal to what reading assumes when they are missing are left out: no style, no prefix, a
// first number of 1. The start page is not stored here, as it is the key in /Nums.
cos::Dictionary label_dictionary(const PageLabelRange& range) {
    cos::Dictionary dict;
    if (range.style != PageLabelStyle::Unnumbered) {
        cos::dict_set(dict, "S", cos::name_object(style_letter(range.style)));
    }
    if (!range.prefix.empty()) cos::dict_set(dict, "P", cos::text_string_object(range.prefix));
    if (range.first != 1) cos::dict_set(dict, "St", cos::Object::integer(range.first));
    return dict;
}

OrganizeResult<void> store_catalog_entry(cos::Document& document, cos::Reference catalog,
                                         std::optional<cos::Object> value) {
    // The edits go to the returned object and reach the document through set_object below. No
    // value means the entry is removed.
    auto edited = editable_dictionary(document, catalog);
    if (!edited) return std::unexpected(edited.error());
    if (value) {
        cos::dict_set(*dictionary_of(*edited), "PageLabels", std::move(*value));
    } else {
        cos::dict_remove(*dictionary_of(*edited), "PageLabels");
    }
    cos::set_object(document, catalog.number, catalog.generation, std::move(*edited));
    return {};
}

}  // namespace

OrganizeError page_label_error(std::string_view reason) {
    return OrganizeError::invalid("Page labels could not be processed: " + std::string(reason));
}

// The limit covers the numeral alone; a caller with a prefix must subtract its size first.
OrganizeResult<std::string> format_label_number(PageLabelStyle style, std::uint64_t number,
                                                std::size_t limit) {
    std::optional<std::string> text;
    switch (style) {
        case PageLabelStyle::Decimal:
            text = std::to_string(number);
            break;
        case PageLabelStyle::UpperRoman:
            text = cos::roman_numeral(number, limit);
            break;
        case PageLabelStyle::LowerRoman:
            text = cos::roman_numeral(number, limit);
            break;
        case PageLabelStyle::UpperLetters:
            text = cos::letter_label(number, limit);
            break;
        case PageLabelStyle::LowerLetters:
            text = cos::letter_label(number, limit);
            break;
        case PageLabelStyle::Unnumbered:
            text = std::string();
            break;
    }
    // Roman numerals gain a letter per thousand, so 2000000 would need 2000 letters and fails
    // under a limit of 1024.
    if (!text || text->size() > limit) return std::unexpected(page_label_error(kLabelTooLong));
    if (style == PageLabelStyle::UpperRoman || style == PageLabelStyle::UpperLetters) {
        return upper(std::move(*text));
    }
    return *text;
}

std::string label_for_page_number(PageLabelStyle style, std::uint64_t number) {
    // Where the numeral would be too long, plain digits are returned, so this cannot fail: 2000000
    // in a roman style comes back as 2000000. An unnumbered style gives an empty string.
    auto text = format_label_number(style, number, cos::kMaxLabelBytes);
    return text ? *text : std::to_string(number);
}

OrganizeResult<std::uint32_t> label_number_at(const PageLabelRange& range, std::uint64_t page) {
    if (range.style == PageLabelStyle::Unnumbered) return range.first;
    // A page before the start would wrap the subtraction. Bounding the distance also keeps the
    // 64-bit sum below from overflowing, so the check after it can be relied on.
    if (page < range.start || page - range.start > kMaxNumber) {
        return std::unexpected(page_label_error("a page number is too large"));
    }
    // A range starting at page 4 with first number 1 gives page 7 the number 4.
    const std::uint64_t number = range.first + (page - range.start);
    if (number > kMaxNumber) return std::unexpected(page_label_error("a page number overflows"));
    return static_cast<std::uint32_t>(number);
}

PageLabelRange range_in_effect(std::span<const PageLabelRange> ranges, std::uint64_t page) {
    const PageLabelRange* found = nullptr;
    for (const PageLabelRange& range : ranges) {
        // The last match wins, which is the nearest start only if the ranges are sorted. With
        // starts 0, 4 and 9, page 6 gets the range at 4.
        if (range.start <= page) found = &range;
    }
    return found ? *found : kDefaultRange;
}

// Expects ranges sorted by start with no two alike; otherwise the distance from start to end could
// wrap. It checks the longest label that a range would really show on the existing pages.
OrganizeResult<void> check_label_ranges(std::span<const PageLabelRange> ranges,
                                        std::uint64_t page_count) {
    if (page_count == 0 || ranges.empty()) return {};
    const std::uint64_t last_page = page_count - 1;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const PageLabelRange& range = ranges[i];
        // Ranges past the last page show nothing and unnumbered ones cannot grow, so neither is
        // measured.
        if (range.start > last_page || range.style == PageLabelStyle::Unnumbered) continue;
        std::uint64_t end = last_page;
        // A range ends one page before the next starts, or at the last page. In ten pages, a range
        // at 2 with first number 5, followed by one at 6, ends at page 5 and reaches number 8.
        if (i + 1 < ranges.size() && ranges[i + 1].start > 0) {
            end = std::min(end, ranges[i + 1].start - 1);
        }
        const std::uint64_t highest = saturating_add(range.first, end - range.start);
        if (range.prefix.size() > cos::kMaxLabelBytes) {
            return std::unexpected(page_label_error(kPrefixTooLong));
        }
        // Capped so that the length can be measured even when the count overflows. A label that is
        // both too long and overflowing is reported as too long.
        const std::uint64_t capped = std::min(highest, kMaxNumber);
        if (range.prefix.size() + longest_numeral(range.style, range.first, capped) >
            cos::kMaxLabelBytes) {
            return std::unexpected(page_label_error(kLabelTooLong));
        }
        if (highest > kMaxNumber)
            return std::unexpected(page_label_error("a page number overflows"));
    }
    return {};
}

OrganizeResult<std::vector<PageLabelRange>> read_page_labels(const cos::Document& document) {
    const std::optional<cos::Reference> root = cos::trailer_root_ref(document.trailer);
    // A document without a catalog reference or without /PageLabels has no ranges, which is not an
    // error.
    if (!root) return std::vector<PageLabelRange>{};
    const cos::SharedObject catalog = cos::get_object(document, root->number);
    const cos::Dictionary* dict = dictionary_of(*catalog);
    const cos::Object* labels = dict ? cos::dict_get(*dict, "PageLabels") : nullptr;
    if (!labels) return std::vector<PageLabelRange>{};
    LabelTreeReader reader(document);
    if (auto visited = reader.visit(*labels, 0); !visited) return std::unexpected(visited.error());
    std::vector<PageLabelRange> ranges = std::move(reader.ranges);
    // The sort must be stable: the last-wins rule below relies on equal starts keeping their
    // reading order.
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const auto& a, const auto& b) { return a.start < b.start; });
    // Of equal starts the one read last wins.
    std::vector<PageLabelRange> unique;
    for (PageLabelRange& range : ranges) {
        if (!unique.empty() && unique.back().start == range.start) {
            unique.back() = std::move(range);
        } else {
            unique.push_back(std::move(range));
        }
    }
    return unique;
}

// Accepts ranges in whatever order. An empty list removes the catalog entry instead of writing an
// empty tree.
OrganizeResult<void> write_page_labels(cos::Document& document,
                                       std::span<const PageLabelRange> ranges) {
    if (auto tree = page_tree_root(document); !tree) return std::unexpected(tree.error());
    const std::optional<cos::Reference> catalog = cos::trailer_root_ref(document.trailer);
    if (!catalog) return std::unexpected(OrganizeError::no_page_tree());
    if (ranges.empty()) return store_catalog_entry(document, *catalog, std::nullopt);
    // Reading charges one entry for the node and one per pair, so 199,999 ranges are the most that
    // read_page_labels could read back from this flat tree.
    if (ranges.size() >= kEntryBudget) return std::unexpected(page_label_error(kTooManyEntries));
    for (const PageLabelRange& range : ranges) {
        if (range.first == 0 || range.start > kMaxStart) {
            return std::unexpected(page_label_error(
                "range starts and first numbers must be valid positive PDF integers"));
        }
        if (range.prefix.size() > cos::kMaxLabelBytes) {
            return std::unexpected(page_label_error(kPrefixTooLong));
        }
        // Also covers ranges beyond the last page, which check_label_ranges passes over. The
        // prefix check just above keeps the subtraction from wrapping.
        auto numeral = format_label_number(range.style, range.first,
                                           cos::kMaxLabelBytes - range.prefix.size());
        if (!numeral) return std::unexpected(numeral.error());
    }
    std::vector<PageLabelRange> sorted(ranges.begin(), ranges.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.start < b.start; });
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        // Reading settles equal starts by taking the last, but on writing they are refused, as it
        // is unclear which one the caller meant.
        if (sorted[i].start == sorted[i - 1].start) {
            return std::unexpected(page_label_error("range start pages must be unique"));
        }
    }
    auto pages = count_pages(document);
    if (!pages) return std::unexpected(pages.error());
    if (auto checked = check_label_ranges(sorted, *pages); !checked) return checked;
    cos::Array nums;
    nums.reserve(sorted.size() * 2);
    for (const PageLabelRange& range : sorted) {
        nums.push_back(cos::Object::integer(static_cast<std::int64_t>(range.start)));
        // Each label dictionary becomes an object of its own, and /Nums holds its start page and a
        // reference to it.
        nums.push_back(cos::Reference{cos::add_object(document, label_dictionary(range)), 0});
    }
    cos::Dictionary tree;
    cos::dict_set(tree, "Nums", std::move(nums));
    const cos::Reference tree_ref{cos::add_object(document, std::move(tree)), 0};
    // The catalog is switched over last, once the tree it will name exists.
    return store_catalog_entry(document, *catalog, cos::Object(tree_ref));
}

OrganizeResult<void> set_page_labels(cos::Document& document, std::uint64_t first_page,
                                     std::uint64_t last_page, PageLabelStyle style,
                                     const std::string& prefix, std::uint32_t first_number) {
    if (prefix.size() > cos::kMaxLabelBytes)
        return std::unexpected(page_label_error(kPrefixTooLong));
    auto pages = collect_page_refs(document);
    if (!pages) return std::unexpected(pages.error());
    const std::uint64_t count = pages->size();
    // Both ends are inclusive. With the last page checked against the count, the next test for a
    // reversed run also keeps the first page in range.
    if (last_page >= count) return std::unexpected(OrganizeError::page_not_found(last_page));
    if (last_page < first_page) return std::unexpected(OrganizeError::page_not_found(first_page));
    auto current = read_page_labels(document);
    if (!current) return std::unexpected(current.error());
    // Gives the pages before the first range an explicit one, so that cutting the list below has
    // something to keep for them.
    if (current->empty() || current->front().start != 0)
        current->insert(current->begin(), kDefaultRange);

    std::vector<PageLabelRange> built;
    for (const PageLabelRange& range : *current) {
        // Earlier ranges are kept whole, as the new range cuts them off by its start. Those
        // starting inside the run are dropped.
        if (range.start < first_page) built.push_back(range);
    }
    built.push_back({prefix, first_page, first_number == 0 ? 1u : first_number, style});
    if (last_page + 1 < count) {
        // Pages after the run keep the labels they had. If one decimal range numbers ten pages
        // from 1 and pages 2 to 4 are relabelled, page 5 gets a new range with first number 1 + 5
        // = 6.
        const PageLabelRange after = range_in_effect(*current, last_page + 1);
        auto number = label_number_at(after, last_page + 1);
        if (!number) return std::unexpected(number.error());
        built.push_back({after.prefix, last_page + 1, *number, after.style});
        for (const PageLabelRange& range : *current) {
            // Strictly later, because a range starting right after the run has just been added
            // through the lookup above.
            if (range.start > last_page + 1) built.push_back(range);
        }
    }
    // A range that only continues the one before it is dropped.
    std::vector<PageLabelRange> merged;
    for (PageLabelRange& range : built) {
        if (!merged.empty()) {
            const PageLabelRange& kept = merged.back();
            // Style and prefix must agree and the numbers must run on. After a decimal range at
            // page 0 from 1, one at page 2 from 3 is redundant, since 1 + 2 = 3. The comparison of
            // starts keeps the subtraction from wrapping.
            if (kept.style == range.style && kept.prefix == range.prefix &&
                range.start >= kept.start && range.start - kept.start < 4294967296u &&
                kept.first + (range.start - kept.start) == range.first) {
                continue;
            }
        }
        merged.push_back(std::move(range));
    }
    // Labels that match the default need no tree, and the emptied list makes write_page_labels
    // remove /PageLabels.
    if (merged.size() == 1 && merged.front() == kDefaultRange) merged.clear();
    return write_page_labels(document, merged);
}

}  // namespace ts::organize
