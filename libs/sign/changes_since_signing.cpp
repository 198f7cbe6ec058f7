#include "sign/changes_since_signing.hpp"

#include <algorithm>
#include <set>
#include <string>

#include "cos/object_dictionary.hpp"
#include "cos/snapshot.hpp"
#include "sign/signed_version_facts.hpp"

namespace ts::sign {

namespace {

bool is_name(const cos::Dictionary& dict, std::string_view key, std::string_view value) {
    return cos::dict_get_name(dict, key) == value;
}

class ChangeLists {
  public:
    ChangeLists(bool certifying, std::uint8_t level) : certifying_(certifying), level_(level) {}

    void sort(std::string_view change) {
        const bool permitted =
            change == "signature" || change == "document security store" || change == "metadata" ||
            (change == "comments" && (!certifying_ || level_ == 3)) ||
            (change == "form fill" && (!certifying_ || level_ == 2 || level_ == 3));
        add(permitted ? permitted_ : not_permitted_, change);
    }
    void not_permitted(std::string_view change) { add(not_permitted_, change); }

    ChangeVerdict verdict() && {
        if (!not_permitted_.empty()) {
            return {ChangeVerdict::Kind::NotPermitted, std::move(not_permitted_)};
        }
        return {ChangeVerdict::Kind::Permitted, std::move(permitted_)};
    }

  private:
    static void add(std::vector<std::string>& list, std::string_view change) {
        if (std::ranges::find(list, change) == list.end()) list.emplace_back(change);
    }

    bool certifying_;
    std::uint8_t level_;
    std::vector<std::string> permitted_;
    std::vector<std::string> not_permitted_;
};

class Classifier {
  public:
    // Both documents are read through copies with caches of their own, so
    // that a classification neither grows the open document's caches nor
    // those of the signed versions the validation cache keeps.
    Classifier(const cos::Document& current, const cos::Document& signed_version)
        : current_copy_(cos::clone_document(current)),
          signed_copy_(cos::clone_document(signed_version)),
          current_(current_copy_.document),
          signed_(signed_copy_.document),
          facts_(signed_version_facts(signed_)) {
        permitted_dss_numbers();
    }

    void run(ChangeLists& lists) {
        conflicts(lists);
        // Numbers live now, and numbers live in the signed version that are
        // gone now (an update can free an object the pages need).
        const std::vector<std::uint32_t> now = cos::object_numbers(current_);
        const std::vector<std::uint32_t> then = cos::object_numbers(signed_);
        std::vector<std::uint32_t> gone;
        std::ranges::set_difference(then, now, std::back_inserter(gone));
        std::size_t g = 0;
        for (std::uint32_t n : now) {
            for (; g < gone.size() && gone[g] < n; ++g) removed(gone[g], lists);
            object(n, lists);
        }
        for (; g < gone.size(); ++g) removed(gone[g], lists);
    }

  private:
    bool changed_in_memory(std::uint32_t n) const { return current_.changed_objects.contains(n); }

    std::uint16_t current_generation(std::uint32_t n) const {
        return cos::object_generation(current_, n);
    }

    bool is_page_content(const ObjectId& id) const {
        return facts_.content_ids.contains(id) || facts_.page_ids.contains(id);
    }

    void permitted_dss_numbers() {
        std::set<std::pair<std::uint32_t, DssRole>> decided;
        for (const DssObject& entry : dss_object_ids(current_)) {
            const std::uint32_t n = entry.id.number;
            if (permitted_dss_.contains(n) || !decided.emplace(n, entry.role).second) continue;
            const cos::SharedObject object = cos::get_object(current_, n);
            if (!dss_object_well_formed(current_, *object, entry.role)) continue;
            const cos::PdfResult<cos::SharedObject> signed_object = cos::load_object(signed_, n);
            if (signed_object && !(*signed_object)->is_null()) {
                if (facts_.dss_numbers.contains(n) &&
                    object_extends(current_, *object, signed_, **signed_object, 0)) {
                    permitted_dss_.insert(n);
                }
            } else {
                permitted_dss_.insert(n);
            }
        }
    }

    void conflicts(ChangeLists& lists) const {
        for (const cos::DroppedEntry& conflict : *current_.xref_dropped) {
            if (std::ranges::find(*signed_.xref_dropped, conflict) != signed_.xref_dropped->end()) {
                continue;
            }
            const ObjectId id{conflict.number, current_generation(conflict.number)};
            lists.not_permitted(is_page_content(id) ? "page content" : "other changes");
        }
    }

    bool same_slot(std::uint32_t n) const {
        const std::optional<cos::XrefEntry> e = cos::document_xref_entry(current_, n);
        const std::optional<cos::XrefEntry> f = cos::document_xref_entry(signed_, n);
        if (!e || !f || e->kind != f->kind) return false;
        if (e->kind == cos::XrefEntry::Kind::InUse) {
            return e->offset == f->offset && e->generation == f->generation;
        }
        if (e->kind != cos::XrefEntry::Kind::Compressed || e->stream != f->stream ||
            e->index != f->index || changed_in_memory(e->stream)) {
            return false;
        }
        const std::optional<cos::XrefEntry> se = cos::document_xref_entry(current_, e->stream);
        const std::optional<cos::XrefEntry> sf = cos::document_xref_entry(signed_, e->stream);
        if (!se && !sf) return true;
        if (!se || !sf || se->kind != sf->kind) return false;
        if (se->kind == cos::XrefEntry::Kind::Compressed) {
            return se->stream == sf->stream && se->index == sf->index;
        }
        if (se->generation != sf->generation) return false;
        return se->kind != cos::XrefEntry::Kind::InUse || se->offset == sf->offset;
    }

    void object(std::uint32_t n, ChangeLists& lists) {
        if (!changed_in_memory(n) && same_slot(n)) return;
        const ObjectId id{n, current_generation(n)};
        const cos::SharedObject current = cos::get_object_trimming_cache(current_copy_, n);
        const cos::PdfResult<cos::SharedObject> loaded =
            cos::load_object_trimming_cache(signed_copy_, n);
        const cos::Object* signed_object =
            loaded && !(*loaded)->is_null() ? loaded->get() : nullptr;

        if (signed_object && cos::objects_equal(*signed_object, *current)) {
            if (!changed_in_memory(n) && !cos::object_header_matches(current_, n)) {
                lists.not_permitted("other changes");
            }
            return;
        }
        if (const auto used = facts_.resources.find(id); used != facts_.resources.end()) {
            if (!extends_resource_dictionary(used->second, *current, signed_object)) {
                lists.sort("page content");
                return;
            }
        }
        if (permitted_dss_.contains(n)) {
            lists.sort("document security store");
            return;
        }
        if (const auto* dict = current->as_dict()) {
            if (auto change = dictionary_class(id, *dict, signed_object)) lists.sort(*change);
        } else if (current->as_stream()) {
            if (auto change = stream_class(id, *current->as_stream(), signed_object)) {
                lists.sort(*change);
            }
        } else if (signed_object) {
            lists.sort("other changes");
        }
    }

    // An object of the signed version that is not live now.
    void removed(std::uint32_t n, ChangeLists& lists) const {
        const ObjectId id{n, cos::object_generation(signed_, n)};
        lists.sort(is_page_content(id) || facts_.resources.contains(id) ? "page content"
                                                                        : "other changes");
    }

    static bool extends_resource_dictionary(bool direct, const cos::Object& current,
                                            const cos::Object* signed_object) {
        const cos::Dictionary* now = current.as_dict();
        const cos::Dictionary* then = signed_object ? dictionary_of(*signed_object) : nullptr;
        if (!direct || !now || !then) return false;
        return std::ranges::all_of(then->entries, [&](const cos::DictEntry& entry) {
            const cos::Object* value = cos::dict_get(*now, entry.key);
            return value && cos::objects_equal(*value, entry.value);
        });
    }

    // Rule 1 and the /Type Page rule: the page without /Annots, then what
    // its new annotations are.
    std::string_view page_class(const cos::Dictionary& now, const cos::Dictionary& then) const {
        if (!entries_equal(entries_without_keys(now.entries, {"Annots"}),
                           entries_without_keys(then.entries, {"Annots"}))) {
            return "page content";
        }
        const std::vector<ObjectId> before = reference_list(cos::dict_get(then, "Annots"), signed_);
        const ObjectIdSet known(before.begin(), before.end());
        std::vector<ObjectId> added;
        for (const ObjectId& annotation : reference_list(cos::dict_get(now, "Annots"), current_)) {
            if (!known.contains(annotation)) added.push_back(annotation);
        }
        return classify_new_annotations(current_, added);
    }

    std::optional<std::string_view> dictionary_class(const ObjectId& id, const cos::Dictionary& now,
                                                     const cos::Object* signed_object) const {
        const cos::Dictionary* then = signed_object ? dictionary_of(*signed_object) : nullptr;
        if (facts_.page_ids.contains(id)) {
            if (!then) return "page content";
            return page_class(now, *then);
        }
        if (facts_.info_id && then && id == *facts_.info_id) return "metadata";
        const bool signature_capable =
            !then || is_name(*then, "Type", "Sig") || is_name(*then, "Type", "SigRef") ||
            is_name(*then, "Type", "DocTimeStamp") || is_name(*then, "Type", "TransformParams") ||
            is_name(*then, "FT", "Sig");

        if (const std::optional<std::string_view> type = cos::dict_get_name(now, "Type")) {
            if (*type == "Sig" || *type == "SigRef" || *type == "DocTimeStamp" ||
                *type == "TransformParams") {
                if (signature_capable) return "signature";
            } else if (*type == "Page") {
                if (!then) return "comments";
                return page_class(now, *then);
            } else if (*type == "Pages") {
                return then ? "pages added or removed" : "document structure";
            } else if (*type == "Catalog") {
                return catalog_class(now, then);
            }
        }
        if (!now.empty()) {
            if (const std::optional<std::string_view> subtype =
                    cos::dict_get_name(now, "Subtype")) {
                if (*subtype == "Link") return "links";
                if (*subtype == "Widget") {
                    const std::optional<std::string_view> field_type =
                        cos::dict_get_name(now, "FT");
                    if (!field_type || field_type->size() != 3) return "form fill";
                    return signature_capable && *field_type == "Sig" ? "signature" : "form fill";
                }
                if (is_name(now, "Type", "Annot") || cos::dict_contains(now, "Rect")) {
                    return "comments";
                }
            }
            if (is_name(now, "FT", "Sig") && signature_capable) return "signature";
            if (cos::dict_contains(now, "Fields")) {
                std::optional<Entries> then_entries;
                if (then) then_entries = then->entries;
                return classify_acroform_change(current_, signed_, now.entries, then_entries);
            }
            if (cos::dict_contains(now, "FT")) return "form fill";
            if (cos::dict_contains(now, "T") && cos::dict_contains(now, "Kids")) {
                return "form fill";
            }
        }
        if (cos::dict_contains(now, "DR")) return "form fill";
        return then ? "other changes" : "form fill";
    }

    std::string_view catalog_class(const cos::Dictionary& now, const cos::Dictionary* then) const {
        if (!then) return "form fill";
        const auto without = [](const cos::Dictionary& dict) {
            return entries_without_keys(dict.entries,
                                        {"AcroForm", "DSS", "Perms", "Metadata", "NeedsRendering"});
        };
        if (!entries_equal(without(now), without(*then))) return "document structure";
        const auto same = [&](std::string_view key) {
            const cos::Object* a = cos::dict_get(now, key);
            const cos::Object* b = cos::dict_get(*then, key);
            return (!a && !b) || (a && b && cos::objects_equal(*a, *b));
        };
        if (same("AcroForm")) return same("Perms") ? "metadata" : "signature";
        return classify_acroform_change(
            current_, signed_, acroform_of_document(current_).value_or(Entries{}), std::nullopt);
    }

    std::optional<std::string_view> stream_class(const ObjectId& id, const cos::Stream& now,
                                                 const cos::Object* signed_object) const {
        const cos::Stream* then = signed_object ? signed_object->as_stream() : nullptr;
        const bool structural = !signed_object || (then && (is_name(then->dict, "Type", "XRef") ||
                                                            is_name(then->dict, "Type", "ObjStm")));
        if (facts_.content_ids.contains(id)) return "page content";
        if (structural) return std::nullopt;
        if (is_name(now.dict, "Type", "Metadata") && facts_.metadata_id &&
            facts_.metadata_id->number == id.number) {
            return id.generation == facts_.metadata_id->generation ? "metadata" : "other changes";
        }
        return "other changes";
    }

    cos::DocumentCopy current_copy_;
    cos::DocumentCopy signed_copy_;
    const cos::Document& current_;
    const cos::Document& signed_;
    SignedVersionFacts facts_;
    std::unordered_set<std::uint32_t> permitted_dss_;
};

}  // namespace

ChangeVerdict classify_changes_since_signing(const cos::Document& current,
                                             std::optional<cos::Document> signed_version,
                                             bool certifying, std::uint8_t level) {
    if (!signed_version) {
        return {ChangeVerdict::Kind::NotPermitted, {"the signed version could not be read"}};
    }
    ChangeLists lists(certifying, level);
    Classifier(current, *signed_version).run(lists);
    return std::move(lists).verdict();
}

}  // namespace ts::sign
