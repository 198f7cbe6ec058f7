/*
 * Walks form-field trees to gather full names and to plan or carry out renames where names clash.
 * collect_field_roots supplies the starting references, and collect_field_names and
 * rename_field_tree descend from them through /Kids, building each full name from the parent's. A
 * NameSet of taken names is carried from walk to walk and grows as fields are met, so the earlier
 * holder of a name keeps it and a later one is renamed. VisitedFields keeps shared or cyclic kids
 * from being walked twice in one pass.
 */
#include "organize/field_names.hpp"

#include "organize/dictionary_like.hpp"
#include "organize/page_refs.hpp"

namespace ts::organize {
namespace {

// The root is level 0, so levels 0 to 32 are entered.
constexpr std::uint8_t kMaxFieldDepth = 33;
constexpr int kMaxWidgetClimb = 32;

std::string partial_name(const cos::Document& document, const cos::Dictionary& field) {
    const cos::Object* value = cos::dict_get(field, "T");
    if (!value) return {};
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    // A /T that is missing, or is not a string, gives an empty name, and the field then counts as
    // unnamed. Names are compared after decoding, so the same text in two PDF encodings still
    // clashes.
    const cos::PdfString* text = resolved->as_string();
    return text ? cos::decode_text_string(text->bytes) : std::string{};
}

std::vector<cos::Reference> kid_references(const cos::Document& document,
                                           const cos::Dictionary& field) {
    std::vector<cos::Reference> kids;
    for (const cos::Object& kid : array_at(document, field, "Kids")) {
        // A kid written directly in the array has no object number, so it could be neither tracked
        // as visited nor rewritten later, and it is left out.
        if (const cos::Reference* reference = kid.as_ref()) kids.push_back(*reference);
    }
    return kids;
}

// The field object to walk, when it is new to this pass and within depth.
const cos::Dictionary* enter_field(const cos::Document& document, cos::Reference field,
                                   VisitedFields& visited, std::uint8_t depth,
                                   cos::SharedObject& holder) {
    // Depth is tested first, so a field found too deep is not marked as visited and can still be
    // entered by a shorter path.
    if (depth >= kMaxFieldDepth || !visited.insert(field).second) return nullptr;
    // The returned dictionary points into this object, so the caller must keep `holder` alive
    // while using it.
    holder = cos::get_object(document, field.number);
    return dictionary_of(*holder);
}

// The first counter n for which the renamed field's full name is free.
// Names are only ever added to the set, so each clashing name's search
// resumes where its last one ended and a large form stays linear.
class RenameCounters {
  public:
    // Returns the new partial name and the new full name. The caller has to add the full name to
    // `names` itself.
    std::pair<std::string, std::string> free_name(const std::string& parent,
                                                  const std::string& partial,
                                                  const std::string& full, const NameSet& names) {
        std::uint64_t& next = next_[full];
        // A key seen for the first time starts at zero, and suffixes begin at 1. With "Name" and
        // "Name-1" taken, the search tries 1, returns "Name-2" and leaves the counter at 3.
        if (next == 0) next = 1;
        for (;; ++next) {
            std::string candidate = partial + "-" + std::to_string(next);
            std::string candidate_full = join_field_name(parent, candidate);
            if (!names.contains(candidate_full)) {
                ++next;
                return {std::move(candidate), std::move(candidate_full)};
            }
        }
    }

  private:
    // Maps a clashing full name to the next suffix worth trying.
    std::unordered_map<std::string, std::uint64_t> next_;
};

// Only plans: the renames go to `out` and the document stays unchanged. A parent is handled before
// its kids because their full names depend on the name it ends up with.
void rename_field_tree(const cos::Document& document, cos::Reference field,
                       const std::string& parent_name, NameSet& names, VisitedFields& visited,
                       std::uint8_t depth, std::vector<FieldRename>& out,
                       RenameCounters& counters) {
    cos::SharedObject holder;
    const cos::Dictionary* dict = enter_field(document, field, visited, depth, holder);
    if (!dict) return;
    std::string partial = partial_name(document, *dict);
    // An unnamed field, such as a widget that is merely a kid of its field, adds nothing to the
    // path. It is not checked for clashes, and its kids are named directly under `parent_name`.
    if (!partial.empty()) {
        const std::string full = join_field_name(parent_name, partial);
        if (names.contains(full)) {
            auto [candidate, candidate_full] =
                counters.free_name(parent_name, partial, full, names);
            names.insert(candidate_full);
            // The candidate is copied into the plan before the next line moves it away.
            out.push_back({candidate, full, field, candidate_full});
            partial = std::move(candidate);
        } else {
            names.insert(full);
        }
    }
    // Kids continue from the planned name. Once "Widgeted" becomes "Widgeted-1", its kid is
    // checked as "Widgeted-1.Widgeted" and usually needs no rename of its own.
    const std::string name = join_field_name(parent_name, partial);
    for (const cos::Reference kid : kid_references(document, *dict)) {
        rename_field_tree(document, kid, name, names, visited, depth + 1, out, counters);
    }
}

}  // namespace

std::string join_field_name(std::string_view parent, std::string_view partial) {
    // An empty side adds no dot, so "" and "a" give "a", not ".a".
    if (parent.empty()) return std::string(partial);
    if (partial.empty()) return std::string(parent);
    std::string joined(parent);
    joined += '.';
    joined += partial;
    return joined;
}

// A missing catalog or form just adds no roots; only a failure to list the pages is an error. The
// result can name one field several times, for instance once from /Fields and again from each of
// its widgets, and the walks skip the repeats through their visited set.
OrganizeResult<std::vector<cos::Reference>> collect_field_roots(const cos::Document& document) {
    std::vector<cos::Reference> roots;
    if (const auto root = cos::trailer_root_ref(document.trailer)) {
        if (const auto catalog = cos::resolve_dict(document, cos::Object(*root))) {
            if (const cos::Object* form_value = cos::dict_get(*catalog, "AcroForm")) {
                if (const auto form = cos::resolve_dict(document, *form_value)) {
                    for (const cos::Object& field : array_at(document, *form, "Fields")) {
                        if (const cos::Reference* reference = field.as_ref())
                            roots.push_back(*reference);
                    }
                }
            }
        }
    }
    auto pages = collect_page_refs(document);
    if (!pages) return std::unexpected(pages.error());
    for (const PageRef& page : *pages) {
        // A page held directly has no object number to look up, so its dictionary comes from the
        // PageRef and page_object stays null.
        const cos::SharedObject page_object =
            page.direct ? nullptr : cos::get_object(document, page.reference.number);
        const cos::Dictionary* page_dict =
            page.direct ? page.direct.get() : dictionary_of(*page_object);
        if (!page_dict) continue;
        for (const cos::Object& element : array_at(document, *page_dict, "Annots")) {
            const cos::Reference* widget = element.as_ref();
            // Roots are references, so an annotation written directly in the array can't serve as
            // a starting point.
            if (!widget) continue;
            const cos::SharedObject annotation = cos::get_object(document, widget->number);
            const cos::Dictionary* dict = dictionary_of(*annotation);
            const cos::Object* subtype = dict ? cos::dict_get(*dict, "Subtype") : nullptr;
            if (!subtype || !subtype->is_name("Widget")) continue;
            cos::Reference current = *widget;
            // The climb ends at a field without a parent reference, at one that is its own parent,
            // or after 32 steps, which also ends longer cycles. In a chain of more than 32
            // ancestors the root is therefore the field reached at that point, not the real top.
            for (int climbs = 0; climbs < kMaxWidgetClimb; ++climbs) {
                const cos::SharedObject object = cos::get_object(document, current.number);
                const cos::Dictionary* field = dictionary_of(*object);
                const cos::Object* parent = field ? cos::dict_get(*field, "Parent") : nullptr;
                const cos::Reference* up = parent ? parent->as_ref() : nullptr;
                if (!up || *up == current) break;
                // The reference is copied out here because `up` points into `object`, which is
                // released at the end of this pass.
                current = *up;
            }
            roots.push_back(current);
        }
    }
    return roots;
}

// Callers pass the same `visited` for all roots of a document. A field reachable in two ways gets
// its name from the path that reaches it first.
void collect_field_names(const cos::Document& document, cos::Reference field,
                         const std::string& parent_name, VisitedFields& visited, std::uint8_t depth,
                         NameSet& names) {
    cos::SharedObject holder;
    const cos::Dictionary* dict = enter_field(document, field, visited, depth, holder);
    if (!dict) return;
    const std::string partial = partial_name(document, *dict);
    const std::string full = join_field_name(parent_name, partial);
    // An unnamed field would only repeat its parent's full name, so nothing is added, but its kids
    // are still walked.
    if (!partial.empty()) names.insert(full);
    for (const cos::Reference kid : kid_references(document, *dict)) {
        collect_field_names(document, kid, full, visited, depth + 1, names);
    }
}

// `names` is both input and output: it comes in with the names already taken and leaves with those
// of the walked fields added, as kept or as renamed.
std::vector<FieldRename> plan_field_renames(const cos::Document& document,
                                            std::span<const cos::Reference> roots, NameSet& names) {
    std::vector<FieldRename> renames;
    VisitedFields visited;
    RenameCounters counters;
    for (const cos::Reference root : roots) {
        rename_field_tree(document, root, {}, names, visited, 0, renames, counters);
    }
    return renames;
}

// The copied fields must not yet be reachable from the target's form or page widgets. Otherwise
// their names would be gathered as the target's own, and each would appear to clash with itself.
OrganizeResult<std::vector<FieldNamePair>> rename_copied_fields(
    cos::Document& target, std::span<const cos::Reference> copied_roots) {
    auto roots = collect_field_roots(target);
    if (!roots) return std::unexpected(roots.error());
    NameSet names;
    VisitedFields visited;
    for (const cos::Reference root : *roots)
        collect_field_names(target, root, {}, visited, 0, names);
    std::vector<FieldNamePair> pairs;
    // The whole plan is made before the first field is edited, so the walk does not see
    // half-applied renames.
    for (const FieldRename& rename : plan_field_renames(target, copied_roots, names)) {
        auto field = editable_dictionary(target, rename.field);
        if (!field) return std::unexpected(field.error());
        // Only the field's own /T is written. Its descendants follow without an edit, because
        // their full names are derived through it.
        cos::dict_set(*dictionary_of(*field), "T",
                      cos::Object(cos::text_string_object(rename.new_partial_name)));
        cos::set_object(target, rename.field.number, rename.field.generation, std::move(*field));
        pairs.emplace_back(rename.old_full_name, rename.new_full_name);
    }
    return pairs;
}

std::vector<std::vector<FieldNamePair>> rename_clashing_fields(
    std::span<const cos::Document* const> documents) {
    std::vector<std::vector<FieldNamePair>> lists;
    NameSet names;
    for (const cos::Document* document : documents) {
        // The list is added before anything can fail, so a document whose fields can't be read
        // keeps an empty list and positions still match the input.
        std::vector<FieldNamePair>& list = lists.emplace_back();
        auto roots = collect_field_roots(*document);
        if (!roots) continue;
        // `names` lives across the loop, so each document is checked against those before it and
        // also against itself.
        for (const FieldRename& rename : plan_field_renames(*document, *roots, names)) {
            list.emplace_back(rename.old_full_name, rename.new_full_name);
        }
    }
    return lists;
}

}  // namespace ts::organize
