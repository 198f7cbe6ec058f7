// The FDF route of the import: /Annots become comments, /Fields values.
#include <algorithm>

#include "cos/object_dictionary.hpp"
#include "cos/open.hpp"
#include "forms/names.hpp"
#include "xfdf/comment_import.hpp"
#include "xfdf/comment_subtypes.hpp"
#include "xfdf/form_data_reader.hpp"
#include "xfdf/import_routes.hpp"

namespace ts::xfdf::detail {
namespace {

const cos::Array* array_entry(const cos::Document& fdf, const cos::Dictionary& dict,
                              std::string_view key, cos::SharedObject& holder) {
    const cos::Object* value = cos::dict_get(dict, key);
    if (value == nullptr) return nullptr;
    holder = cos::resolve_object(fdf, *value);
    return holder->as_array();
}

// The /NM text of the comment an /IRT value leads to inside the FDF file.
std::optional<std::string> parent_name(const cos::Document& fdf, const cos::Object& irt) {
    const auto parent = dictionary_copy(*cos::resolve_object(fdf, irt));
    if (!parent) return std::nullopt;
    const cos::Object* nm = cos::dict_get(*parent, "NM");
    if (nm == nullptr) return std::nullopt;
    const cos::SharedObject value = cos::resolve_object(fdf, *nm);
    if (const cos::Name* name = value->as_name()) return forms::name_bytes_to_string(name->bytes);
    if (const cos::PdfString* text = value->as_string())
        return cos::decode_text_string(text->bytes);
    return std::nullopt;
}

bool is_comment_subtype(const cos::Object* subtype) {
    const cos::Name* name = subtype == nullptr ? nullptr : subtype->as_name();
    return name != nullptr && std::ranges::find(kCommentSubtypes, name->bytes,
                                                &CommentSubtype::pdf) != kCommentSubtypes.end();
}

}  // namespace

FormDataResult<ImportSummary> import_fdf(cos::Document& document,
                                         std::span<const std::uint8_t> bytes) {
    auto fdf = cos::load_document(cos::share_bytes(cos::Bytes(bytes.begin(), bytes.end())),
                                  cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    if (!fdf) return std::unexpected(FormDataError::Unreadable{cos::pdf_error_text(fdf.error())});
    const auto root = fdf_dictionary(*fdf);
    if (!root) return std::unexpected(root.error());

    std::vector<ImportedField> fields;
    cos::SharedObject holder;
    if (const cos::Array* list = array_entry(*fdf, *root, "Fields", holder)) {
        collect_fdf_fields(*fdf, *list, "", fields, 0);
    }

    ImportSummary summary;
    std::vector<cos::Reference> pages = page_references(document);
    CommentPlacement placement(document);
    std::map<cos::Reference, cos::Reference> stored_from;  // FDF reference → comment
    std::map<cos::Reference, std::optional<cos::Reference>> irt_targets;
    std::map<cos::Reference, PendingReply> replies;
    const cos::Array* annots = array_entry(*fdf, *root, "Annots", holder);
    for (const cos::Object& element : annots ? *annots : cos::Array{}) {
        auto dict = dictionary_copy(*cos::resolve_object(*fdf, element));
        if (!dict) continue;
        std::optional<cos::Object> irt = cos::dict_remove(*dict, "IRT");
        std::uint64_t budget = kInlineValueBudget;
        auto inlined = inline_fdf_object(*fdf, cos::Object(std::move(*dict)), 0, budget);
        if (!inlined) continue;  // a comment fanning out past the budget
        cos::Dictionary& comment = *inlined->as_dict();
        const auto page = whole_number(cos::dict_get(comment, "Page"));
        if (!page || *page < 0 || static_cast<std::uint64_t>(*page) >= pages.size()) continue;
        if (!is_comment_subtype(cos::dict_get(comment, "Subtype"))) continue;
        cos::dict_remove(comment, "Page");
        const cos::Reference page_ref = page_for_comment(document, pages, *page);
        cos::dict_set(comment, "P", cos::Object(page_ref));
        auto stored = placement.store(page_ref, std::move(comment));
        if (!stored) return std::unexpected(stored.error());
        replies.erase(*stored);
        irt_targets.erase(*stored);
        if (const cos::Reference* ref = element.as_ref()) stored_from[*ref] = *stored;
        if (irt) {
            replies[*stored] = {std::nullopt, parent_name(*fdf, *irt)};
            if (const cos::Reference* target = irt->as_ref()) irt_targets[*stored] = *target;
        }
        ++summary.comments;
    }
    if (auto written = placement.finish(); !written) return std::unexpected(written.error());
    // Parents stored from this file are known only once every comment is in.
    for (auto& [reply, target] : irt_targets) {
        if (auto found = stored_from.find(*target); found != stored_from.end()) {
            replies[reply].parent = found->second;
        }
    }
    if (auto linked = link_replies(document, placement, replies); !linked) {
        return std::unexpected(linked.error());
    }
    apply_imported_fields(document, fields, summary);
    return summary;
}

}  // namespace ts::xfdf::detail
