/*
 * Answers one question at a time and leaves the looping to the caller: the two next_ functions
 * move a cursor held in their state struct and return nothing at the end. prune_field is the one
 * function here that writes to the document. It recurses through /Kids with one shared
 * FieldPruning, so verdicts carry over between calls that use the same state. The state structs
 * refer to the caller's sets and maps, which must outlive them.
 */
#include "edit/flatten_support.hpp"

#include "annot/comment_model.hpp"
#include "content/content_writer.hpp"

namespace ts::edit {
namespace {

// The reference when it names a stream object.
std::optional<cos::Reference> stream_reference(const cos::Document& document,
                                               const cos::Object* value) {
    const cos::Reference* ref = value ? value->as_ref() : nullptr;
    if (!ref || !cos::get_object(document, ref->number)->as_stream()) return std::nullopt;
    return *ref;
}

}  // namespace

std::optional<cos::Reference> normal_appearance_ref(const cos::Document& document,
                                                    const cos::Dictionary& annot) {
    const cos::Object* ap = cos::dict_get(annot, "AP");
    if (!ap) return std::nullopt;
    const cos::SharedObject ap_object = cos::resolve_object(document, *ap);
    const cos::Dictionary* ap_dict = cos::dictionary_of(*ap_object);
    if (!ap_dict) return std::nullopt;
    const cos::Object* normal = cos::dict_get(*ap_dict, "N");
    if (!normal) return std::nullopt;
    // A stream in /N wins before /AS is read, so "/N 6 0 R /AS /Whatever" gives object 6.
    if (auto direct = stream_reference(document, normal)) return direct;
    const cos::SharedObject states = cos::resolve_object(document, *normal);
    const cos::Dictionary* states_dict = cos::dictionary_of(*states);
    const std::optional<std::string_view> state = cos::dict_get_name(annot, "AS");
    if (!states_dict || !state) return std::nullopt;
    return stream_reference(document, cos::dict_get(*states_dict, *state));
}

std::optional<cos::Object> next_kept_element(KeptElements& state) {
    while (state.position < state.elements.size()) {
        // The cursor moves before the checks, so a skipped element is consumed too.
        const std::size_t at = state.position++;
        const cos::Object& element = state.elements[at];
        if (state.removed_positions.contains(at)) continue;
        // The generation counts: removing 9 0 leaves 9 1 in place.
        if (const cos::Reference* ref = element.as_ref();
            ref && state.removed_references.contains(*ref)) {
            continue;
        }
        return cos::clone_object(element);
    }
    return std::nullopt;
}

bool prune_field(cos::Document& document, cos::Reference field, FieldPruning& pruning,
                 std::size_t depth) {
    // Past the limit even a removed field stays: at depth 64 it goes, at 65 it is kept.
    if (pruning.removed.contains(field)) return depth > kMaxFieldDepth;
    // This answer is not stored in judged, since the same field may be reached by a shorter path.
    if (depth > kMaxFieldDepth) return true;
    if (auto known = pruning.judged.find(field); known != pruning.judged.end()) {
        return known->second;
    }
    // A cycle back to a field being walked: that field stays as it is.
    if (!pruning.walking.insert(field).second) return true;

    bool stays = true;
    const cos::SharedObject object = cos::get_object(document, field.number);
    if (const cos::Dictionary* dict = cos::dictionary_of(*object)) {
        const cos::Object* kids = cos::dict_get(*dict, "Kids");
        const cos::SharedObject kids_object =
            kids ? cos::resolve_object(document, *kids) : cos::SharedObject();
        if (const cos::Array* array = kids_object ? kids_object->as_array() : nullptr) {
            cos::Array kept;
            for (const cos::Object& kid : *array) {
                const cos::Reference* ref = kid.as_ref();
                // A kid that is not a reference is kept unjudged.
                if (!ref || prune_field(document, *ref, pruning, depth + 1)) {
                    kept.push_back(cos::clone_object(kid));
                }
            }
            // A /Kids array that was empty from the start also makes the field go.
            stays = !kept.empty();
            // Without a lost kid nothing is stored, so the field does not become a changed object.
            if (kept.size() < array->size()) {
                cos::Object copy = cos::clone_object(*cos::get_object(document, field.number));
                if (cos::Dictionary* copy_dict =
                        copy.as_stream() ? &copy.as_stream()->dict : copy.as_dict()) {
                    cos::dict_set(*copy_dict, "Kids", cos::Object(std::move(kept)));
                    cos::set_object(document, field.number, field.generation, std::move(copy));
                }
            }
        } else if (pruning.keep_leaves) {
            // Reached only without a /Kids array; with no list given, the leaf stays.
            stays = pruning.keep_leaves->contains(field);
        }
    }
    // Off the path again: a second path to this field must find its verdict, not a cycle.
    pruning.walking.erase(field);
    pruning.judged.emplace(field, stays);
    return stays;
}

std::optional<EditResult<std::pair<ByteRange, std::string>>> next_operation_replacement(
    OperationReplacements& state) {
    if (state.next == state.changed.end()) return std::nullopt;
    // Advances before anything can fail, so a further call goes on to the next entry.
    const auto& [index, operation] = *state.next++;
    if (index >= state.operations.size()) {
        return edit_failure("an added item placement is missing");
    }
    cos::Bytes text;
    if (auto written = content::write_operation(operation, text); !written) {
        return edit_failure(written.error().message());
    }
    // The old range ends with the operator, so a newline here would be an extra byte.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    const content::Operation& old = state.operations[index];
    return std::pair{ByteRange{old.start, old.end}, std::string(text.begin(), text.end())};
}

}  // namespace ts::edit
