/*
 * Reads a document's structure tree and writes changes back to it. Reading starts at the catalog's
 * StructTreeRoot: a walk over /K flattens the tree into a list of indirect elements, and separate
 * helpers resolve roles and MCIDs. Every write goes through store_back, which edits a copy of one
 * object and then replaces that object in the document. Pointers returned by the lookups point
 * into objects held by shared pointers, so the holder must stay alive while they are used.
 */
#include "a11y/struct_tree.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "content/page_content.hpp"

namespace ts::a11y {
namespace {

// A kid value still to be walked; `holder` keeps the object it lives in.
struct WalkEntry {
    // Owns the memory that `value` points into; without it the pointer could dangle once the loop
    // moves on.
    cos::SharedObject holder;
    const cos::Object* value = nullptr;
    std::optional<cos::Reference> page;
    // The nearest indirect element above; direct elements have no reference and are passed over.
    std::optional<cos::Reference> parent;
    std::uint64_t depth = 0;
};

// Accepts only an indirect reference: a missing key and a value stored directly both give nullopt.
std::optional<cos::Reference> reference_entry(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    if (value == nullptr || value->as_ref() == nullptr) return std::nullopt;
    return *value->as_ref();
}

// Stays at the maximum instead of wrapping to 0.
std::uint64_t deeper(std::uint64_t depth) { return depth == UINT64_MAX ? depth : depth + 1; }

}  // namespace

// The result points into `object` and lives no longer than it. References are not followed, so
// resolve them first.
const cos::Dictionary* dictionary_of(const cos::Object& object) {
    if (const cos::Dictionary* dict = object.as_dict()) return dict;
    if (const cos::Stream* stream = object.as_stream()) return &stream->dict;
    return nullptr;
}

std::optional<cos::Dictionary> struct_tree_root(const cos::Document& document) {
    const auto root_ref = cos::trailer_root_ref(document.trailer);
    if (!root_ref) return std::nullopt;
    const cos::SharedObject catalog = cos::get_object(document, root_ref->number);
    const cos::Dictionary* catalog_dict = dictionary_of(*catalog);
    if (catalog_dict == nullptr) return std::nullopt;
    const cos::Object* value = cos::dict_get(*catalog_dict, "StructTreeRoot");
    if (value == nullptr) return std::nullopt;
    const cos::SharedObject root = cos::resolve_object(document, *value);
    // Returned as a copy because `root`, which holds the dictionary, is released on return.
    if (const cos::Dictionary* dict = dictionary_of(*root)) return *dict;
    return std::nullopt;
}

RoleMap role_map(const cos::Document& document, const cos::Dictionary& root) {
    RoleMap roles;
    const cos::Object* value = cos::dict_get(root, "RoleMap");
    if (value == nullptr) return roles;
    const cos::SharedObject map = cos::resolve_object(document, *value);
    const cos::Dictionary* dict = dictionary_of(*map);
    if (dict == nullptr) return roles;
    // Values are stored as found, possibly as references; resolve_role resolves each one when it
    // is needed.
    for (const cos::DictEntry& entry : dict->entries)
        roles.mappings.emplace(entry.key, entry.value);
    return roles;
}

// Follows the role map until it meets a standard type, a type without a mapping, or a target that
// is no name or maps to itself. With /Heading1 mapped to /H1, the first round moves to H1 and the
// second returns it. The step limit ends loops such as A to B to A, which return the name reached
// at that point.
std::string resolve_role(const cos::Document& document, const RoleMap& role_map,
                         std::string_view type) {
    std::string current(type);
    for (int step = 0; step < kMaxRoleMappings; ++step) {
        // Tested before the map is consulted, so a mapping for a standard type has no effect.
        if (std::ranges::find(STANDARD_STRUCTURE_TYPES, current) !=
            STANDARD_STRUCTURE_TYPES.end()) {
            return current;
        }
        const auto mapped = role_map.mappings.find(current);
        if (mapped == role_map.mappings.end()) return current;
        const cos::SharedObject target = cos::resolve_object(document, mapped->second);
        const cos::Name* name = target->as_name();
        if (name == nullptr || name->bytes == current) return current;
        current = name->bytes;
    }
    return current;
}

// Walks depth first with an explicit stack, so deep nesting cannot exhaust the call stack, and
// lists elements in document order, parents before kids. Only elements held by reference are
// listed.
std::vector<StructElement> collect_struct_elements(const cos::Document& document) {
    std::vector<StructElement> result;
    const std::optional<cos::Dictionary> root = struct_tree_root(document);
    if (!root) return result;
    // Wraps the copied root in a shared object so that stack entries can hold it like any other.
    const auto holder = std::make_shared<const cos::Object>(*root);
    const cos::Object* kids = cos::dict_get(*holder->as_dict(), "K");
    if (kids == nullptr) return result;

    std::vector<WalkEntry> stack{{holder, kids, std::nullopt, std::nullopt, 0}};
    ReferenceSet visited;
    // Each round adds at most one element, so the result never exceeds the limit.
    while (!stack.empty() && result.size() < kMaxStructElements) {
        // Moved out before anything is pushed, since a push may reallocate the stack.
        WalkEntry entry = std::move(stack.back());
        stack.pop_back();
        const cos::Object& value = *entry.value;
        if (const cos::Reference* ref = value.as_ref()) {
            // A reference is followed once, which ends cycles and lists an element with several
            // parents only under the first one reached.
            if (!visited.insert(*ref).second) continue;
            cos::SharedObject object = cos::get_object(document, ref->number);
            const cos::Dictionary* dict = dictionary_of(*object);
            // Kids without /S, such as marked-content references, are not elements.
            if (dict == nullptr || !cos::dict_contains(*dict, "S")) continue;
            // An element without its own /Pg inherits the page of the nearest ancestor that has
            // one.
            const auto page = reference_entry(*dict, "Pg").or_else([&] { return entry.page; });
            if (const cos::Object* own_kids = cos::dict_get(*dict, "K")) {
                // Copies `object` as the holder; this must come before the move into the result
                // below.
                stack.push_back({object, own_kids, page, *ref, deeper(entry.depth)});
            }
            result.push_back(
                {std::move(object), ref->number, ref->generation, entry.depth, page, entry.parent});
        } else if (const cos::Array* items = value.as_array()) {
            // Pushed in reverse so that the first kid is popped first.
            for (auto it = items->rbegin(); it != items->rend(); ++it) {
                stack.push_back({entry.holder, &*it, entry.page, entry.parent, entry.depth});
            }
        } else if (const cos::Dictionary* dict = value.as_dict();
                   dict != nullptr && cos::dict_contains(*dict, "S")) {
            const auto page = reference_entry(*dict, "Pg").or_else([&] { return entry.page; });
            if (const cos::Object* own_kids = cos::dict_get(*dict, "K")) {
                // A direct element is not listed, but its kids are. They take its /Pg and keep the
                // outer parent and depth: in 6 0 R, direct Sect, 7 0 R, element 7 gets parent 6
                // and depth 1.
                stack.push_back({entry.holder, own_kids, page, entry.parent, entry.depth});
            }
        }
    }
    return result;
}

// Dereferences without a check, which relies on `object` holding a dictionary or stream, as
// collect_struct_elements ensures.
const cos::Dictionary& StructElement::dict() const { return *dictionary_of(*object); }

// Number and generation must both match. The result points into `elements` and is invalid once
// that storage changes.
const StructElement* find_element(std::span<const StructElement> elements, cos::Reference ref) {
    for (const StructElement& element : elements) {
        if (element.number == ref.number && element.generation == ref.generation) return &element;
    }
    return nullptr;
}

// Takes plain integers and direct MCR dictionaries in /K order, without following references.
// Pages are not told apart: /K [0 1 << /Type /MCR /Pg 12 0 R /MCID 0 >> 6 0 R] gives 0, 1, 0.
std::vector<std::int64_t> element_mcids(const cos::Dictionary& element) {
    std::vector<std::int64_t> mcids;
    const cos::Object* kids = cos::dict_get(element, "K");
    if (kids == nullptr) return mcids;
    const auto take = [&](const cos::Object& kid) {
        if (const std::int64_t* mcid = kid.as_int()) {
            mcids.push_back(*mcid);
        } else if (const cos::Dictionary* dict = kid.as_dict()) {
            const cos::Object* type = cos::dict_get(*dict, "Type");
            const cos::Object* mcid = cos::dict_get(*dict, "MCID");
            if (type != nullptr && type->is_name("MCR") && mcid != nullptr) {
                if (const auto value = cos::object_to_int(*mcid)) mcids.push_back(*value);
            }
        }
    };
    if (const cos::Array* items = kids->as_array()) {
        for (const cos::Object& kid : *items) take(kid);
    } else {
        take(*kids);
    }
    return mcids;
}

// Drops repeats, so 0, 1, 0 becomes the set of 0 and 1.
McidSet element_mcid_set(const cos::Dictionary& element) {
    const std::vector<std::int64_t> mcids = element_mcids(element);
    return McidSet(mcids.begin(), mcids.end());
}

// The second operand is either a direct dictionary or a name looked up in `properties`. For /P
// /MC0 BDC with /MC0 << /MCID 5 >> the result is 5. An unknown name, a missing operand or a list
// without /MCID gives nullopt.
std::optional<std::int64_t> bdc_mcid(const cos::Document& document,
                                     const cos::Dictionary& properties,
                                     std::span<const cos::Object> operands) {
    if (operands.size() < 2) return std::nullopt;
    const cos::Object& list = operands[1];
    // Declared outside the branch because `dict` may point into it until the end of the function.
    cos::SharedObject named;
    const cos::Dictionary* dict = nullptr;
    if (const cos::Name* name = list.as_name()) {
        const cos::Object* entry = cos::dict_get(properties, name->bytes);
        if (entry == nullptr) return std::nullopt;
        named = cos::resolve_object(document, *entry);
        dict = dictionary_of(*named);
    } else {
        dict = list.as_dict();
    }
    if (dict == nullptr) return std::nullopt;
    const cos::Object* mcid = cos::dict_get(*dict, "MCID");
    if (mcid == nullptr) return std::nullopt;
    return cos::object_to_int(*mcid);
}

// Looks only in the given dictionary and does not climb /Parent, so inherited resources must
// already be merged into `page`. A missing or malformed step gives an empty dictionary.
cos::Dictionary page_properties(const cos::Document& document, const cos::Dictionary& page) {
    const auto step = [&](const cos::Dictionary& from,
                          std::string_view key) -> std::optional<cos::Dictionary> {
        const cos::Object* value = cos::dict_get(from, key);
        if (value == nullptr) return std::nullopt;
        const cos::SharedObject resolved = cos::resolve_object(document, *value);
        if (const cos::Dictionary* dict = dictionary_of(*resolved)) return *dict;
        return std::nullopt;
    };
    const auto resources = step(page, "Resources");
    if (!resources) return {};
    return step(*resources, "Properties").value_or(cos::Dictionary{});
}

cos::Bytes page_content_bytes(const cos::Document& document, const cos::Dictionary& page) {
    const cos::Object* contents = cos::dict_get(page, "Contents");
    if (contents == nullptr) return {};
    return content::page_content_bytes(document, *contents);
}

// Clones the object, lets `change` edit its dictionary and stores the clone. If the target has no
// dictionary, it fails before `change` runs and the document stays as it was. `change` runs at
// most once and before the return, which lets callers move captured values into it.
cos::PdfResult<void> store_back(cos::Document& document, cos::Reference target,
                                const std::function<void(cos::Dictionary&)>& change) {
    cos::Object object = cos::clone_object(*cos::get_object(document, target.number));
    cos::Dictionary* dict = object.as_dict();
    // Repeats the test of dictionary_of, which only hands out const pointers.
    if (dict == nullptr && object.as_stream() != nullptr) dict = &object.as_stream()->dict;
    if (dict == nullptr) return std::unexpected(cos::PdfError::not_dictionary(target));
    change(*dict);
    cos::set_object(document, target.number, target.generation, std::move(object));
    return {};
}

cos::PdfResult<void> append_kids(cos::Document& document, cos::Reference target,
                                 const std::vector<cos::Object>& kids) {
    return store_back(document, target, [&](cos::Dictionary& dict) {
        cos::Array all;
        // Taking the old value out allows it to be moved. A single kid is wrapped: /K 3 with 7 0 R
        // appended becomes [3 7 0 R], and without /K only the new kids are stored.
        if (std::optional<cos::Object> old = cos::dict_remove(dict, "K")) {
            if (cos::Array* items = old->as_array()) {
                all = std::move(*items);
            } else {
                all.push_back(std::move(*old));
            }
        }
        all.insert(all.end(), kids.begin(), kids.end());
        cos::dict_set(dict, "K", cos::Object(std::move(all)));
    });
}

// Replaces the whole /K; use append_kids to keep the existing kids.
cos::PdfResult<void> set_kids(cos::Document& document, cos::Reference target, cos::Array kids) {
    return store_back(document, target, [&](cos::Dictionary& dict) {
        cos::dict_set(dict, "K", cos::Object(std::move(kids)));
    });
}

// Overwrites all of /Nums, so `nums` must hold every pair that is to remain.
cos::PdfResult<void> set_parent_tree_nums(cos::Document& document, cos::Reference target,
                                          cos::Array nums) {
    return store_back(document, target, [&](cos::Dictionary& dict) {
        cos::dict_set(dict, "Nums", cos::Object(std::move(nums)));
    });
}

// Sets both entries in one store, so the root never holds just one of the new links.
cos::PdfResult<void> link_struct_root(cos::Document& document, cos::Reference root,
                                      cos::Reference kids, cos::Reference parent_tree) {
    return store_back(document, root, [&](cos::Dictionary& dict) {
        cos::dict_set(dict, "K", cos::Object(kids));
        cos::dict_set(dict, "ParentTree", cos::Object(parent_tree));
    });
}

// Replaces /MarkInfo as a whole rather than merging it. Without `root`, an existing
// /StructTreeRoot stays untouched.
cos::PdfResult<void> set_catalog_mark_info(cos::Document& document, cos::Reference catalog,
                                           cos::Dictionary mark_info,
                                           std::optional<cos::Reference> root) {
    return store_back(document, catalog, [&](cos::Dictionary& dict) {
        cos::dict_set(dict, "MarkInfo", cos::Object(std::move(mark_info)));
        if (root) cos::dict_set(dict, "StructTreeRoot", cos::Object(*root));
    });
}

std::string AltError::message() const {
    switch (kind_) {
        case Kind::NoTags:
            return "the document has no tags";
        case Kind::NotFigure:
            return fmt::format("object {} is not a figure", number_);
        case Kind::Pdf:
            return pdf_.message();
    }
    return {};
}

// Reports a missing tree first; after that, a non-dictionary, a missing /S and any other role all
// give not_figure. The role is resolved through the map, so a custom type mapped to Figure is
// accepted. The result is a copy, and editing it does not change the document.
AltResult<cos::Dictionary> find_figure(const cos::Document& document, std::uint32_t number) {
    const std::optional<cos::Dictionary> root = struct_tree_root(document);
    if (!root) return std::unexpected(AltError::no_tags());
    const RoleMap roles = role_map(document, *root);
    const cos::SharedObject object = cos::get_object(document, number);
    const cos::Dictionary* dict = dictionary_of(*object);
    if (dict == nullptr) return std::unexpected(AltError::not_figure(number));
    const auto type = cos::dict_get_name(*dict, "S");
    if (!type || resolve_role(document, roles, *type) != "Figure") {
        return std::unexpected(AltError::not_figure(number));
    }
    return *dict;
}

// Clears references to `element` from the arrays stored under `key`. If there is no tree, no
// /ParentTree reference or no direct /Nums array, it returns success without a change.
AltResult<void> unlink_from_parent_tree(cos::Document& document, std::int64_t key,
                                        cos::Reference element) {
    const std::optional<cos::Dictionary> root = struct_tree_root(document);
    if (!root) return {};
    const auto tree_ref = reference_entry(*root, "ParentTree");
    if (!tree_ref) return {};
    const cos::SharedObject tree = cos::get_object(document, tree_ref->number);
    const cos::Dictionary* tree_dict = dictionary_of(*tree);
    if (tree_dict == nullptr) return {};
    const cos::Object* nums_value = cos::dict_get(*tree_dict, "Nums");
    if (nums_value == nullptr || nums_value->as_array() == nullptr) return {};
    cos::Array nums = *nums_value->as_array();

    // Writes null instead of erasing, because a page's array is indexed by MCID. Removing 8 0 R
    // from [5 0 R 8 0 R 9 0 R] leaves 9 0 R at index 2.
    const auto clear = [&](cos::Array& items) {
        for (cos::Object& item : items) {
            if (const cos::Reference* ref = item.as_ref(); ref != nullptr && *ref == element) {
                item = cos::Object::null();
            }
        }
    };
    // /Nums alternates keys and values. The bound skips a last key without a value: with five
    // items, i takes 0 and 2.
    for (std::size_t i = 0; i + 1 < nums.size(); i += 2) {
        // A key that is not an integer converts to nullopt, which never equals `key`, so its pair
        // is skipped.
        if (cos::object_to_int(nums[i]) != key) continue;
        cos::Object& value = nums[i + 1];
        if (const cos::Reference* ref = value.as_ref()) {
            // An array in an object of its own is cloned and stored right here; direct arrays
            // change inside `nums` and reach the document with the store after the loop.
            cos::Object target = cos::clone_object(*cos::get_object(document, ref->number));
            if (cos::Array* items = target.as_array()) {
                clear(*items);
                cos::set_object(document, ref->number, ref->generation, std::move(target));
            }
        } else if (cos::Array* items = value.as_array()) {
            clear(*items);
        }
    }
    auto stored = set_parent_tree_nums(document, *tree_ref, std::move(nums));
    if (!stored) return std::unexpected(AltError::pdf(stored.error()));
    return {};
}

}  // namespace ts::a11y
