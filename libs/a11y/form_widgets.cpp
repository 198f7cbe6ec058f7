/*
 * Scans the pages for widget annotations that lack a StructParent entry and hangs a Form element
 * for each one under the structure tree's Document element. The reading half runs first: the
 * catalog, the page scan and the checks on an existing tree, with the last two feeding one shared
 * record of keys in use. The next free key can be worked out only after both have finished. The
 * writing half then creates a bare tree if there was none, adds the Form elements, and finally
 * updates the Document element's kids, the parent tree and the catalog.
 */
#include "a11y/form_widgets.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "a11y/struct_tree.hpp"
#include "cos/page_tree.hpp"

namespace ts::a11y {
namespace {

using WidgetRefusal = std::unexpected<std::string>;

// Both references go into the new Form element. If several pages list the same widget, page is the
// first of them in page order.
struct FoundWidget {
    cos::Reference page;
    cos::Reference widget;
};

// Holds either the tree found in the file or the one created for it, so that the writing steps
// treat both alike.
struct ExistingTree {
    cos::Reference root;
    cos::Reference document_element;
    cos::Reference parent_tree;
    // A working copy of the flat list key, value, key, value. New pairs are appended here and the
    // list is written back once at the end.
    cos::Array nums;
    bool has_next_key_entry = false;
};

// The highest key already in use anywhere: a key a page or an annotation
// holds must not be handed out again even when the parent tree lacks it.
struct KeysInUse {
    std::optional<std::int64_t> highest;

    // Missing and negative keys are ignored, so highest stays empty until a usable key turns up.
    // Empty is what makes numbering start at 0 and not at 1.
    void note(std::optional<std::int64_t> key) {
        if (key && *key >= 0 && (!highest || *key > *highest)) highest = key;
    }
};

// Compares the stored type name as it stands. The role map is not consulted, so a custom type
// mapped to Document does not pass.
bool is_document_element(const cos::Dictionary& element) {
    const cos::Object* type = cos::dict_get(element, "S");
    return type != nullptr && type->is_name("Document");
}

// The tree's parts are later changed through their object numbers, which a direct value does not
// have. The what text names the part in the message.
std::expected<cos::Reference, std::string> require_indirect(const cos::Object* value,
                                                            std::string_view what) {
    if (value == nullptr || value->as_ref() == nullptr) {
        return WidgetRefusal(fmt::format("the {} must be an indirect reference", what));
    }
    return *value->as_ref();
}

// Accepts a flat parent tree only. A tree whose root node splits its entries into Kids has no Nums
// and is refused. The Nums value itself may be a reference, since it is resolved before the array
// is copied out.
std::expected<cos::Array, std::string> read_parent_tree_nums(const cos::Document& document,
                                                             std::uint32_t number) {
    const cos::SharedObject tree = cos::get_object(document, number);
    const cos::Dictionary* dict = dictionary_of(*tree);
    if (dict == nullptr) return WidgetRefusal("the structure parent tree is invalid");
    const cos::Object* nums = cos::dict_get(*dict, "Nums");
    if (nums == nullptr)
        return WidgetRefusal("the structure parent tree must use a direct Nums array");
    const cos::SharedObject resolved = cos::resolve_object(document, *nums);
    const cos::Array* items = resolved->as_array();
    if (items == nullptr)
        return WidgetRefusal("the structure parent tree must use a direct Nums array");
    return *items;
}

// Results come in page order and then Annots order, and keys are later given out in that same
// order. Along the way the scan notes the StructParents key of each page and the StructParent key
// of the annotations it can read, whatever their subtype.
std::vector<FoundWidget> find_untagged_widgets(const cos::Document& document,
                                               const std::vector<cos::PageEntry>& pages,
                                               KeysInUse& keys) {
    std::vector<FoundWidget> found;
    ReferenceSet seen;
    for (const cos::PageEntry& page : pages) {
        // Noted before the Annots checks, so a page without annotations still has its key
        // reserved.
        keys.note(cos::dict_get_int(page.dict, "StructParents"));
        const cos::Object* annots = cos::dict_get(page.dict, "Annots");
        if (annots == nullptr) continue;
        const cos::SharedObject list = cos::resolve_object(document, *annots);
        const cos::Array* items = list->as_array();
        if (items == nullptr) continue;
        for (const cos::Object& item : *items) {
            const cos::Reference* ref = item.as_ref();
            // An annotation written directly in the array has no object number for an object
            // reference to point to, so it is passed over.
            if (ref == nullptr) continue;
            const cos::SharedObject annot = cos::get_object(document, ref->number);
            const cos::Dictionary* dict = annot->as_dict();
            if (dict == nullptr) continue;
            // Presence alone counts as tagged, even with a null value. This test comes before the
            // subtype test so that keys held by links and other annotations are noted too.
            if (cos::dict_contains(*dict, "StructParent")) {
                keys.note(cos::dict_get_int(*dict, "StructParent"));
                continue;
            }
            const cos::Object* subtype = cos::dict_get(*dict, "Subtype");
            if (subtype == nullptr || !subtype->is_name("Widget")) continue;
            // A widget listed by two pages must get one key and one Form element. The first
            // listing wins.
            if (!seen.insert(*ref).second) continue;
            found.push_back({{page.number, page.generation}, *ref});
        }
    }
    return found;
}

// Only reads the document. It returns the three references and the Nums copy needed for writing,
// and adds the tree's own keys to keys. The order of the checks decides which message a tree with
// several defects gets.
std::expected<ExistingTree, std::string> check_existing_tree(const cos::Document& document,
                                                             const cos::Object& root_value,
                                                             KeysInUse& keys) {
    ExistingTree tree;
    auto root_ref = require_indirect(&root_value, "structure tree root");
    if (!root_ref) return WidgetRefusal(root_ref.error());
    tree.root = *root_ref;
    const cos::SharedObject root_object = cos::get_object(document, tree.root.number);
    const cos::Dictionary* root = dictionary_of(*root_object);
    if (root == nullptr) return WidgetRefusal("the structure tree root is invalid");
    // K must be a single reference. An array is refused, even one that holds just the Document
    // element.
    auto kids = require_indirect(cos::dict_get(*root, "K"), "structure tree root K");
    if (!kids) return WidgetRefusal(kids.error());
    tree.document_element = *kids;
    const cos::SharedObject element = cos::get_object(document, kids->number);
    const cos::Dictionary* element_dict = dictionary_of(*element);
    if (element_dict == nullptr || !is_document_element(*element_dict)) {
        return WidgetRefusal("the structure tree root must point directly to a Document element");
    }
    auto parent_tree =
        require_indirect(cos::dict_get(*root, "ParentTree"), "structure parent tree");
    if (!parent_tree) return WidgetRefusal(parent_tree.error());
    tree.parent_tree = *parent_tree;
    auto nums = read_parent_tree_nums(document, parent_tree->number);
    if (!nums) return WidgetRefusal(nums.error());
    if (nums->size() % 2 != 0)
        return WidgetRefusal("the structure parent tree has an odd number of entries");
    // Keys sit at the even positions. An integral real such as 2.0 is accepted as a key, while 1.5
    // is not.
    for (std::size_t i = 0; i < nums->size(); i += 2) {
        const auto key = cos::object_to_int((*nums)[i]);
        if (!key) return WidgetRefusal("the structure parent tree has a non-integer key");
        if (*key < 0) return WidgetRefusal("the structure parent tree has a negative key");
        keys.note(key);
    }
    tree.nums = std::move(*nums);
    if (cos::dict_contains(*root, "ParentTreeNextKey")) {
        tree.has_next_key_entry = true;
        // The entry names the first free key, so the key below it is treated as taken: 5 notes 4,
        // and numbering can continue at 5. Zero or a negative value says nothing about used keys.
        if (const auto next = cos::dict_get_int(*root, "ParentTreeNextKey"); next && *next > 0) {
            keys.note(*next - 1);
        }
    }
    return tree;
}

}  // namespace

std::expected<std::uint64_t, std::string> tag_form_widgets(cos::Document& document) {
    const auto catalog_ref = cos::trailer_root_ref(document.trailer);
    if (!catalog_ref) return WidgetRefusal("the PDF has no catalog");
    const cos::SharedObject catalog_object = cos::get_object(document, catalog_ref->number);
    const cos::Dictionary* catalog = dictionary_of(*catalog_object);
    if (catalog == nullptr) return WidgetRefusal("the PDF catalog is invalid");
    if (!cos::dict_contains(*catalog, "AcroForm"))
        return WidgetRefusal("the PDF has no AcroForm fields");
    const cos::Object* root_value = cos::dict_get(*catalog, "StructTreeRoot");
    // A copy of the existing entries, so that others such as Suspects survive when Marked is set
    // at the end. It stays empty if MarkInfo is missing or not a dictionary.
    cos::Dictionary mark_info;
    if (const cos::Object* value = cos::dict_get(*catalog, "MarkInfo")) {
        const cos::SharedObject resolved = cos::resolve_object(document, *value);
        if (const cos::Dictionary* dict = dictionary_of(*resolved)) mark_info = *dict;
    }

    KeysInUse keys;
    const std::vector<FoundWidget> found =
        find_untagged_widgets(document, cos::collect_pages(document), keys);
    if (found.empty()) return WidgetRefusal("the AcroForm has no untagged page widgets");

    std::optional<ExistingTree> existing;
    if (root_value != nullptr) {
        auto checked = check_existing_tree(document, *root_value, keys);
        if (!checked) return WidgetRefusal(checked.error());
        existing = std::move(*checked);
    }
    // Must come before the addition below, which would overflow at this value. An empty highest
    // compares unequal and passes.
    if (keys.highest == std::numeric_limits<std::int64_t>::max()) {
        return WidgetRefusal("the structure parent tree has no available key");
    }
    const std::int64_t next_key = keys.highest ? *keys.highest + 1 : 0;

    ExistingTree tree;
    if (existing) {
        // Moving the contents out leaves the optional engaged, so existing still tells later steps
        // whether the file had a tree.
        tree = std::move(*existing);
    } else {
        // The objects are created in the order root, Document element, parent tree, because the
        // element's P needs the root's number. The root's own K and ParentTree are filled in by
        // link_struct_root at the end.
        cos::Dictionary root;
        cos::dict_set(root, "Type", cos::Object::name("StructTreeRoot"));
        tree.root = {cos::add_object(document, std::move(root)), 0};
        cos::Dictionary element;
        cos::dict_set(element, "S", cos::Object::name("Document"));
        cos::dict_set(element, "P", cos::Object(tree.root));
        tree.document_element = {cos::add_object(document, std::move(element)), 0};
        tree.parent_tree = {cos::add_object(document, cos::Dictionary{}), 0};
    }

    std::vector<cos::Object> new_kids;
    // Holds the last key given out once the loop is done. It is raised before each widget except
    // the first: with 4 as the highest key in use, two widgets get 5 and 6.
    std::int64_t key = next_key;
    std::uint64_t tagged = 0;
    for (const FoundWidget& widget : found) {
        if (tagged > 0) {
            if (key == std::numeric_limits<std::int64_t>::max())
                return WidgetRefusal("too many form widgets");
            ++key;
        }
        // The object reference leads from the structure tree to the annotation. The StructParent
        // key set below leads back, by way of the parent tree.
        cos::Dictionary objr;
        cos::dict_set(objr, "Type", cos::Object::name("OBJR"));
        cos::dict_set(objr, "Obj", cos::Object(widget.widget));
        cos::dict_set(objr, "Pg", cos::Object(widget.page));
        cos::Dictionary form;
        cos::dict_set(form, "S", cos::Object::name("Form"));
        cos::dict_set(form, "P", cos::Object(tree.document_element));
        cos::dict_set(form, "Pg", cos::Object(widget.page));
        cos::dict_set(form, "K", cos::Object(std::move(objr)));
        const cos::Reference form_ref{cos::add_object(document, std::move(form)), 0};
        auto stored = store_back(document, widget.widget, [&](cos::Dictionary& dict) {
            cos::dict_set(dict, "StructParent", cos::Object::integer(key));
        });
        if (!stored) return WidgetRefusal(stored.error().message());
        // Each new key is above those noted, so appending keeps an ascending Nums in ascending
        // order, as a number tree requires.
        tree.nums.push_back(cos::Object::integer(key));
        tree.nums.push_back(cos::Object(form_ref));
        new_kids.push_back(cos::Object(form_ref));
        ++tagged;
    }

    // Gathers the closing writes so that a storage error from any of them is turned into a message
    // at one place.
    const auto finish = [&]() -> cos::PdfResult<void> {
        if (auto done = append_kids(document, tree.document_element, new_kids); !done) return done;
        if (auto done = set_parent_tree_nums(document, tree.parent_tree, std::move(tree.nums));
            !done) {
            return done;
        }
        if (!existing) {
            if (auto done =
                    link_struct_root(document, tree.root, tree.document_element, tree.parent_tree);
                !done) {
                return done;
            }
        } else if (tree.has_next_key_entry) {
            // The entry is refreshed only where the root already had one. After keys 5 and 6 it
            // becomes 7; at the largest integer the addition is skipped because it would overflow.
            const std::int64_t after =
                key == std::numeric_limits<std::int64_t>::max() ? key : key + 1;
            if (auto done = store_back(document, tree.root,
                                       [&](cos::Dictionary& dict) {
                                           cos::dict_set(dict, "ParentTreeNextKey",
                                                         cos::Object::integer(after));
                                       });
                !done) {
                return done;
            }
        }
        cos::dict_set(mark_info, "Marked", cos::Object::boolean(true));
        // The root reference is passed only for a tree created here, since an existing catalog
        // entry already points to its root.
        return set_catalog_mark_info(document, *catalog_ref, std::move(mark_info),
                                     existing ? std::nullopt : std::optional(tree.root));
    };
    if (auto done = finish(); !done) return WidgetRefusal(done.error().message());
    return tagged;
}

}  // namespace ts::a11y
