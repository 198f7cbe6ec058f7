/*
 * Brings a tagged PDF's structure tree in line with page or form content that was rewritten.
 * TreeCleaner works in two passes: a stack-driven walk selects the affected elements, then each
 * selected one is changed and stored with cos::set_object. A refusal during the walk therefore
 * comes before this code has stored anything. Both passes ask kid_mcid which content a kid names;
 * the page it needs comes from the element, from the walk above it, or from the /P chain.
 */
#include "redact/structure_tree.hpp"

#include <algorithm>
#include <utility>

#include "a11y/struct_tree.hpp"
#include "redact/resource_dictionaries.hpp"

namespace ts::redact {
namespace {

// An object still to be walked, with the page resolved by the elements above it on this path;
// empty when none gave one.
struct WorkItem {
    cos::Object value;
    std::optional<ObjectId> page;
};

std::optional<ObjectId> reference_in(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    if (value == nullptr || value->as_ref() == nullptr) return std::nullopt;
    return *value->as_ref();
}

bool has_type(const cos::Dictionary& dict, std::string_view type) {
    const cos::Object* value = cos::dict_get(dict, "Type");
    return value != nullptr && value->is_name(type);
}

// Compares position by position, so the same entries in another order count as different.
bool entries_equal(const cos::Dictionary& a, const cos::Dictionary& b) {
    if (a.entries.size() != b.entries.size()) return false;
    for (std::size_t i = 0; i < a.entries.size(); ++i) {
        if (a.entries[i].key != b.entries[i].key) return false;
        if (!cos::objects_equal(a.entries[i].value, b.entries[i].value)) return false;
    }
    return true;
}

// A marked-content reference pointed at the form's new stream.
void repoint(cos::Dictionary& reference, const FormStreamChange& form) {
    // /StmOwn may name something other than the form, so it moves only if it named the old stream:
    // with 50 replaced by 51, 50 becomes 51, while 49 or an absent entry stays as it is.
    const std::optional<ObjectId> owner = reference_in(reference, "StmOwn");
    cos::dict_set(reference, "Stm", cos::Object(form.new_id));
    if (owner == form.old_id) cos::dict_set(reference, "StmOwn", cos::Object(form.new_id));
}

// One instance serves one run, since the visited set, cache and selection are not reset. The form
// and changes are held by reference and must outlive it.
class TreeCleaner {
  public:
    TreeCleaner(cos::Document& document, ObjectId page, const std::optional<FormStreamChange>& form,
                const MarkedContentChanges& changes)
        : document_(document), page_(page), form_(form), changes_(changes) {}

    RedactResult<std::uint64_t> run(const cos::Dictionary& root) {
        // The stack is last in, first out, so /K is walked first and its elements receive their
        // parents' page. The two other trees then add elements /K does not reach; those start with
        // no page and may need /P.
        for (std::string_view key : {"IDTree", "ParentTree", "K"}) {
            if (const cos::Object* value = cos::dict_get(root, key)) stack_.push_back({*value, {}});
        }
        while (!stack_.empty()) {
            // Moved out and popped before the visit, because visit pushes onto the same vector and
            // could invalidate a reference into it.
            WorkItem item = std::move(stack_.back());
            stack_.pop_back();
            if (auto visited = visit(item); !visited) return std::unexpected(visited.error());
        }
        std::uint64_t count = 0;
        // Rewriting replaces the /Stm values that kid_mcid matches on, so elements sharing a kid
        // object must all be selected before the first one is changed.
        for (const ElementToClean& element : selected_) {
            auto cleaned = rewrite(element);
            if (!cleaned) return std::unexpected(cleaned.error());
            count += *cleaned;
        }
        return count;
    }

  private:
    std::optional<ObjectId> form_stream() const {
        return form_ ? std::optional(form_->old_id) : std::nullopt;
    }

    void push_all(const std::vector<cos::Object>& values, std::optional<ObjectId> page) {
        for (const cos::Object& value : values) stack_.push_back({value, page});
    }

    // Tries the nearest source first and climbs /P only when the element and the walk give
    // nothing. An empty page is a valid result, not an error.
    RedactResult<std::optional<ObjectId>> element_page(const cos::Dictionary& element,
                                                       std::optional<ObjectId> inherited) {
        if (std::optional<ObjectId> own = reference_in(element, "Pg")) return own;
        if (inherited) return inherited;
        return inherited_element_page(document_, element, cache_);
    }

    // Sorts objects by shape: /S marks an element, any other dictionary is treated as a tree node.
    // Numbers and strings, such as integer kids or the keys in /Nums, push nothing.
    RedactResult<void> visit(const WorkItem& item) {
        if (const cos::Array* array = item.value.as_array()) {
            push_all(*array, item.page);
            return {};
        }
        if (const cos::Dictionary* dict = item.value.as_dict()) {
            if (!cos::dict_contains(*dict, "S")) {
                push_all(tree_node_children(*dict), item.page);
                return {};
            }
            return visit_element_in_place(*dict, item.page);
        }
        const cos::Reference* ref = item.value.as_ref();
        if (ref == nullptr) return {};
        // An element can be reached from /K and again from /ParentTree, and references can form
        // loops, so only the first visit counts. Values written in place need no entry here, as
        // they lie inside their holder.
        if (!visited_.insert(*ref).second) return {};
        if (visited_.size() > kMaxStructureReferences) {
            return std::unexpected(RedactError::TagsNotCleanable{});
        }
        const cos::SharedObject object = cos::get_object(document_, ref->number);
        if (const cos::Array* array = object->as_array()) {
            push_all(*array, item.page);
            return {};
        }
        const cos::Dictionary* dict = dictionary_of(*object);
        if (dict == nullptr) return {};
        if (!cos::dict_contains(*dict, "S")) {
            push_all(tree_node_children(*dict), item.page);
            return {};
        }
        return visit_element(*ref, *dict, item.page);
    }

    // An element without an object of its own cannot be rewritten, so the
    // run is refused when any of its content is affected.
    RedactResult<void> visit_element_in_place(const cos::Dictionary& element,
                                              std::optional<ObjectId> inherited) {
        auto page = element_page(element, inherited);
        if (!page) return std::unexpected(page.error());
        const std::vector<cos::Object> kids = element_kids(document_, element);
        for (const cos::Object& kid : kids) {
            const std::optional<std::int64_t> mcid =
                kid_mcid(document_, kid, *page, page_, form_stream());
            // With a form, any matching kid refuses the run even if its content is unchanged,
            // because its /Stm would have to be repointed. Without one, a vanished MCID alone is
            // enough here, though visit_element would not select for it.
            if (mcid &&
                (form_ || changes_.changed.contains(*mcid) || changes_.gone.contains(*mcid))) {
                return std::unexpected(RedactError::TagsNotCleanable{});
            }
        }
        push_all(kids, *page);
        return {};
    }

    RedactResult<void> visit_element(ObjectId id, const cos::Dictionary& element,
                                     std::optional<ObjectId> inherited) {
        auto page = element_page(element, inherited);
        if (!page) return std::unexpected(page.error());
        const std::vector<cos::Object> kids = element_kids(document_, element);
        bool matched = false;
        bool changed = false;
        for (const cos::Object& kid : kids) {
            const std::optional<std::int64_t> mcid =
                kid_mcid(document_, kid, *page, page_, form_stream());
            if (!mcid) continue;
            matched = true;
            changed = changed || changes_.changed.contains(*mcid);
        }
        // With a form, every matched element is taken because its pointers must move, and the last
        // field records separately whether its texts go. Without one, only changed content
        // selects.
        if (form_ ? matched : changed) selected_.push_back({id, element, *page, changed});
        push_all(kids, *page);
        return {};
    }

    RedactResult<std::vector<cos::Object>> cleaned_kids(const std::vector<cos::Object>& kids,
                                                        std::optional<ObjectId> page) {
        std::vector<cos::Object> kept;
        for (const cos::Object& kid : kids) {
            const std::optional<std::int64_t> mcid =
                kid_mcid(document_, kid, page, page_, form_stream());
            // Dropped before any repointing, so a vanished kid's own object keeps its old /Stm and
            // another element sharing it still matches and drops it too.
            if (mcid && changes_.gone.contains(*mcid)) continue;
            if (!form_ || !mcid) {
                kept.push_back(kid);
                continue;
            }
            if (const cos::Reference* ref = kid.as_ref()) {
                // Here /K keeps the same reference and the object behind it is replaced by an
                // edited clone. Another element sharing it later finds the new /Stm, gets no MCID
                // and keeps the kid.
                cos::Object stored = cos::clone_object(*cos::get_object(document_, ref->number));
                cos::Dictionary* dict = dictionary_of(stored);
                if (dict == nullptr) return std::unexpected(cos::PdfError::not_dictionary(*ref));
                repoint(*dict, *form_);
                cos::set_object(document_, ref->number, ref->generation, std::move(stored));
                kept.push_back(kid);
            } else {
                cos::Object copy = cos::clone_object(kid);
                // as_dict cannot be null: with a form, kid_mcid gives a value only for
                // dictionaries, and references took the branch above.
                repoint(*copy.as_dict(), *form_);
                kept.push_back(std::move(copy));
            }
        }
        return kept;
    }

    RedactResult<std::uint64_t> rewrite(const ElementToClean& element) {
        std::vector<cos::Object> kids;
        bool array_form = false;
        if (const cos::Object* k = cos::dict_get(element.entries, "K")) {
            const cos::SharedObject resolved = cos::resolve_object(document_, *k);
            if (const cos::Array* array = resolved->as_array()) {
                kids = *array;
                array_form = true;
            } else {
                // The unresolved value is kept, so a single kid stored as a reference stays a
                // reference.
                kids.push_back(*k);
            }
        }
        auto kept = cleaned_kids(kids, element.page);
        if (!kept) return std::unexpected(kept.error());

        cos::Object stored = cos::clone_object(*cos::get_object(document_, element.id.number));
        cos::Dictionary* dict = dictionary_of(stored);
        if (dict == nullptr) return std::unexpected(cos::PdfError::not_dictionary(element.id));
        if (element.strip_texts) {
            for (std::string_view key : {"Alt", "ActualText", "E"}) cos::dict_remove(*dict, key);
        }
        // /K keeps its shape: [0 1 2] with all three gone becomes [], while a lone vanished kid
        // removes the key. An array that had its own object is now written into the element, and
        // that object is not touched.
        if (array_form) {
            cos::dict_set(*dict, "K", cos::Object(cos::Array(std::move(*kept))));
        } else if (kept->empty()) {
            cos::dict_remove(*dict, "K");
        } else {
            cos::dict_set(*dict, "K", std::move(kept->front()));
        }
        cos::set_object(document_, element.id.number, element.id.generation, std::move(stored));
        if (!element.strip_texts) return 0;
        // Counts a difference from the entries the walk saw, not texts alone: /K [0 1 2] cut to [0
        // 2] gives 1 even without texts, while an unchanged /K 5 with nothing to strip gives 0.
        const cos::SharedObject now = cos::get_object(document_, element.id.number);
        const cos::Dictionary* written = dictionary_of(*now);
        return written == nullptr || !entries_equal(*written, element.entries) ? 1 : 0;
    }

    cos::Document& document_;
    ObjectId page_;
    const std::optional<FormStreamChange>& form_;
    const MarkedContentChanges& changes_;
    std::vector<WorkItem> stack_;
    ObjectIdSet visited_;
    // Stays valid throughout the walk, as no element is stored until the walk has ended.
    ElementPageCache cache_;
    std::vector<ElementToClean> selected_;
};

}  // namespace

RedactResult<std::uint64_t> clean_structure_tree(cos::Document& document, ObjectId page,
                                                 const std::optional<FormStreamChange>& form,
                                                 const MarkedContentChanges& changes) {
    // Vanished content alone selects nothing on a page, so it does not keep the run going. A form
    // does, even with no changes, because pointers to it must follow.
    if (changes.changed.empty() && !form) return 0;
    const std::optional<cos::Dictionary> root = a11y::struct_tree_root(document);
    if (!root) return 0;
    return TreeCleaner(document, page, form, changes).run(*root);
}

// An integer kid names content of the page itself, so it never matches when a form stream is
// given. A marked-content reference may override the context with its own /Pg; its /Stm must then
// equal the form stream, or be absent when none is given.
std::optional<std::int64_t> kid_mcid(const cos::Document& document, const cos::Object& kid,
                                     std::optional<ObjectId> context, ObjectId page,
                                     std::optional<ObjectId> form_stream) {
    const cos::SharedObject value = cos::resolve_object(document, kid);
    if (const std::int64_t* mcid = value->as_int()) {
        if (context == page && !form_stream) return *mcid;
        return std::nullopt;
    }
    const cos::Dictionary* dict = value->as_dict();
    if (dict == nullptr || !has_type(*dict, "MCR")) return std::nullopt;
    if (std::optional<ObjectId> own = reference_in(*dict, "Pg")) context = own;
    if (context != page) return std::nullopt;
    if (form_stream ? reference_in(*dict, "Stm") != form_stream
                    : cos::dict_contains(*dict, "Stm")) {
        return std::nullopt;
    }
    return cos::dict_get_int(*dict, "MCID");
}

// Starts at the element's /P and does not look at its own /Pg. A chain that ends without a page
// gives an empty result; one that loops or is too long gives an error and caches nothing.
RedactResult<std::optional<ObjectId>> inherited_element_page(const cos::Document& document,
                                                             const cos::Dictionary& element,
                                                             ElementPageCache& cache) {
    std::optional<ObjectId> next = reference_in(element, "P");
    std::vector<ObjectId> walked;
    std::optional<ObjectId> page;
    while (next) {
        const ObjectId id = *next;
        next.reset();
        if (const auto cached = cache.find(id); cached != cache.end()) {
            page = cached->second;
            break;
        }
        // The cache is asked first, so a known ancestor ends the climb at any depth. Otherwise 256
        // ancestors may be read and a 257th is refused; 43 to 44 and back to 43 is refused on the
        // second 43.
        if (walked.size() >= kMaxElementAncestors ||
            std::find(walked.begin(), walked.end(), id) != walked.end()) {
            return std::unexpected(RedactError::TagsNotCleanable{});
        }
        walked.push_back(id);
        const cos::SharedObject object = cos::get_object(document, id.number);
        const cos::Dictionary* ancestor = dictionary_of(*object);
        if (ancestor == nullptr) break;
        if ((page = reference_in(*ancestor, "Pg"))) break;
        next = reference_in(*ancestor, "P");
    }
    // Every ancestor passed shares the answer, an empty one included, so siblings need not climb
    // again.
    for (const ObjectId& id : walked) cache.emplace(id, page);
    return page;
}

std::vector<cos::Object> element_kids(const cos::Document& document,
                                      const cos::Dictionary& element) {
    const cos::Object* k = cos::dict_get(element, "K");
    if (k == nullptr) return {};
    // Resolved only to see whether an array lies behind the value; a single kid is returned as
    // written.
    const cos::SharedObject resolved = cos::resolve_object(document, *k);
    if (const cos::Array* array = resolved->as_array()) return *array;
    return {*k};
}

std::vector<cos::Object> tree_node_children(const cos::Dictionary& node) {
    std::vector<cos::Object> children;
    for (std::string_view key : {"Nums", "Names", "Kids"}) {
        if (const cos::Object* value = cos::dict_get(node, key)) children.push_back(*value);
    }
    return children;
}

bool kid_refers_to_removed(const cos::Document& document, const cos::Object& kid,
                           const ObjectIdSet& removed) {
    if (removed.empty()) return false;
    const cos::SharedObject value = cos::resolve_object(document, kid);
    const cos::Dictionary* dict = dictionary_of(*value);
    if (dict == nullptr || !has_type(*dict, "OBJR")) return false;
    // The target must match in generation as well as number.
    const std::optional<ObjectId> target = reference_in(*dict, "Obj");
    return target && removed.contains(*target);
}

}  // namespace ts::redact
