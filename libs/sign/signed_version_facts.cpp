/*
 * Collects from a signed PDF version the ids of the objects that matter when later changes are
 * classified. signed_version_facts fills one SignedVersionFacts step by step and hands it by
 * reference to a ResourceWalk, which reads excluded_ids and adds to the resources map, so that set
 * has to be complete before the walk starts. page_tree_ids goes down from the catalog and also
 * serves current_page_tree, which lists the same tree for the current document. Visited sets and
 * limits bound these walks, so reference loops in a damaged file come to an end.
 */
#include "sign/signed_version_facts.hpp"

#include "annot/comment_model.hpp"
#include "cos/object_dictionary.hpp"
#include "cos/page_tree.hpp"

namespace ts::sign {

namespace {

// One instance serves all pages of a document: the walked sets carry over from page to page, so a
// font dictionary shared by a hundred pages is expanded once. The document and the facts are held
// by reference and must outlive it.
class ResourceWalk {
  public:
    ResourceWalk(const cos::Document& document, SignedVersionFacts& facts)
        : document_(document), facts_(facts) {}

    // Resources can be inherited in PDF, so the search climbs the Parent references to the nearest
    // node that has the entry. If two pages inherit from one parent, holder is that parent for
    // both and the second page stops at walked_holders_.
    void page(const ObjectId& page_id) {
        std::optional<ObjectId> holder;
        const cos::Object* resources = nullptr;
        // Lives outside the loop because resources points into the object that node keeps alive.
        cos::SharedObject node;
        ObjectIdSet visited;
        std::optional<ObjectId> at = page_id;
        while (at && !resources) {
            // The id is inserted before the size is compared, so 64 nodes are examined and the
            // 65th gives up, as does a Parent loop; such a page contributes no resources.
            if (!visited.insert(*at).second || visited.size() > kMaxResourceAncestors) return;
            node = cos::get_object(document_, at->number);
            const cos::Dictionary* dict = dictionary_of(*node);
            if (!dict) return;
            resources = cos::dict_get(*dict, "Resources");
            holder = at;
            at.reset();
            if (!resources) {
                if (const auto* parent = cos::dict_get(*dict, "Parent")) {
                    if (const auto* reference = parent->as_ref()) at = *reference;
                }
            }
        }
        if (!resources) return;
        // The same resources walked again change nothing, so each holder and
        // each shared resource or category dictionary is walked once.
        if (!walked_holders_.insert(*holder).second) return;
        // Different holders may refer to the same dictionary. A direct one has no id of its own,
        // so for it the holder check alone prevents a second walk.
        if (const auto* reference = resources->as_ref()) {
            if (!walked_resources_.insert(*reference).second) return;
        }
        const cos::SharedObject value = resolve_and_mark(*resources);
        const cos::Dictionary* dict = dictionary_of(*value);
        if (!dict) return;
        for (const char* category :
             {"Font", "XObject", "ExtGState", "ColorSpace", "Pattern", "Shading", "Properties"}) {
            const cos::Object* entry = cos::dict_get(*dict, category);
            if (!entry) continue;
            if (const auto* reference = entry->as_ref()) {
                if (!walked_categories_.insert(*reference).second) continue;
            }
            const cos::SharedObject members = resolve_and_mark(*entry);
            if (const cos::Dictionary* members_dict = dictionary_of(*members)) {
                for (const cos::DictEntry& member : members_dict->entries) {
                    collect_reachable_objects(member.value, 0);
                }
            }
        }
    }

  private:
    // Marks a resource or category dictionary as true, but try_emplace leaves an existing false
    // alone, so the result does not depend on which route came first. A direct value is cloned to
    // give callers the same owning pointer in both cases.
    cos::SharedObject resolve_and_mark(const cos::Object& value) {
        if (const auto* reference = value.as_ref()) {
            facts_.resources.try_emplace(*reference, true);
            return cos::get_object(document_, reference->number);
        }
        return std::make_shared<const cos::Object>(cos::clone_object(value));
    }

    // Records every reference below a category member as false and follows it. Arrays and
    // dictionaries cost one level each, while a reference and its target share a level: in a
    // member dictionary at depth 0, an array entry is at depth 1 and its elements at depth 2.
    void collect_reachable_objects(const cos::Object& value, unsigned depth) {
        if (depth > kMaxResourceDepth || facts_.resources.size() >= kMaxResourceEntries) return;
        cos::SharedObject target;
        const cos::Object* object = &value;
        if (const auto* reference = value.as_ref()) {
            // Stopping at pages and the catalog keeps a back reference from a resource from
            // pulling the rest of the document into the map.
            if (facts_.excluded_ids.contains(*reference)) return;
            const auto [slot, added] = facts_.resources.try_emplace(*reference, false);
            if (!added) {
                // An entry marked true was now reached from inside a category as well, so it loses
                // the mark. Returning here also ends cycles, since an object is expanded only when
                // first added.
                slot->second = false;
                return;
            }
            target = cos::get_object(document_, reference->number);
            object = target.get();
        }
        if (const auto* elements = object->as_array()) {
            for (const cos::Object& element : *elements) {
                collect_reachable_objects(element, depth + 1);
            }
        } else if (const cos::Dictionary* dict = dictionary_of(*object)) {
            for (const cos::DictEntry& entry : dict->entries) {
                collect_reachable_objects(entry.value, depth + 1);
            }
        }
    }

    const cos::Document& document_;
    SignedVersionFacts& facts_;
    ObjectIdSet walked_holders_;
    ObjectIdSet walked_resources_;
    ObjectIdSet walked_categories_;
};

// Contents may be a single reference, a reference to an array, or a direct array. For a referenced
// array both the array's id and its elements' ids are recorded; seen_arrays spares loading a
// target shared by several pages again.
void add_content_ids(const cos::Document& document, const cos::Dictionary& page,
                     ObjectIdSet& content_ids, ObjectIdSet& seen_arrays) {
    const cos::Object* contents = cos::dict_get(page, "Contents");
    if (!contents) return;
    const auto add_elements = [&](const cos::Array& elements) {
        for (const cos::Object& element : elements) {
            if (const auto* reference = element.as_ref()) content_ids.insert(*reference);
        }
    };
    if (const auto* reference = contents->as_ref()) {
        if (seen_arrays.insert(*reference).second) {
            const cos::SharedObject target = cos::get_object(document, reference->number);
            if (const auto* elements = target->as_array()) add_elements(*elements);
        }
        content_ids.insert(*reference);
    } else if (const auto* elements = contents->as_array()) {
        add_elements(*elements);
    }
}

// Gives the id only when the entry is an indirect reference; a missing entry and a direct value
// both yield nullopt.
std::optional<ObjectId> reference_entry(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    if (value && value->as_ref()) return *value->as_ref();
    return std::nullopt;
}

}  // namespace

// Without a root or an indirect Pages entry the set stays empty. Otherwise a stack replaces
// recursion, so a deeply nested tree cannot exhaust the call stack.
ObjectIdSet page_tree_ids(const cos::Document& document) {
    ObjectIdSet ids;
    const std::optional<cos::Reference> root = cos::trailer_root_ref(document.trailer);
    if (!root) return ids;
    const cos::SharedObject catalog = cos::get_object(document, root->number);
    const cos::Dictionary* catalog_dict = dictionary_of(*catalog);
    const std::optional<ObjectId> pages =
        catalog_dict ? reference_entry(*catalog_dict, "Pages") : std::nullopt;
    if (!pages) return ids;
    std::vector<ObjectId> pending = {*pages};
    ids.insert(*pages);
    while (!pending.empty() && ids.size() < cos::kPageTreeVisits) {
        const cos::SharedObject node = cos::get_object(document, pending.back().number);
        pending.pop_back();
        const cos::Dictionary* dict = dictionary_of(*node);
        if (!dict) continue;
        for (const ObjectId& kid : reference_list(cos::dict_get(*dict, "Kids"), document)) {
            // Only a newly inserted kid is queued, which ends Kids loops. The limit is tested
            // again here because one node's list can be long enough to pass it.
            if (ids.size() < cos::kPageTreeVisits && ids.insert(kid).second) pending.push_back(kid);
        }
    }
    return ids;
}

CurrentPageTree current_page_tree(const cos::Document& current) {
    CurrentPageTree tree{page_tree_ids(current), {}};
    if (const auto pages = annot::page_object_ids(current)) {
        tree.page_ids.insert(pages->begin(), pages->end());
    }
    return tree;
}

SignedVersionFacts signed_version_facts(const cos::Document& signed_version) {
    SignedVersionFacts facts;
    const auto pages = annot::page_object_ids(signed_version);
    const std::vector<cos::Reference> page_ids = pages ? *pages : std::vector<cos::Reference>{};

    ObjectIdSet seen_arrays;
    for (const ObjectId& id : page_ids) {
        const cos::SharedObject page = cos::get_object(signed_version, id.number);
        if (const cos::Dictionary* dict = dictionary_of(*page)) {
            add_content_ids(signed_version, *dict, facts.content_ids, seen_arrays);
        }
    }

    const std::optional<cos::Reference> root = cos::trailer_root_ref(signed_version.trailer);
    cos::SharedObject catalog;
    if (root) catalog = cos::get_object(signed_version, root->number);
    const cos::Dictionary* catalog_dict = catalog ? dictionary_of(*catalog) : nullptr;
    if (catalog_dict) facts.metadata_id = reference_entry(*catalog_dict, "Metadata");

    facts.page_ids.insert(page_ids.begin(), page_ids.end());
    // Has to be filled before ResourceWalk runs, which uses it to decide where to stop.
    facts.excluded_ids = facts.page_ids;
    if (root) facts.excluded_ids.insert(*root);
    facts.root_id = root;
    // Subtracting the pages leaves the inner nodes, so page_ids must already be filled.
    for (const ObjectId& id : page_tree_ids(signed_version)) {
        if (!facts.page_ids.contains(id)) facts.page_node_ids.insert(id);
    }
    for (const ObjectId& id : page_ids) {
        const cos::SharedObject page = cos::get_object(signed_version, id.number);
        const cos::Dictionary* dict = dictionary_of(*page);
        if (const auto annots = dict ? reference_entry(*dict, "Annots") : std::nullopt) {
            facts.annots_array_ids.insert(*annots);
        }
    }
    if (const std::optional<Entries> form = acroform_of_document(signed_version)) {
        // The loop passes over a Fields entry held directly and stops at the first one that is a
        // reference.
        for (const cos::DictEntry& entry : *form) {
            if (entry.key == "Fields" && entry.value.as_ref()) {
                facts.fields_array_id = *entry.value.as_ref();
                break;
            }
        }
    }

    ResourceWalk walk(signed_version, facts);
    for (const ObjectId& id : page_ids) walk.page(id);

    facts.info_id = reference_entry(signed_version.trailer, "Info");
    for (const DssObject& object : dss_object_ids(signed_version)) {
        facts.dss_numbers.insert(object.id.number);
    }
    return facts;
}

}  // namespace ts::sign
