/*
 * Collects, for each marked-content id, the bytes of the operations inside its sequences and
 * whether any of them paints, then compares two such maps to find the ids that changed or no
 * longer draw. Operations are written anew from their parsed form, so a difference in spacing
 * alone is not a change. Both maps of a comparison draw on one byte budget, the old content first,
 * and running out of it gives no result at all.
 */
#include "redact/marked_content_map.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "content/content_parser.hpp"
#include "content/content_writer.hpp"
#include "redact/resource_dictionaries.hpp"

namespace ts::redact {
namespace {

using content::Operation;

bool non_empty_string(const cos::Object& object) {
    const cos::PdfString* text = object.as_string();
    return text != nullptr && !text->bytes.empty();
}

// Decides by operator, and for text by whether there is at least one byte to show, so () Tj paints
// nothing. Colour, clipping and position are not considered: a fill counts even if it would leave
// no visible trace.
bool paints(const Operation& op) {
    static const std::unordered_set<std::string_view> always{"B",  "F",  "S",  "b",  "f",  "s",
                                                             "B*", "b*", "f*", "sh", "Do", "BI"};
    if (always.contains(op.op)) return true;
    if (op.op == "Tj" || op.op == "'" || op.op == "\"") {
        // The string comes last for all three operators; the double quote operator has two spacing
        // numbers before it.
        return !op.operands.empty() && non_empty_string(op.operands.back());
    }
    if (op.op == "TJ") {
        const cos::Array* items = op.operands.empty() ? nullptr : op.operands[0].as_array();
        // Numbers in the array are mere spacing, so [-667] TJ does not paint.
        return items != nullptr && std::ranges::any_of(*items, non_empty_string);
    }
    return false;
}

std::optional<std::int64_t> mcid_of(const cos::Document& document, const cos::Object& value) {
    const std::optional<cos::Dictionary> list = resolved_dictionary(document, value);
    return list ? cos::dict_get_int(*list, "MCID") : std::nullopt;
}

// The first entry of each key: /Properties may be large and every BDC looks
// a name up in it.
std::unordered_map<std::string_view, const cos::Object*> index_first(
    const cos::Dictionary& properties) {
    std::unordered_map<std::string_view, const cos::Object*> index;
    // Keys and values point into the dictionary passed in, which must outlive the index and stay
    // unchanged.
    for (const cos::DictEntry& entry : properties.entries)
        index.try_emplace(entry.key, &entry.value);
    return index;
}

}  // namespace

std::optional<MarkedContentMap> marked_content_map(const cos::Document& document,
                                                   const cos::Dictionary& resources,
                                                   std::span<const std::uint8_t> content,
                                                   std::size_t& budget) {
    const content::ParsedContent parsed = content::parse_content(content, {});
    const cos::Dictionary properties = resolve_subdictionary(document, resources, "Properties");
    const auto by_name = index_first(properties);
    MarkedContentMap map;
    // One level per open sequence; only the MCID levels are kept apart,
    // since only they collect bytes.
    std::vector<bool> levels;
    // Pointers to the map's values are safe to keep here, because an unordered_map does not move
    // its elements when it grows.
    std::vector<MarkedContentEntry*> open;
    cos::Bytes written;
    for (const Operation& op : parsed.operations) {
        if (op.op == "EMC") {
            if (levels.empty()) continue;
            // The flag tells whether the level being closed had an id. Popping without that check
            // would end an outer id too early, at the EMC of an inner sequence that has none.
            if (levels.back()) open.pop_back();
            levels.pop_back();
            continue;
        }
        if (op.op == "BMC" || op.op == "BDC") {
            std::optional<std::int64_t> mcid;
            if (op.op == "BDC" && op.operands.size() >= 2) {
                const cos::Object& list = op.operands[1];
                if (const cos::Name* name = list.as_name()) {
                    const auto found = by_name.find(name->bytes);
                    if (found != by_name.end()) mcid = mcid_of(document, *found->second);
                } else {
                    mcid = mcid_of(document, list);
                }
            }
            // A sequence without a usable id still takes a level, so that its EMC is matched to
            // it.
            levels.push_back(mcid.has_value());
            // The entry is created even if the sequence turns out empty, so the id counts as
            // present. A later sequence with the same id adds to the same entry.
            if (mcid) open.push_back(&map[*mcid]);
            continue;
        }
        if (open.empty()) continue;
        written.clear();
        (void)content::write_operation(op, written);
        const bool painting = paints(op);
        for (MarkedContentEntry* entry : open) {
            // Checked before the subtraction, as the unsigned budget would wrap around. With 10
            // bytes left and a 6-byte operation under two ids, the first takes 6 and the second is
            // refused with 4 left.
            if (written.size() > budget) return std::nullopt;
            budget -= written.size();
            entry->bytes.insert(entry->bytes.end(), written.begin(), written.end());
            entry->paints = entry->paints || painting;
        }
    }
    return map;
}

std::optional<MarkedContentChanges> compare_marked_content(
    const cos::Document& document, const cos::Dictionary& resources,
    std::span<const std::uint8_t> old_content, std::span<const std::uint8_t> new_content) {
    std::size_t budget = kMarkedContentBytes;
    const auto old_map = marked_content_map(document, resources, old_content, budget);
    if (!old_map) return std::nullopt;
    // Receives what the old map left of the budget, so the two together stay within the limit.
    const auto new_map = marked_content_map(document, resources, new_content, budget);
    if (!new_map) return std::nullopt;
    MarkedContentChanges changes;
    // Walks the old ids, so an id that appears only in the new content is not reported.
    for (const auto& [mcid, entry] : *old_map) {
        const auto now = new_map->find(mcid);
        if (now == new_map->end()) {
            changes.changed.insert(mcid);
            changes.gone.insert(mcid);
            continue;
        }
        if (now->second.bytes != entry.bytes) changes.changed.insert(mcid);
        // Asks about the new content alone: an id that drew nothing before either is listed as
        // gone, even when its bytes are the same and it is not in changed.
        if (!now->second.paints) changes.gone.insert(mcid);
    }
    return changes;
}

}  // namespace ts::redact
