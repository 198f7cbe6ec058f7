/*
 * Parses content to learn which resource names it uses, then takes unused ones out of a dictionary
 * the caller owns. gather_content_operations flattens a content and its inheriting forms into one
 * list and fails on what it cannot read, while drawn_names records positions and stops at the
 * first form it cannot open. The prune functions consider every entry, the drop functions only the
 * candidates they are given. Operations are gathered before /XObject is reduced, because gathering
 * finds the forms through that dictionary.
 */
#include "redact/resource_pruning.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <unordered_set>

#include "content/content_parser.hpp"
#include "content/joined_content.hpp"
#include "cos/stream.hpp"
#include "redact/resource_dictionaries.hpp"

namespace ts::redact {
namespace {

using content::Operation;

// An operand and its operator may fall in different streams of one content, so the streams are
// parsed as a single run of bytes. The space between them keeps the last token of one stream from
// merging with the first token of the next.
content::ParsedContent parse_joined(std::span<const cos::Bytes> content) {
    const content::JoinedContent joined = content::join_with_spaces(content);
    return content::parse_content(joined.bytes, joined.stream_ends);
}

cos::PdfError inspection_error(std::string_view what) {
    return cos::PdfError::syntax("redaction could not fully inspect " + std::string(what), 0);
}

// The pointer refers into `op`, so it is good only while that operation stays in place.
const std::string* drawn_name(const Operation& op) {
    if (op.op != "Do" || op.operands.empty()) return nullptr;
    const cos::Name* name = op.operands[0].as_name();
    return name ? &name->bytes : nullptr;
}

const std::string* marked_name(const Operation& op) {
    // Operand 0 is the tag and operand 1 the property list. A list written inline as a dictionary
    // is not a name, so it gives null and uses no /Properties entry.
    if ((op.op != "BDC" && op.op != "DP") || op.operands.size() < 2) return nullptr;
    const cos::Name* name = op.operands[1].as_name();
    return name ? &name->bytes : nullptr;
}

bool is_form(const cos::Stream& stream) {
    const cos::Object* subtype = dict_get(stream.dict, "Subtype");
    return subtype != nullptr && subtype->is_name("Form");
}

// A /Resources value that does not resolve to a dictionary counts as none here, whereas
// walk_drawn_names stops at the mere presence of the key.
bool has_own_resources(const cos::Document& document, const cos::Stream& form) {
    const cos::Object* resources = dict_get(form.dict, "Resources");
    return resources != nullptr && resolved_dictionary(document, *resources).has_value();
}

// An emptied dictionary takes its key with it, so no empty entry is left in `resources`.
void store_or_remove(cos::Dictionary& resources, std::string_view key, cos::Dictionary value) {
    if (value.empty()) {
        cos::dict_remove(resources, key);
    } else {
        cos::dict_set(resources, key, cos::Object(std::move(value)));
    }
}

// State shared by all levels of one recursive walk. `position` and `bytes_left` run on across
// forms, so positions are comparable between levels and the decode limit covers the walk as a
// whole.
struct NameWalk {
    const cos::Document& document;
    const cos::Dictionary& xobjects;
    ObjectIdSet& visited;
    DrawnNames& names;
    std::size_t position = 0;
    std::size_t bytes_left = cos::kFullDecodeLimit;
};

// False once a form could not be inspected: nothing after it counts.
bool walk_drawn_names(NameWalk& walk, std::span<const cos::Bytes> content, std::uint32_t depth) {
    const content::ParsedContent parsed = parse_joined(content);
    for (const Operation& op : parsed.operations) {
        const std::string* name = drawn_name(op);
        if (name == nullptr) continue;
        // try_emplace keeps the earliest position of a name, though `position` advances on every
        // draw, repeated or not.
        walk.names.first_use.try_emplace(*name, walk.position++);
        const cos::Object* entry = dict_get(walk.xobjects, *name);
        const cos::Reference* ref = entry ? entry->as_ref() : nullptr;
        if (ref == nullptr) continue;
        const cos::SharedObject object = cos::get_object(walk.document, ref->number);
        const cos::Stream* form = object->as_stream();
        if (form == nullptr || !is_form(*form) || dict_contains(form->dict, "Resources")) continue;
        // Each form is opened once, which also ends cycles of forms that draw each other.
        if (!walk.visited.insert(*ref).second) continue;
        // Forms met at depths 0 to 11 are decoded; one met at depth 12 is turned into an error and
        // handled like a stream that fails to decode.
        const cos::PdfResult<cos::Bytes> bytes =
            depth > 11 ? std::unexpected(cos::PdfError::decode("nested too deep"))
                       : cos::decode_stream(*form, walk.bytes_left);
        if (!bytes) {
            walk.names.unknown_at = walk.position++;
            return false;
        }
        // If the first form decodes to 100 MiB, the next one is decoded with a limit of 924 MiB.
        walk.bytes_left -= bytes->size();
        // The failure passes up through every level, so no later draw is recorded and `unknown_at`
        // is set only once.
        if (!walk_drawn_names(walk, std::span(&*bytes, 1), depth + 1)) return false;
    }
    return true;
}

}  // namespace

cos::PdfResult<std::vector<Operation>> gather_content_operations(
    const cos::Document& document, const cos::Dictionary& resources,
    std::span<const cos::Bytes> content) {
    content::ParsedContent parsed = parse_joined(content);
    // Skipped operations count as failure too: a name used in an unread part would otherwise look
    // unused and be removed.
    if (parsed.skipped != 0 || parsed.error || parsed.operations.size() > kMaxGatheredOperations) {
        return std::unexpected(inspection_error("property resources"));
    }
    std::vector<Operation> operations = std::move(parsed.operations);
    const cos::Dictionary xobjects = resolve_subdictionary(document, resources, "XObject");
    ObjectIdSet visited;
    // The loop goes by index and reads the size again each time because the list grows inside it.
    // Operations appended from a form are visited in turn, which is how forms within forms are
    // found; an iterator would be invalidated by the append.
    for (std::size_t i = 0; i < operations.size(); ++i) {
        const std::string* name = drawn_name(operations[i]);
        if (name == nullptr || xobjects.empty()) continue;
        // One dictionary serves every level, since only forms without resources of their own are
        // expanded.
        const cos::Object* entry = dict_get(xobjects, *name);
        const cos::Reference* ref = entry ? entry->as_ref() : nullptr;
        if (ref == nullptr || !visited.insert(*ref).second) continue;
        const cos::SharedObject object = cos::get_object(document, ref->number);
        const cos::Stream* form = object->as_stream();
        if (form == nullptr || !is_form(*form) || has_own_resources(document, *form)) continue;
        cos::PdfResult<cos::Bytes> bytes = cos::decode_stream(*form, cos::kFullDecodeLimit);
        if (!bytes) return std::unexpected(bytes.error());
        content::ParsedContent nested = content::parse_content(*bytes, {});
        // The sum is checked before appending, so the returned list never exceeds
        // kMaxGatheredOperations.
        if (visited.size() > kMaxGatheredOperations || nested.skipped != 0 || nested.error ||
            operations.size() + nested.operations.size() > kMaxGatheredOperations) {
            return std::unexpected(inspection_error("inherited form resources"));
        }
        std::ranges::move(nested.operations, std::back_inserter(operations));
    }
    return operations;
}

// Suppose a content draws A and then B, and B cannot be decoded: A is at 0, B at 1 and
// `unknown_at` is 2. A and B are Used, because the drawing of B itself was seen, and any other
// name is Unknown. Unused is answered only after a complete walk.
NameUse DrawnNames::use(std::string_view name) const {
    const auto found = first_use.find(std::string(name));
    if (found != first_use.end() && (!unknown_at || found->second < *unknown_at)) {
        return NameUse::Used;
    }
    return unknown_at ? NameUse::Unknown : NameUse::Unused;
}

// A form already in `visited` is not opened, so a set carried over from an earlier walk hides the
// names drawn inside its forms.
DrawnNames drawn_names(const cos::Document& document, std::span<const cos::Bytes> content,
                       const cos::Dictionary& xobjects, std::uint32_t depth, ObjectIdSet& visited) {
    DrawnNames names;
    NameWalk walk{document, xobjects, visited, names};
    // The result can be ignored because a walk that stopped early has set `unknown_at`.
    walk_drawn_names(walk, content, depth);
    return names;
}

NameUse walk_form_resources(const cos::Document& document, std::span<const cos::Bytes> content,
                            const cos::Dictionary& xobjects, std::string_view sought,
                            std::uint32_t depth, ObjectIdSet& visited) {
    return drawn_names(document, content, xobjects, depth, visited).use(sought);
}

cos::PdfResult<std::vector<cos::Object>> prune_properties(const cos::Document& document,
                                                          cos::Dictionary& resources,
                                                          std::span<const cos::Bytes> content) {
    cos::Dictionary properties = resolve_subdictionary(document, resources, "Properties");
    // With no properties to prune, the content is not parsed at all, so unreadable content is no
    // error in this case.
    if (properties.empty()) return std::vector<cos::Object>{};
    auto operations = gather_content_operations(document, resources, content);
    if (!operations) return std::unexpected(operations.error());
    std::unordered_set<std::string> used;
    for (const Operation& op : *operations) {
        if (const std::string* name = marked_name(op)) used.insert(*name);
    }
    std::vector<cos::Object> removed;
    std::erase_if(properties.entries, [&](cos::DictEntry& entry) {
        if (used.contains(entry.key)) return false;
        removed.push_back(std::move(entry.value));
        return true;
    });
    // This runs even when nothing was removed, so a /Properties that was a reference becomes a
    // direct dictionary. On the error path above, `resources` is left untouched.
    store_or_remove(resources, "Properties", std::move(properties));
    return removed;
}

cos::PdfResult<void> prune_xobjects(const cos::Document& document, cos::Dictionary& resources,
                                    const cos::Bytes& content) {
    // The list includes the draws of inheriting forms, whose names are looked up in this same
    // dictionary; counting only the content's own would remove objects those forms still need.
    auto operations = gather_content_operations(document, resources, std::span(&content, 1));
    if (!operations) return std::unexpected(operations.error());
    std::unordered_set<std::string> drawn;
    for (const Operation& op : *operations) {
        if (const std::string* name = drawn_name(op)) drawn.insert(*name);
    }
    cos::Dictionary xobjects = resolve_subdictionary(document, resources, "XObject");
    std::erase_if(xobjects.entries,
                  [&](const cos::DictEntry& entry) { return !drawn.contains(entry.key); });
    cos::dict_set(resources, "XObject", cos::Object(std::move(xobjects)));
    return {};
}

cos::PdfResult<bool> drop_unused_properties(const cos::Document& document,
                                            cos::Dictionary& resources,
                                            std::span<const std::string> candidates,
                                            std::span<const std::vector<cos::Bytes>> contents) {
    if (candidates.empty()) return false;
    std::unordered_set<std::string> used;
    // A name used by any one of the contents stays, so the uses of all of them are collected
    // before anything is removed. A content that cannot be read ends the call with `resources`
    // unchanged.
    for (const std::vector<cos::Bytes>& content : contents) {
        auto operations = gather_content_operations(document, resources, content);
        if (!operations) return std::unexpected(operations.error());
        for (const Operation& op : *operations) {
            if (const std::string* name = marked_name(op)) used.insert(*name);
        }
    }
    cos::Dictionary properties = resolve_subdictionary(document, resources, "Properties");
    bool changed = false;
    for (const std::string& name : candidates) {
        if (used.contains(name)) continue;
        while (cos::dict_remove(properties, name)) changed = true;
    }
    // Candidates that were not in the dictionary leave `changed` false, and /Properties then keeps
    // its form, reference or direct.
    if (changed) store_or_remove(resources, "Properties", std::move(properties));
    return changed;
}

namespace {

// The glyph procedures of a Type 3 font without /Resources look names up in the page's resources.
// gather_content_operations does not read those procedures, so a pattern they paint with would
// seem unused.
bool has_glyphs_painting_with_page_resources(const cos::Document& document,
                                             const cos::Dictionary& resources) {
    const cos::Dictionary fonts = resolve_subdictionary(document, resources, "Font");
    return std::ranges::any_of(fonts.entries, [&](const cos::DictEntry& entry) {
        const std::optional<cos::Dictionary> font = resolved_dictionary(document, entry.value);
        return font && cos::dict_get_name(*font, "Subtype") == "Type3" &&
               !cos::dict_contains(*font, "Resources");
    });
}

// The pointers refer to names inside the operations being scanned, which must outlive them. Null
// means that no named pattern is chosen for that side.
struct ChosenPatterns {
    const std::string* fill = nullptr;
    const std::string* stroke = nullptr;
};

// Text, inline images and Do stand in both this list and the stroke list, since the operator alone
// does not tell which colour applies. Counting both can only keep a pattern too many.
bool paints_with_fill(std::string_view op) {
    static constexpr std::array<std::string_view, 13> ops{"f",  "F",  "f*", "B",  "B*", "b", "b*",
                                                          "Tj", "TJ", "'",  "\"", "BI", "Do"};
    return std::ranges::find(ops, op) != ops.end();
}

bool paints_with_stroke(std::string_view op) {
    static constexpr std::array<std::string_view, 12> ops{"S",  "s",  "B", "B*", "b",  "b*",
                                                          "Tj", "TJ", "'", "\"", "BI", "Do"};
    return std::ranges::find(ops, op) != ops.end();
}

// The patterns something is painted with: the colour chosen by a named
// "scn" or "SCN", saved and restored with "q" and "Q", is used by the
// paths, text, inline images and XObjects (a form paints with the colour
// it is drawn with) that follow while it is chosen.
std::unordered_set<std::string> painted_patterns(std::span<const Operation> operations) {
    std::unordered_set<std::string> painted;
    // In "/P1 scn q /P2 scn f Q S", f paints with P2, Q brings back P1, and S strokes with no
    // pattern chosen. Only P2 is painted, though P1 was chosen too.
    ChosenPatterns chosen;
    std::vector<ChosenPatterns> saved;
    for (const Operation& op : operations) {
        const std::string& o = op.op;
        if (o == "q") {
            saved.push_back(chosen);
        } else if (o == "Q") {
            // A Q without a matching q leaves the chosen patterns as they are.
            if (!saved.empty()) {
                chosen = saved.back();
                saved.pop_back();
            }
        } else if (o == "scn" || o == "SCN" || o == "sc" || o == "SC" || o == "cs" || o == "CS" ||
                   o == "g" || o == "G" || o == "rg" || o == "RG" || o == "k" || o == "K") {
            // The pattern name is the last operand, as colour components may come before it. The
            // other colour operators give null, so they clear the pattern chosen before.
            const cos::Name* name = (o == "scn" || o == "SCN") && !op.operands.empty()
                                        ? op.operands.back().as_name()
                                        : nullptr;
            // Operators for the stroke colour begin with a capital, such as SCN or RG, and their
            // fill counterparts with a small letter.
            const bool stroke = std::isupper(static_cast<unsigned char>(o.front())) != 0;
            (stroke ? chosen.stroke : chosen.fill) = name ? &name->bytes : nullptr;
        } else {
            if (chosen.fill && paints_with_fill(o)) painted.insert(*chosen.fill);
            if (chosen.stroke && paints_with_stroke(o)) painted.insert(*chosen.stroke);
        }
    }
    return painted;
}

}  // namespace

void drop_unused_patterns(const cos::Document& document, cos::Dictionary& resources,
                          std::span<const std::string> candidates,
                          std::span<const cos::Bytes> content) {
    if (candidates.empty()) return;
    cos::Dictionary patterns = resolve_subdictionary(document, resources, "Pattern");
    if (patterns.empty() || has_glyphs_painting_with_page_resources(document, resources)) return;
    auto operations = gather_content_operations(document, resources, content);
    // The function reports no error; unreadable content simply leaves every candidate in place.
    if (!operations) return;
    const std::unordered_set<std::string> painted = painted_patterns(*operations);
    bool changed = false;
    for (const std::string& name : candidates) {
        if (painted.contains(name)) continue;
        while (cos::dict_remove(patterns, name)) changed = true;
    }
    if (changed) store_or_remove(resources, "Pattern", std::move(patterns));
}

void drop_unused_xobject_names(cos::Dictionary& xobjects, std::span<const std::string> candidates,
                               std::span<const cos::Bytes> content) {
    if (candidates.empty()) return;
    const content::ParsedContent parsed = parse_joined(content);
    std::unordered_set<std::string> drawn;
    // Only Do operators in the content itself count here; the forms it draws are not opened.
    for (const Operation& op : parsed.operations) {
        if (const std::string* name = drawn_name(op)) drawn.insert(*name);
    }
    for (const std::string& name : candidates) {
        // Every entry of the name goes: a duplicate key would keep the old
        // object reachable.
        if (!drawn.contains(name)) {
            while (cos::dict_remove(xobjects, name)) {
            }
        }
    }
}

}  // namespace ts::redact
