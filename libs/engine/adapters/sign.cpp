/*
 * Lists the signature fields of a document's form and notes which of them hold a value. Both
 * public functions run the same walk, which starts at the form's /Fields and goes down through
 * /Kids, passing the full name and the field type from parent to child. The fields found and the
 * remaining budget travel in one struct shared by the whole recursion. A document without a form
 * gives an empty list. The file bytes, certificates and cache play no part in the result.
 */
#include "engine/adapters/sign.hpp"

#include <cstdint>

#include "forms/read_helpers.hpp"

namespace ts::engine {

namespace {

// The two limits work together on damaged files whose /Kids lead back to an ancestor: the depth
// limit keeps the recursion from exhausting the stack, and the budget keeps a branching loop from
// multiplying the work at each level.
constexpr std::uint64_t kFieldBudget = 100'000;
constexpr int kMaxDepth = 64;

// State of one walk; the budget is shared by all branches, not given afresh to each.
struct FieldWalk {
    const cos::Document& document;
    std::vector<SignatureInfo> found;
    std::uint64_t budget = kFieldBudget;
};

// Visits one list of kids; the name and signature flag are what those kids inherit. The top level
// is depth 0, so lists at depth 64 are still read and deeper ones are dropped.
void walk_fields(FieldWalk& walk, const cos::Object* kids, const std::string& parent_name,
                 bool parent_is_signature, int depth) {
    if (!kids || depth > kMaxDepth) return;
    const cos::SharedObject resolved = cos::resolve_object(walk.document, *kids);
    const cos::Array* array = resolved->as_array();
    if (!array) return;
    for (const cos::Object& kid : *array) {
        // When the budget runs out, the walk ends quietly and the fields found so far are kept.
        if (walk.budget == 0) return;
        --walk.budget;
        const std::optional<cos::Dictionary> field = cos::resolve_dict(walk.document, kid);
        if (!field) continue;
        const std::string partial =
            cos::decode_text_string(cos::dict_string_bytes(walk.document, *field, "T"));
        // Full names join the partial names with dots: "form" and "sig" give "form.sig". A kid
        // without a /T takes its parent's name unchanged, and a top-level field has no leading
        // dot.
        const std::string name = parent_name.empty() ? partial
                                 : partial.empty()   ? parent_name
                                                     : parent_name + "." + partial;
        const std::optional<std::string_view> type = cos::dict_get_name(*field, "FT");
        // /FT can be inherited: a field without its own takes the parent's type, while a field
        // that states another type overrides it.
        const bool is_signature = type ? *type == "Sig" : parent_is_signature;
        const cos::Object* children = cos::dict_get(*field, "Kids");
        // Kids may be further fields or just the field's widgets on the pages, and only fields
        // carry a /T. The first kid decides for the whole list.
        const bool has_named_kids = [&] {
            if (!children) return false;
            const cos::SharedObject list = cos::resolve_object(walk.document, *children);
            if (!list->as_array() || list->as_array()->empty()) return false;
            const auto first = cos::resolve_dict(walk.document, list->as_array()->front());
            return first && cos::dict_contains(*first, "T");
        }();
        // A field with named kids is only a group and is not listed itself. Otherwise this is the
        // last field on its branch, and widgets below it are not visited, so it is listed once
        // however many it has.
        if (has_named_kids) {
            walk_fields(walk, children, name, is_signature, depth + 1);
        } else if (is_signature) {
            const cos::Object* value = cos::dict_get(*field, "V");
            // A /V that is a reference is resolved first, because one that leads to null counts as
            // unsigned.
            const bool is_signed = value && !cos::resolve_object(walk.document, *value)->is_null();
            walk.found.push_back(SignatureInfo{name, is_signed});
        }
    }
}

std::vector<SignatureInfo> signature_fields(const cos::Document& document) {
    const std::optional<cos::Dictionary> form = forms::find_acroform(document);
    if (!form) return {};
    FieldWalk walk{document, {}};
    walk_fields(walk, cos::dict_get(*form, "Fields"), "", false, 0);
    // The move is needed because a member of a local struct is not moved implicitly on return;
    // without it the list would be copied.
    return std::move(walk.found);
}

}  // namespace

std::vector<SignatureInfo> verify_signatures(const cos::Document& document, const cos::SharedBytes&,
                                             const SharedCertificates&, SignatureCache&) {
    return signature_fields(document);
}

std::vector<SignatureInfo> verify_signatures_untrusted(const cos::Document& document,
                                                       const cos::SharedBytes&) {
    return signature_fields(document);
}

}  // namespace ts::engine
