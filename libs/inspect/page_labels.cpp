/*
 * Turns a catalog's /PageLabels into label strings on the summary's pages. Data passes through
 * three steps: walk_number_tree flattens the tree into a map sorted by first page,
 * read_page_label_ranges decodes each dictionary into prefix, start and style, and
 * apply_page_labels builds the text page by page. Each step returns either its result or an error
 * text, and read_page_labels stores labels only after all three succeed. Smaller problems go into
 * a shared list of notes that does not stop the work.
 */
#include "inspect/page_labels.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "base/utf8.hpp"
#include "cos/object.hpp"
#include "cos/page_labels.hpp"
#include "cos/saturating.hpp"
#include "inspect/object_readers.hpp"

namespace ts::inspect {

namespace {

// The root has depth 0. A node at depth 32 is still read, but it may not have a non-empty /Kids.
constexpr int kTreeDepth = 32;
// One budget for the whole walk: each visited node costs 1, each /Nums its pairs, each /Kids its
// elements. A kid that is a node is thus paid for twice, once in its parent's array and once when
// visited.
constexpr std::uint64_t kEntryBudget = 200'000;
constexpr std::size_t kPendingNodes = 200'000;
constexpr std::size_t kRawPrefix = 2050;
// Must not exceed kLabel: apply_page_labels subtracts the prefix size from kLabel in unsigned
// arithmetic, which would wrap for a longer prefix.
constexpr std::size_t kPrefix = 1024;
constexpr std::uint64_t kAllPrefixes = 4'194'304;
constexpr std::size_t kLabel = 1024;
constexpr std::uint64_t kAllLabels = 4'194'304;

const LabelError kTooDeep = "the number tree is too deep";
const LabelError kTooManyEntries = "the number tree has too many entries";
const LabelError kTooManyPending = "the number tree has too many pending nodes";
const LabelError kRepeated = "the number tree repeats a node or contains a cycle";
const LabelError kUnresolvable = "a number tree reference is missing or cyclic";

// A Dictionary, or a Stream's dictionary.
std::optional<ObjectView> node_dictionary(InspectContext& context, ObjectView object) {
    if (object.kind == ObjectKind::Dictionary) return object;
    if (object.kind == ObjectKind::Stream) return context.source().stream_dictionary(object);
    return std::nullopt;
}

// Used for the structure of the tree, where a reference that cannot be followed ends the whole
// walk. The values inside a range dictionary go through resolve_or_self instead, which reports no
// error.
std::expected<ObjectView, LabelError> followed(InspectContext& context, ObjectView object) {
    const SourceResult<Dereferenced> result = context.source().dereference(object);
    if (!result) return std::unexpected(kUnresolvable);
    return result->object;
}

using cos::saturating_add;

// The size is checked twice: on the raw bytes before decoding, to bound the work, and on the UTF-8
// result, because decoding can make text longer. A value that is neither string nor name, or whose
// text_bytes gives nothing, yields an empty prefix and no error.
std::expected<std::string, LabelError> range_prefix(InspectContext& context, ObjectView value) {
    fz_context* ctx = context.fz();
    std::string prefix;
    if (value.kind == ObjectKind::String) {
        const std::string_view raw = string_bytes(ctx, value);
        if (raw.size() > kRawPrefix) return std::unexpected("a raw prefix exceeds 2050 bytes");
        if (const std::optional<std::string_view> bytes = context.text_bytes(value))
            prefix = base::utf8_lossy(cos::decode_text_string(*bytes));
    } else if (value.kind == ObjectKind::Name) {
        // A name is taken as UTF-8 bytes directly; only strings go through decode_text_string.
        const std::string_view raw = name_bytes(ctx, value);
        if (raw.size() > kRawPrefix) return std::unexpected("a raw prefix exceeds 2050 bytes");
        if (const std::optional<std::string_view> bytes = context.text_bytes(value))
            prefix = base::utf8_lossy(*bytes);
    }
    if (prefix.size() > kPrefix)
        return std::unexpected("a decoded prefix exceeds 1024 UTF-8 bytes");
    return prefix;
}

// The number part of page `index` in `range` (starting at `key`), or none
// when it does not fit in `room` bytes.
std::optional<std::string> number_part(const PageLabelRange& range, std::uint64_t key,
                                       std::size_t index, std::size_t room) {
    // An empty string is not a failure: a range with no style, or with one that is not a known
    // single letter, shows its prefix alone. None is kept for numbers that are too long.
    if (!range.style || range.style->size() != 1) return std::string();
    const char style = (*range.style)[0];
    if (style != 'A' && style != 'D' && style != 'R' && style != 'a' && style != 'r')
        return std::string();
    // The caller picks a range with key <= index, so the difference cannot wrap. With key 10,
    // start 8 and index 11 the number is 1 + 8 = 9. Casting the start first keeps the sum
    // unsigned, so a start near the int64 maximum causes no signed overflow.
    const std::uint64_t number = (index - key) + static_cast<std::uint64_t>(range.start);
    std::optional<std::string> text;
    // The helpers get `room` because these forms can grow with the number itself: letters repeat
    // once per 26, so 1,000,000,000 would need over 38 million of them. A decimal has at most 20
    // digits and is checked afterwards.
    if (style == 'a' || style == 'A')
        text = cos::letter_label(number, room);
    else if (style == 'r' || style == 'R')
        text = cos::roman_numeral(number, room);
    else
        text = fmt::format("{}", number);
    if (!text || text->size() > room) return std::nullopt;
    if (style == 'A' || style == 'R') {
        for (char& c : *text) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

}  // namespace

std::expected<NumberTree, LabelError> walk_number_tree(InspectContext& context, ObjectView root,
                                                       std::vector<std::string>& notes) {
    fz_context* ctx = context.fz();
    NumberTree tree;
    // An explicit stack instead of recursion. It is last in, first out, so the last kid is visited
    // first, and a node's own /Nums is read before its kids. This order decides which range wins
    // when a key occurs twice.
    std::vector<std::pair<ObjectView, int>> stack{{root, 0}};
    std::unordered_set<const void*> visited;
    std::uint64_t budget = kEntryBudget;
    while (!stack.empty()) {
        // Also keeps the decrement below from wrapping. A walk that uses up the budget exactly
        // still succeeds if no node is pending.
        if (budget == 0) return std::unexpected(kTooManyEntries);
        const auto [node, depth] = stack.back();
        stack.pop_back();
        if (depth > kTreeDepth) return std::unexpected(kTooDeep);
        // Nodes are marked when visited, and a second visit is an error even without a cycle, as
        // when two /Kids arrays list the same node.
        if (!visited.insert(identity(node)).second) return std::unexpected(kRepeated);
        --budget;

        if (const std::optional<ObjectView> entry = dict_entry(context, node, "Nums")) {
            const auto nums = followed(context, *entry);
            if (!nums) return std::unexpected(nums.error());
            const std::size_t n = array_length(ctx, *nums);
            // Rounded up, so 5 elements cost 3. The loop below stops at i + 1 < n and ignores a
            // last key without a value.
            const std::uint64_t pairs = n - n / 2;
            if (budget < pairs) return std::unexpected(kTooManyEntries);
            budget -= pairs;
            for (std::size_t i = 0; i + 1 < n; i += 2) {
                const auto key = followed(context, array_element(ctx, *nums, i));
                if (!key) return std::unexpected(key.error());
                // Skipped before its value is followed, so a broken reference behind an unusable
                // key does no harm. Behind a usable key it drops all labels.
                if (key->kind != ObjectKind::Integer || integer_value(ctx, *key) < 0) continue;
                const auto value = followed(context, array_element(ctx, *nums, i + 1));
                if (!value) return std::unexpected(value.error());
                const std::optional<ObjectView> range = node_dictionary(context, *value);
                if (!range) continue;
                const auto start = static_cast<std::uint64_t>(integer_value(ctx, *key));
                // The range visited later replaces the earlier one. Keys count from 0 but the note
                // counts pages from 1.
                if (!tree.insert_or_assign(start, *range).second)
                    notes.push_back(fmt::format(
                        "a range starts on page {} twice; the later one is used", start + 1));
            }
        }
        if (const std::optional<ObjectView> entry = dict_entry(context, node, "Kids")) {
            const auto kids = followed(context, *entry);
            if (!kids) return std::unexpected(kids.error());
            // The ranges already taken from this node's /Nums stay.
            if (kids->kind != ObjectKind::Array) continue;
            const std::size_t k = array_length(ctx, *kids);
            if (budget < k) return std::unexpected(kTooManyEntries);
            budget -= k;
            // The test before the subtraction keeps the unsigned difference from wrapping.
            const std::size_t room =
                stack.size() > kPendingNodes ? 0 : kPendingNodes - stack.size();
            if (k > room) return std::unexpected(kTooManyPending);
            // Found here, before any kid is resolved or pushed.
            if (depth == kTreeDepth && k != 0) return std::unexpected(kTooDeep);
            for (std::size_t i = 0; i < k; ++i) {
                const auto kid = followed(context, array_element(ctx, *kids, i));
                if (!kid) return std::unexpected(kid.error());
                // A kid that is neither dictionary nor stream is passed over, though it has been
                // charged to the budget.
                if (const std::optional<ObjectView> dict = node_dictionary(context, *kid))
                    stack.emplace_back(*dict, depth + 1);
            }
        }
    }
    return tree;
}

std::expected<PageLabelRanges, LabelError> read_page_label_ranges(InspectContext& context,
                                                                  const NumberTree& tree) {
    fz_context* ctx = context.fz();
    PageLabelRanges ranges;
    std::uint64_t all_prefixes = 0;
    for (const auto& [key, dict] : tree) {
        PageLabelRange range;
        // Without an integer /St the start stays at its default 1; zero and negative values are
        // raised to 1.
        if (const std::optional<ObjectView> start = dict_entry(context, dict, "St")) {
            const ObjectView value = resolve_or_self(context, *start);
            if (value.kind == ObjectKind::Integer)
                range.start = std::max<std::int64_t>(integer_value(ctx, value), 1);
        }
        if (const std::optional<ObjectView> prefix = dict_entry(context, dict, "P")) {
            auto text = range_prefix(context, resolve_or_self(context, *prefix));
            if (!text) return std::unexpected(text.error());
            range.prefix = std::move(*text);
        }
        // A running total over all ranges: many prefixes, each within its own limit, could still
        // add up to a large amount of memory.
        all_prefixes = saturating_add(all_prefixes, range.prefix.size());
        if (all_prefixes > kAllPrefixes)
            return std::unexpected("decoded prefixes exceed 4 MiB in total");
        if (const std::optional<ObjectView> style = dict_entry(context, dict, "S")) {
            const ObjectView value = resolve_or_self(context, *style);
            // Stored unchecked, even if longer than one byte; number_part decides what it means.
            if (value.kind == ObjectKind::Name) range.style = std::string(name_bytes(ctx, value));
        }
        ranges.emplace(key, std::move(range));
    }
    return ranges;
}

std::expected<std::vector<std::pair<std::size_t, std::string>>, LabelError> apply_page_labels(
    const PageLabelRanges& ranges, std::size_t page_count, std::vector<std::string>& notes) {
    std::vector<std::pair<std::size_t, std::string>> labels;
    // Pages before the first range get no label, so they need no space. The minimum gives 0
    // instead of a wrapped value when the first range starts past the last page: 2 pages with
    // first key 50 reserve 2 - 2.
    if (!ranges.empty())
        labels.reserve(page_count - std::min<std::size_t>(page_count, ranges.begin()->first));
    std::uint64_t all_labels = 0;
    // Pages go in ascending order, so a range's pages come one after another
    // and a range that reported is the last one that did.
    std::optional<std::uint64_t> last_reported;
    // `next` only moves forward, and the inner loop steps over ranges up to page i, so the work
    // grows with pages plus ranges, not with their product. `current` stays at end() until the
    // first range begins.
    auto next = ranges.begin();
    auto current = ranges.end();
    for (std::size_t i = 0; i < page_count; ++i) {
        while (next != ranges.end() && next->first <= i) current = next++;
        if (current == ranges.end()) continue;
        const auto& [key, range] = *current;
        const std::size_t room = kLabel - range.prefix.size();
        const std::optional<std::string> number = number_part(range, key, i, room);
        if (!number) {
            // An empty optional differs from any key, so the first failure is reported too.
            if (last_reported != key) {
                notes.push_back(fmt::format(
                    "labels from page {} exceed {} UTF-8 bytes; those pages show their physical "
                    "page numbers",
                    saturating_add(key, 1), kLabel));
                last_reported = key;
            }
            continue;
        }
        // No entry means the page keeps the label it already has in the summary.
        if (range.prefix.empty() && number->empty()) continue;
        std::string label;
        label.reserve(range.prefix.size() + number->size());
        label.append(range.prefix).append(*number);
        all_labels = saturating_add(all_labels, label.size());
        if (all_labels > kAllLabels) return std::unexpected("custom labels exceed 4 MiB in total");
        labels.emplace_back(i, std::move(label));
    }
    return labels;
}

// Expects summary.pages to be filled already: its size is the page count, and pages without a
// label of their own keep what is stored there.
void read_page_labels(InspectContext& context, ObjectView catalog, StructureSummary& summary) {
    const std::optional<ObjectView> entry = dict_entry(context, catalog, "PageLabels");
    if (!entry) return;
    std::vector<std::string> notes;
    // The lambda gives all steps one exit for errors. Labels are moved into the summary only at
    // its end, so a failure at any step leaves every page as it was.
    const auto outcome = [&]() -> std::expected<void, LabelError> {
        const auto root_object = followed(context, *entry);
        if (!root_object) return std::unexpected(root_object.error());
        const std::optional<ObjectView> root = node_dictionary(context, *root_object);
        // A root of another kind counts as having no labels, without a warning.
        if (!root) return {};
        const auto tree = walk_number_tree(context, *root, notes);
        if (!tree) return std::unexpected(tree.error());
        const auto ranges = read_page_label_ranges(context, *tree);
        if (!ranges) return std::unexpected(ranges.error());
        auto labels = apply_page_labels(*ranges, summary.pages.size(), notes);
        if (!labels) return std::unexpected(labels.error());
        for (auto& [index, label] : *labels) {
            if (index < summary.pages.size()) summary.pages[index].label = std::move(label);
        }
        return {};
    }();
    // The notes gathered so far are left out here, as they would describe labels that are not
    // shown.
    if (!outcome) {
        summary.warnings.push_back(fmt::format(
            "Page labels were skipped: {}; using physical page numbers.", outcome.error()));
        return;
    }
    for (const std::string& note : notes)
        summary.warnings.push_back(fmt::format("Page labels: {}.", note));
}

}  // namespace ts::inspect
