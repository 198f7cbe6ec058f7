/*
 * Compares the current document with the version a signature covered, number by number, and turns
 * each difference found into a named class that is either permitted or refused. A Classifier works
 * on private copies of both documents: its constructor settles which objects may belong to the
 * security store, and run then reports dropped cross-reference entries, trailer differences and
 * object differences, in that order. Each object passes from a cheap comparison of file positions
 * to a comparison of values, and then to a class chosen by its role in the signed version before
 * its own /Type is consulted. ChangeLists collects the classes under the signature's certification
 * level, and its verdict is taken once the walk is over.
 */
#include "sign/changes_since_signing.hpp"

#include <algorithm>
#include <set>
#include <string>

#include "cos/object_dictionary.hpp"
#include "cos/snapshot.hpp"
#include "cos/value_equal.hpp"
#include "sign/form_changes.hpp"

namespace ts::sign {

namespace {

bool is_name(const cos::Dictionary& dict, std::string_view key, std::string_view value) {
    return cos::dict_get_name(dict, key) == value;
}

// Keeps permitted and refused classes apart while the walk runs. The decision uses the detailed
// class, but the stored text is the displayed one, so "signature" can stand in both lists: at
// level 2 an ordinary signature is permitted while a visible one is refused.
class ChangeLists {
  public:
    ChangeLists(bool certifying, std::uint8_t level) : certifying_(certifying), level_(level) {}

    // Under level 1 only a security store and document timestamps may be
    // added; level 2 adds signing, filling in and metadata; level 3
    // comments and signatures that show. Redefined fields need an approval
    // signature.
    void sort(std::string_view change) {
        // An approval signature passes both tests whatever level_ holds. For a certifying one,
        // level 2 gives fill_level true and comment_level false, so "form fill" is permitted and
        // "comments" refused; level 3 gives both.
        const bool fill_level = !certifying_ || level_ >= 2;
        const bool comment_level = !certifying_ || level_ == 3;
        const bool permitted =
            change == "document security store" || change == kDocumentTimestamp ||
            ((change == "signature" || change == "metadata" || change == "form fill") &&
             fill_level) ||
            ((change == "comments" || change == kVisibleSignature) && comment_level) ||
            (change == kFieldChange && !certifying_);
        // Classes that the condition does not name, such as "page content", "links" or "other
        // changes", end up refused at each level and for approval signatures too.
        add(permitted ? permitted_ : not_permitted_, shown(change));
    }
    void sort(const Classes& changes) {
        for (std::string_view change : changes) sort(change);
    }
    // Refuses a change without consulting the level, for findings that no signature permits.
    void not_permitted(std::string_view change) { add(not_permitted_, change); }

    // Callable on an rvalue only, because it moves the lists out. One refused class decides the
    // result and the permitted ones are then left out. With both lists empty the answer is
    // Permitted with no classes, as when an update adds an object that nothing reports.
    ChangeVerdict verdict() && {
        if (!not_permitted_.empty()) {
            return {ChangeVerdict::Kind::NotPermitted, std::move(not_permitted_)};
        }
        return {ChangeVerdict::Kind::Permitted, std::move(permitted_)};
    }

  private:
    // Maps the detailed classes, which matter for the level decision alone, to the texts a verdict
    // shows.
    static std::string_view shown(std::string_view change) {
        if (change == kVisibleSignature || change == kDocumentTimestamp) return "signature";
        return change == kFieldChange ? "form fill" : change;
    }
    // The linear search keeps first-found order and drops duplicates; the list stays short because
    // there are few class texts. The view is copied into a string of its own here.
    static void add(std::vector<std::string>& list, std::string_view change) {
        if (std::ranges::find(list, change) == list.end()) list.emplace_back(change);
    }

    bool certifying_;
    std::uint8_t level_;
    std::vector<std::string> permitted_;
    std::vector<std::string> not_permitted_;
};

// Classifies the objects of one document pair. It holds references to the caller's tree and facts,
// so it must not outlive them. The facts describe the signed version and the tree describes the
// current one; mixing them up would let an update define what counted as a page when the signature
// was made.
class Classifier {
  public:
    // Both documents are read through copies with caches of their own, so
    // that a classification neither grows the open document's caches nor
    // those of the signed versions the validation cache keeps.
    Classifier(const cos::Document& current, const CurrentPageTree& tree,
               const cos::Document& signed_version, const SignedVersionFacts& facts)
        : current_copy_(cos::clone_document(current)),
          signed_copy_(cos::clone_document(signed_version)),
          current_(current_copy_.document),
          signed_(signed_copy_.document),
          facts_(facts),
          current_root_(cos::trailer_root_ref(current_.trailer)),
          current_info_(cos::dict_get_ref(current_.trailer, "Info")),
          current_tree_(tree.tree_ids),
          current_pages_(tree.page_ids),
          rows_now_(held_rows(current_)),
          rows_then_(held_rows(signed_)) {
        // Must be done before run, because object looks up permitted_dss_ for the numbers it meets
        // and could not tell a permitted store object from any other change.
        permitted_dss_numbers();
    }

    void run(ChangeLists& lists) {
        conflicts(lists);
        // The trailer itself: another catalog is another document, another
        // information dictionary other metadata.
        if (current_root_ != facts_.root_id) lists.sort("document structure");
        if (current_info_ != facts_.info_id) lists.sort("metadata");
        // Numbers live now, and numbers live in the signed version that are
        // gone now (an update can free an object the pages need), ascending.
        if (rows_now_ && rows_then_ && signed_.changed_objects.empty()) {
            // The row walk consults the in-memory changes of the current document only, so it
            // needs a signed version without any, as well as rows held for both documents.
            // Otherwise the slower walk over listed numbers gives the same kind of reports.
            walk_rows(lists);
        } else {
            walk_numbers(lists);
        }
    }

  private:
    // A number past the end reads as a default row, so the two indexes may differ in length and
    // the walk can run to the longer one.
    static cos::XrefRow row_at(const std::vector<cos::XrefRow>& rows, std::uint32_t n) {
        return n < rows.size() ? rows[n] : cos::XrefRow{};
    }
    // Row kinds lie one above the XrefEntry::Kind values, hence the added 1; kinds beyond Free
    // count as live.
    static bool live(const cos::XrefRow& row) {
        return row.kind > 1 + static_cast<std::uint8_t>(cos::XrefEntry::Kind::Free);
    }

    // Both indexes held by number, compared row by row: a number both give
    // the same row (and, in an object stream, the same row for the stream)
    // has the same slot, so it is passed without a look-up. An update
    // rewrites few rows, and this walk runs once for each signature.
    void walk_rows(ChangeLists& lists) {
        const std::vector<cos::XrefRow>& now = *rows_now_;
        const std::vector<cos::XrefRow>& then = *rows_then_;
        const std::size_t top = std::max(now.size(), then.size());
        const auto& changes = current_.changed_objects;
        // This iterator advances in step with n, which relies on changed_objects being ordered by
        // number. An entry passed over in the wrong order would not be matched to its row.
        auto change = changes.begin();
        for (std::uint32_t n = 0; n < top; ++n) {
            const cos::ChangedEntry* changed = nullptr;
            if (change != changes.end() && change->first == n) changed = &(change++)->second;
            const cos::XrefRow row = row_at(now, n);
            // A change in memory overrides the row from the file. A Set entry goes to object
            // without the row shortcut, since equal rows say nothing about a value replaced in
            // memory. A deletion falls to the other branch and is reported only if the number was
            // live in the signed version.
            if (changed ? changed->kind == cos::ChangedEntry::Kind::Set : live(row)) {
                if (changed || !same_row_slot(n, row)) object(n, lists);
            } else if (live(row_at(then, n))) {
                removed(n, lists);
            }
        }
        // Numbers beyond both indexes exist in memory only. A deletion among them removes nothing
        // the signed version had, so just the Set entries are looked at.
        for (; change != changes.end(); ++change) {
            if (change->second.kind == cos::ChangedEntry::Kind::Set) object(change->first, lists);
        }
    }

    // Whether equal rows show that `n`, unchanged in memory, keeps its
    // slot; when they do not, `object` compares the entries.
    bool same_row_slot(std::uint32_t n, const cos::XrefRow& row) const {
        // Expects a live row, since the entry is dereferenced without a test. For an object in
        // use, equal rows settle the matter. For one inside an object stream, the stream's row
        // must match too: if object 12 sits at index 2 of stream 30, its own row stays equal even
        // when an update writes a new stream 30.
        if (row != row_at(*rows_then_, n)) return false;
        const cos::XrefEntry entry = *row.entry();
        if (entry.kind == cos::XrefEntry::Kind::InUse) return true;
        return !changed_in_memory(entry.stream) &&
               row_at(*rows_now_, entry.stream) == row_at(*rows_then_, entry.stream);
    }

    // The same walk over the numbers each document lists.
    void walk_numbers(ChangeLists& lists) {
        const std::vector<std::uint32_t> now = cos::object_numbers(current_);
        const std::vector<std::uint32_t> then = cos::object_numbers(signed_);
        std::vector<std::uint32_t> gone;
        // set_difference needs both number lists in ascending order. With then = 1, 2, 3, 5 and
        // now = 1, 3, 5, 6, gone is 2, and the loop below visits 1, removed 2, 3, 5, 6. Keeping
        // this order matters because a verdict lists classes as first found.
        std::ranges::set_difference(then, now, std::back_inserter(gone));
        std::size_t g = 0;
        for (std::uint32_t n : now) {
            for (; g < gone.size() && gone[g] < n; ++g) removed(gone[g], lists);
            object(n, lists);
        }
        for (; g < gone.size(); ++g) removed(gone[g], lists);
    }

    // A null result means the index is not held as rows; run then falls back to walk_numbers.
    static const std::vector<cos::XrefRow>* held_rows(const cos::Document& document) {
        return document.xref_rows->held_rows(document.xref_index, cos::document_file(document));
    }

    bool changed_in_memory(std::uint32_t n) const { return current_.changed_objects.contains(n); }

    std::uint16_t current_generation(std::uint32_t n) const {
        return cos::object_generation(current_, n);
    }

    // Both sets come from the signed version and are keyed by number and generation, so a number
    // that returns under another generation does not match.
    bool is_page_content(const ObjectId& id) const {
        return facts_.content_ids.contains(id) || facts_.page_ids.contains(id);
    }

    // Collects the numbers that may change as part of the security store. A number can be reached
    // in several roles, and each pair of number and role is judged once; one role that passes is
    // enough. An object that was null or absent in the signed version needs only the right form.
    // An existing one must have belonged to the store already and must be extended by the new
    // value, so pointing the store at an older object does not make a change to that object
    // permitted.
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

    // Entries the signed version dropped as well were there when it was signed, so they are passed
    // over. The remaining ones go straight to the refused list, because a number with competing
    // definitions can be read differently by different readers.
    void conflicts(ChangeLists& lists) const {
        for (const cos::DroppedEntry& conflict : *current_.xref_dropped) {
            if (std::ranges::find(*signed_.xref_dropped, conflict) != signed_.xref_dropped->end()) {
                continue;
            }
            const ObjectId id{conflict.number, current_generation(conflict.number)};
            lists.not_permitted(is_page_content(id) ? "page content" : "other changes");
        }
    }

    // True means the value cannot have moved and need not be loaded. False is no verdict of
    // change: it sends the object on to the comparison of values, so doubtful cases, such as a
    // missing entry, answer false.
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
        // Equal stream number and index prove nothing if the containing stream was written again,
        // so its entries are compared as well: by offset and generation when in use, by position
        // when it is itself listed as compressed.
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

    // Classifies one live number. The order of the tests matters: unchanged position, equal value,
    // resources of the signed pages, security store, and only then the kind of object. Whatever
    // returns early is not looked at by later steps.
    void object(std::uint32_t n, ChangeLists& lists) {
        if (!changed_in_memory(n) && same_slot(n)) return;
        const ObjectId id{n, current_generation(n)};
        const cos::SharedObject current = cos::get_object_trimming_cache(current_copy_, n);
        const cos::PdfResult<cos::SharedObject> loaded =
            cos::load_object_trimming_cache(signed_copy_, n);
        const cos::Object* signed_object =
            loaded && !(*loaded)->is_null() ? loaded->get() : nullptr;

        // A rewrite with an equal value changes nothing and is not reported. The header is still
        // checked for objects read from the file, as an offset may lead to an object that carries
        // another number; a value set in memory has no such header to check.
        if (signed_object && cos::values_equal(*signed_object, *current)) {
            if (!changed_in_memory(n) && !cos::object_header_matches(current_, n)) {
                lists.not_permitted("other changes");
            }
            return;
        }
        // A resource dictionary that loses or alters an entry can change how a signed page looks,
        // so it is page content. One that is merely extended is not settled here but goes on to
        // the later tests: adding /F2 beside an unchanged /F1 passes this step and ends as "other
        // changes" in dictionary_class.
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
            lists.sort(dictionary_class(id, *dict, signed_object));
        } else if (current->as_stream()) {
            // An empty result means the stream itself is not worth a report.
            if (auto change = stream_class(id, *current->as_stream(), signed_object)) {
                lists.sort(*change);
            }
        } else if (current->as_array() && signed_object) {
            // Arrays, numbers and other plain values are reported only if the signed version had
            // an object there. A new integer object, for instance, leaves both lists as they were.
            lists.sort(array_class(id, *current, *signed_object));
        } else if (signed_object) {
            lists.sort("other changes");
        }
    }

    // An object of the signed version that is not live now.
    void removed(std::uint32_t n, ChangeLists& lists) const {
        // The generation comes from the signed version, since the facts use those ids and the
        // current document has no live object under this number.
        const ObjectId id{n, cos::object_generation(signed_, n)};
        lists.sort(is_page_content(id) || facts_.resources.contains(id) ? "page content"
                                                                        : "other changes");
    }

    // Requires each old key to be present with an equal value; extra keys are allowed. With direct
    // false, or when either side is not a dictionary, no change counts as an extension.
    static bool extends_resource_dictionary(bool direct, const cos::Object& current,
                                            const cos::Object* signed_object) {
        const cos::Dictionary* now = current.as_dict();
        const cos::Dictionary* then = signed_object ? dictionary_of(*signed_object) : nullptr;
        if (!direct || !now || !then) return false;
        return std::ranges::all_of(then->entries, [&](const cos::DictEntry& entry) {
            const cos::Object* value = cos::dict_get(*now, entry.key);
            return value && cos::values_equal(*value, entry.value);
        });
    }

    // A page of the signed version without its /Annots, then what its
    // annotations became.
    Classes page_class(const cos::Dictionary& now, const cos::Dictionary& then) const {
        // Any difference outside /Annots settles the page as "page content", and its annotations
        // are then not examined. A /MediaBox going from [0 0 300 200] to [0 0 400 300] stops here.
        if (!entries_equal(entries_without_keys(now.entries, {"Annots"}),
                           entries_without_keys(then.entries, {"Annots"}))) {
            return {"page content"};
        }
        Classes classes = list_changes(reference_list(cos::dict_get(now, "Annots"), current_),
                                       reference_list(cos::dict_get(then, "Annots"), signed_),
                                       current_, new_annotation_class, "comments");
        // The same annotations otherwise listed: reordered, or direct ones changed.
        if (classes.empty()) classes.push_back("comments");
        return classes;
    }

    // An array of its own, by what holds it: a page's /Annots or the form's
    // /Fields by the members it gained and lost, any other "other changes".
    Classes array_class(const ObjectId& id, const cos::Object& now,
                        const cos::Object& signed_object) const {
        // Equal arrays were already dismissed in object, so an empty list of changes below still
        // means that something differs, such as the order, and the fallback class is reported.
        if (!signed_object.as_array()) return {"other changes"};
        const bool annotations = facts_.annots_array_ids.contains(id);
        if (!annotations && facts_.fields_array_id != id) return {"other changes"};
        const std::string_view other = annotations ? "comments" : "other changes";
        Classes classes =
            list_changes(reference_list(&now, current_), reference_list(&signed_object, signed_),
                         current_, annotations ? new_annotation_class : new_field_class, other);
        if (classes.empty()) classes.push_back(other);
        return classes;
    }

    // Decides by position first and by the dictionary's own entries last, because an update can
    // write any /Type or /Subtype it likes. The first match wins, so moving a test changes the
    // class of dictionaries that fit several.
    Classes dictionary_class(const ObjectId& id, const cos::Dictionary& now,
                             const cos::Object* signed_object) const {
        const cos::Dictionary* then = signed_object ? dictionary_of(*signed_object) : nullptr;
        // The catalog and the page tree are known by where they stand now,
        // whatever their /Type says.
        if (current_root_ && id == *current_root_) return catalog_class(id, now, then);
        // A page of the signed version that had no readable dictionary there cannot be compared,
        // so its change counts as page content.
        if (facts_.page_ids.contains(id)) {
            if (!then) return {"page content"};
            return page_class(now, *then);
        }
        // Signed pages were handled above, so a page found here is new to the document. An
        // intermediate node counts as a page change only if it was a node in the signed version
        // too; otherwise the tree has been rebuilt.
        if (current_tree_.contains(id)) {
            if (current_pages_.contains(id)) return {"pages added or removed"};
            return {then && facts_.page_node_ids.contains(id) ? "pages added or removed"
                                                              : "document structure"};
        }
        // The information dictionary the signed version had, or a new one; an
        // object of the signed version is not made metadata by naming it /Info.
        if ((facts_.info_id && then && id == *facts_.info_id) ||
            (current_info_ && id == *current_info_ && !then)) {
            return {"metadata"};
        }

        if (const std::optional<std::string_view> type = cos::dict_get_name(now, "Type")) {
            if (*type == "Sig" || *type == "SigRef" || *type == "DocTimeStamp" ||
                *type == "TransformParams") {
                // What a signature signed it holds as it was then.
                if (then) return {"other changes"};
                return {new_signature_class(now)};
            }
            if (*type == "Page") {
                // Pages in the current tree have been dealt with, so a new /Page that gets this
                // far is not one the document shows in its page sequence.
                if (!then) return {"comments"};
                return page_class(now, *then);
            }
            if (*type == "Pages") return {then ? "pages added or removed" : "document structure"};
            if (*type == "Catalog") return catalog_class(id, now, then);
        }
        if (!now.empty()) {
            const std::optional<std::string_view> subtype = cos::dict_get_name(now, "Subtype");
            // Tested before the general annotation rule, which would make it "comments" and so
            // permit it at level 3; "links" is refused at each level.
            if (subtype == "Link") return {"links"};
            // Widgets are left out here because they belong to form fields and are judged by the
            // field tests below.
            if (subtype && subtype != "Widget" &&
                (is_name(now, "Type", "Annot") || cos::dict_contains(now, "Rect"))) {
                return {"comments"};
            }
            // A dictionary with /Fields is taken as a form. Without a signed counterpart,
            // then_entries stays empty, which tells the classifier that the form is new.
            if (cos::dict_contains(now, "Fields")) {
                std::optional<Entries> then_entries;
                if (then) then_entries = then->entries;
                return classify_acroform_change(current_, signed_, now.entries, then_entries);
            }
            if (is_form_field(now)) {
                if (then) return {changed_field_class(current_, now, signed_, *then)};
                return {subtype == "Widget" ? new_annotation_class(current_, id)
                                            : new_field_class(current_, id)};
            }
        }
        // What remains has no recognised role. A change to an existing dictionary is refused,
        // unless it carries /DR, while a new one counts as form filling: permitted from level 2
        // and for approval signatures, refused at level 1.
        if (cos::dict_contains(now, "DR")) return {"form fill"};
        return {then ? "other changes" : "form fill"};
    }

    // The catalog: another one is another document; the signed one may
    // change its form, security store, permissions and metadata only.
    Classes catalog_class(const ObjectId& id, const cos::Dictionary& now,
                          const cos::Dictionary* then) const {
        if (!then || facts_.root_id != id) return {"document structure"};
        // These keys are compared one by one below, each with a class of its own; any other
        // difference in the catalog is structural and ends the comparison.
        const auto without = [](const cos::Dictionary& dict) {
            return entries_without_keys(dict.entries,
                                        {"AcroForm", "DSS", "Perms", "Metadata", "NeedsRendering"});
        };
        if (!entries_equal(without(now), without(*then))) return {"document structure"};
        // Two missing entries count as the same; an entry present on one side only counts as
        // different.
        const auto same = [&](std::string_view key) {
            const cos::Object* a = cos::dict_get(now, key);
            const cos::Object* b = cos::dict_get(*then, key);
            return (!a && !b) || (a && b && cos::values_equal(*a, *b));
        };
        Classes classes;
        // A document without a form yields empty entries here, so taking the form away still
        // reaches the classifier.
        if (!same("AcroForm")) {
            classes = classify_acroform_change(current_, signed_,
                                               acroform_of_document(current_).value_or(Entries{}),
                                               std::nullopt);
        }
        if (!same("DSS")) classes.push_back("document security store");
        // Permissions may be added with a signature, never taken back or replaced.
        if (!same("Perms")) {
            classes.push_back(cos::dict_contains(*then, "Perms") ? "other changes" : "signature");
        }
        if (!same("Metadata") || !same("NeedsRendering")) classes.push_back("metadata");
        return classes;
    }

    // Returns nothing for new streams and for streams that were cross-reference or object streams,
    // whose rewriting is part of saving. The test for page content comes before that, so a signed
    // content stream is reported even when no old value is at hand.
    std::optional<std::string_view> stream_class(const ObjectId& id, const cos::Stream& now,
                                                 const cos::Object* signed_object) const {
        const cos::Stream* then = signed_object ? signed_object->as_stream() : nullptr;
        const bool structural = !signed_object || (then && (is_name(then->dict, "Type", "XRef") ||
                                                            is_name(then->dict, "Type", "ObjStm")));
        if (facts_.content_ids.contains(id)) return "page content";
        if (structural) return std::nullopt;
        // The number alone finds the metadata stream; the generation then decides, so reusing its
        // number under another generation is not passed off as a metadata update.
        if (is_name(now.dict, "Type", "Metadata") && facts_.metadata_id &&
            facts_.metadata_id->number == id.number) {
            return id.generation == facts_.metadata_id->generation ? "metadata" : "other changes";
        }
        return "other changes";
    }

    // The copies must be declared before current_ and signed_, which refer into them, and before
    // the members computed from those references, because members are initialised in declaration
    // order.
    cos::DocumentCopy current_copy_;
    cos::DocumentCopy signed_copy_;
    const cos::Document& current_;
    const cos::Document& signed_;
    const SignedVersionFacts& facts_;
    std::optional<ObjectId> current_root_;
    std::optional<ObjectId> current_info_;
    const ObjectIdSet& current_tree_;
    const ObjectIdSet& current_pages_;
    const std::vector<cos::XrefRow>* rows_now_;
    const std::vector<cos::XrefRow>* rows_then_;
    // Filled by the constructor and only read afterwards. It holds plain numbers, without
    // generations.
    std::unordered_set<std::uint32_t> permitted_dss_;
};

}  // namespace

ChangeVerdict classify_changes_since_signing(const cos::Document& current,
                                             std::optional<cos::Document> signed_version,
                                             bool certifying, std::uint8_t level) {
    if (!signed_version) {
        return {ChangeVerdict::Kind::NotPermitted, {"the signed version could not be read"}};
    }
    // The tree and the facts are read through temporary clones, which keeps the caches of the
    // arguments from growing. The temporaries bound to the parameters live until the call returns,
    // which is as long as the Classifier needs them.
    return classify_changes_since_signing(
        current, current_page_tree(cos::clone_document(current).document), *signed_version,
        signed_version_facts(cos::clone_document(*signed_version).document), certifying, level);
}

ChangeVerdict classify_changes_since_signing(const cos::Document& current,
                                             const CurrentPageTree& tree,
                                             const cos::Document& signed_version,
                                             const SignedVersionFacts& facts, bool certifying,
                                             std::uint8_t level) {
    // lists is created outside the Classifier because the walk only writes to it; the verdict is
    // read after the whole walk, since a refused class found last still overrides the permitted
    // ones.
    ChangeLists lists(certifying, level);
    Classifier(current, tree, signed_version, facts).run(lists);
    return std::move(lists).verdict();
}

}  // namespace ts::sign
