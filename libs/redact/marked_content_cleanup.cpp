// After redaction, the marked-content sequences that lost or changed
// something lose the texts that could repeat what was removed.
#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

#include "redact/interpreter.hpp"
#include "redact/resource_dictionaries.hpp"

namespace ts::redact::detail {
namespace {

using content::Operation;

// With an image missing on either side, the two are equal only if both lack one. A shared image is
// settled by its pointer, which saves comparing the data.
bool same_inline_image(const Operation& a, const Operation& b) {
    if (!a.inline_image || !b.inline_image) return a.inline_image == b.inline_image;
    if (a.inline_image == b.inline_image) return true;
    const content::InlineImage& x = *a.inline_image;
    const content::InlineImage& y = *b.inline_image;
    return x.data == y.data && cos::dictionaries_equal(x.dictionary, y.dictionary);
}

// The position is part of the comparison, so an equal operation from elsewhere in the content does
// not pass for this one.
bool same_operation(const Operation& a, const Operation& b) {
    return a.op == b.op && a.start == b.start && a.end == b.end &&
           std::ranges::equal(a.operands, b.operands, cos::objects_equal) &&
           same_inline_image(a, b);
}

// Takes either form of a BDC's second operand: a name to look up in Properties, or the dictionary
// or a reference to it. The result is a separate copy that the caller may edit; an unknown name
// gives none.
std::optional<cos::Dictionary> property_list(const cos::Document& document,
                                             const cos::Dictionary& properties,
                                             const cos::Object& operand) {
    if (const cos::Name* name = operand.as_name()) {
        const cos::Object* found = dict_get(properties, name->bytes);
        if (found == nullptr) return std::nullopt;
        return resolved_dictionary(document, *found);
    }
    return resolved_dictionary(document, operand);
}

// The starts of the sequences around an operation that did not survive.
std::unordered_set<std::size_t> affected_sequences(std::span<const Operation> parsed,
                                                   const std::unordered_set<std::size_t>& kept) {
    std::unordered_set<std::size_t> affected;
    std::vector<std::size_t> open;
    for (const Operation& op : parsed) {
        if (op.op == "BDC" || op.op == "BMC") {
            open.push_back(op.start);
        } else if (op.op == "EMC") {
            // A stray EMC with nothing open is ignored, so the stack is not popped while empty.
            if (!open.empty()) open.pop_back();
        } else if (kept.empty() || !kept.contains(op.start)) {
            // Every level open at this point is marked, not just the innermost, because the text
            // of an outer sequence may also repeat what was lost further in.
            affected.insert(open.begin(), open.end());
        }
    }
    return affected;
}

}  // namespace

// Works out which parsed operations came through unaltered, marks the sequences around the rest,
// then strips the tags of those sequences in the outputs. It has to run once the outputs are
// complete, since an operation not found there counts as removed.
void clean_marked_content(Interpreter& in, std::span<const Operation> parsed) {
    // The map points into the parsed operations, which must stay in place until the comparison is
    // done.
    std::unordered_map<std::size_t, const Operation*> by_start;
    by_start.reserve(parsed.size());
    for (const Operation& op : parsed) by_start.try_emplace(op.start, &op);
    std::unordered_set<std::size_t> kept;
    for (const StreamOutput& output : in.outputs) {
        for (const Operation& op : output.operations) {
            const auto found = by_start.find(op.start);
            // A matching start is not enough: a text operation that comes out with other operands
            // counts as lost, so its sequences are cleaned too.
            if (found != by_start.end() && same_operation(*found->second, op))
                kept.insert(op.start);
        }
    }
    const std::unordered_set<std::size_t> affected = affected_sequences(parsed, kept);
    if (affected.empty()) return;
    const cos::Dictionary properties =
        resolve_subdictionary(in.document, in.resources, "Properties");
    // Entries other than these stay, above all MCID, which ties the sequence to the structure
    // tree.
    static constexpr std::array<std::string_view, 4> kTexts{"ActualText", "Alt", "E", "T"};
    for (StreamOutput& output : in.outputs) {
        for (Operation& op : output.operations) {
            if (op.op != "BDC" || op.operands.size() < 2 || !affected.contains(op.start)) continue;
            // Inserted operations have no place and are never a parsed BDC.
            if (op.start == 0 && op.end == 0) continue;
            std::optional<cos::Dictionary> list =
                property_list(in.document, properties, op.operands[1]);
            if (!list) continue;
            bool stripped = false;
            // Removal repeats until nothing is found, since a dictionary can hold the same key
            // more than once and one leftover entry would keep the text.
            for (std::string_view key : kTexts) {
                while (cos::dict_remove(*list, key)) stripped = true;
            }
            if (!stripped) continue;
            // The stripped list is written inline even where the operand was a name. The entry in
            // Properties is left alone, as sequences that lost nothing may share it.
            op.operands[1] = cos::Object(std::move(*list));
            output.changed = true;
            in.context.report.get().marked_content_cleaned += 1;
        }
    }
}

}  // namespace ts::redact::detail
