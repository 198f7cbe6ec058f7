/*
 * Brings chosen pages of one document into another in two passes over the index list. The first
 * pass reserves an object number in the target for every distinct page, so a page copied early can
 * already be mapped to one copied late; the second has PageCopier fill those numbers. One main
 * context carries the maps, annotations, fields and layer groups from page to page, and the steps
 * after the copying read their input from it. The target's page tree is rewritten last, so the
 * copies are listed only once they are complete.
 */
#include "organize/page_copy.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "organize/copied_destinations.hpp"
#include "organize/copied_form_and_layers.hpp"
#include "organize/dictionary_like.hpp"
#include "organize/page_refs.hpp"

namespace ts::organize {
namespace {

// Ancestors looked at when resources are gathered for a page.
constexpr std::size_t kMaxAncestors = 256;

// Pairs one requested index with the object its copy is written to. The pointer leads into the
// list of source pages, so that list must neither grow nor go away while items are in use.
struct PageItem {
    const PageRef* source = nullptr;
    cos::Reference copy;
};

// Parent would lead back into the source's page tree, and copy_page writes the target's root there
// instead. StructParents is an index into the source's structure tree and means nothing in another
// document.
bool left_out_of_page(std::string_view key) {
    return key == "B" || key == "Thumb" || key == "Parent" || key == "PieceInfo" ||
           key == "StructParents";
}

// A null dictionary gives false, so a caller that got true may dereference the pointer without a
// check of its own.
bool is_widget(const cos::Dictionary* dict) {
    const cos::Object* subtype = dict ? cos::dict_get(*dict, "Subtype") : nullptr;
    return subtype && subtype->is_name("Widget");
}

// Appends the ancestor's resources that the page's resources lack; true
// when anything was added.
bool merge_ancestor_resources(const cos::Document& source, cos::Dictionary& resources,
                              const cos::Dictionary& ancestor) {
    bool merged = false;
    for (const cos::DictEntry& category : ancestor.entries) {
        const cos::Object* own = cos::dict_get(resources, category.key);
        // A category the page lacks altogether is taken over as it stands, reference or
        // dictionary, without being resolved.
        if (!own) {
            cos::dict_set(resources, category.key, category.value);
            merged = true;
            continue;
        }
        // This is a copy of the category, even when the page holds it by reference. Additions are
        // made to the copy, so an object that other source pages share is not altered.
        auto own_dict = cos::resolve_dict(source, *own);
        const auto inherited = cos::resolve_dict(source, category.value);
        // A category that is not a dictionary on both sides, such as the array in ProcSet, can't
        // be merged by key, and the page's own value stands.
        if (!own_dict || !inherited) continue;
        bool appended = false;
        for (const cos::DictEntry& entry : inherited->entries) {
            if (cos::dict_get(*own_dict, entry.key)) continue;
            cos::dict_set(*own_dict, entry.key, entry.value);
            appended = true;
        }
        // Written back only after an addition, so a category held by reference stays a reference
        // when the ancestor has nothing new for it.
        if (appended) {
            cos::dict_set(resources, category.key, cos::Object(std::move(*own_dict)));
            merged = true;
        }
    }
    return merged;
}

// The page's resources completed with those of its ancestors, when an
// ancestor added anything the page did not have.
std::optional<cos::Dictionary> merged_resources(const cos::Document& source,
                                                const cos::Dictionary& page) {
    std::optional<cos::Dictionary> resources;
    if (const cos::Object* own = cos::dict_get(page, "Resources")) {
        // A Resources entry that is no dictionary counts as an empty one, which the ancestors may
        // then fill.
        resources = cos::resolve_dict(source, *own).value_or(cos::Dictionary{});
    }
    bool merged = false;
    ReferenceSet visited;
    cos::SharedObject holder;
    const cos::Object* parent = cos::dict_get(page, "Parent");
    while (parent && parent->as_ref()) {
        // The reference is copied out before holder is reassigned, because parent points into the
        // object that holder keeps alive.
        const cos::Reference at = *parent->as_ref();
        // Ends the walk on a Parent chain that loops back on itself as well as on one that is too
        // long.
        if (visited.size() >= kMaxAncestors || !visited.insert(at).second) break;
        holder = cos::get_object(source, at.number);
        const cos::Dictionary* ancestor = dictionary_of(*holder);
        if (!ancestor) break;
        if (const cos::Object* value = cos::dict_get(*ancestor, "Resources")) {
            if (const auto inherited = cos::resolve_dict(source, *value)) {
                if (!resources) {
                    // Taking an ancestor's resources whole does not count as a merge. If nothing
                    // else is added the result is nullopt, and copy_page supplies the value
                    // through the page's inherited entries.
                    resources = *inherited;
                } else {
                    // The call stands left of the || on purpose: the other way round, the first
                    // successful merge would short-circuit every later one. Ancestors are visited
                    // nearest first, so a nearer entry wins over a farther one of the same name.
                    merged = merge_ancestor_resources(source, *resources, *inherited) || merged;
                }
            }
        }
        parent = cos::dict_get(*ancestor, "Parent");
    }
    if (!merged) return std::nullopt;
    return resources;
}

// Lists a new widget in the /Kids of its parent field's copy.
OrganizeResult<void> append_kid(cos::Document& target, cos::Reference parent, cos::Reference kid) {
    auto field = editable_dictionary(target, parent);
    if (!field) return std::unexpected(field.error());
    cos::Dictionary& dict = *dictionary_of(*field);
    const cos::Object* kids = cos::dict_get(dict, "Kids");
    if (kids && kids->as_ref()) {
        // Kids kept in an object of their own are extended there, and the field's dictionary needs
        // no change.
        const cos::Reference at = *kids->as_ref();
        const cos::SharedObject stored = cos::get_object(target, at.number);
        cos::Array elements = stored->as_array() ? *stored->as_array() : cos::Array{};
        elements.push_back(cos::Object(kid));
        cos::set_object(target, at.number, at.generation, cos::Object(std::move(elements)));
        return {};
    }
    // Absent Kids, or a value that is no array, start a fresh list. The edited field is a separate
    // object, so it has to be stored again below for the change to reach the target.
    cos::Array elements = kids && kids->as_array() ? *kids->as_array() : cos::Array{};
    elements.push_back(cos::Object(kid));
    cos::dict_set(dict, "Kids", cos::Object(std::move(elements)));
    cos::set_object(target, parent.number, parent.generation, std::move(*field));
    return {};
}

// Copies pages one call at a time. main_ lasts for the whole run, so content that two pages share
// is copied once, while annotation_pages_ notes the new page of each copied annotation. Both
// documents are held by reference and must outlive the copier. The first copy of a page has to
// come before any call that marks it as repeated, since the repeated one looks up fields in main_.
class PageCopier {
public:
    PageCopier(cos::Document& target, const cos::Document& source, cos::Reference root)
        : target_(target), source_(source), root_(root), main_(source) {}

    // Handed out for changing: the caller fills the page map before the first copy_page and takes
    // the fields, groups and maps after the last.
    CopyContext& main() { return main_; }
    const AnnotationPages& annotation_pages() const { return annotation_pages_; }

    OrganizeResult<void> copy_page(const PageRef& page, cos::Reference new_page, bool repeated) {
        std::unique_ptr<CopyContext> extra;
        // Destinations are translated through the main context alone, so the
        // extra one needs no page map.
        if (repeated) extra = std::make_unique<CopyContext>(source_);
        // Only annotations go through this context. Contents, resources and the other entries use
        // main_ even for a repeated page, which is why both copies end up with the same Contents
        // reference.
        CopyContext& page_context = extra ? *extra : main_;

        cos::SharedObject holder;
        const cos::Dictionary* entries = page.direct.get();
        if (!entries) {
            holder = cos::get_object(source_, page.reference.number);
            entries = dictionary_of(*holder);
        }
        // Stands in for a page object that is no dictionary. The copy then consists of the
        // inherited values plus Type and Parent.
        const cos::Dictionary empty;
        const cos::Dictionary& source_page = entries ? *entries : empty;
        // Worked out before the loop, which has to know whether to pass over the page's own
        // Resources in favour of the completed ones.
        const std::optional<cos::Dictionary> resources = merged_resources(source_, source_page);

        cos::Dictionary copy;
        for (const cos::DictEntry& entry : source_page.entries) {
            if (left_out_of_page(entry.key) || (resources && entry.key == "Resources")) continue;
            if (entry.key == "Annots") {
                auto annots = copy_annotations(entry.value, new_page, page_context, repeated);
                if (!annots) return std::unexpected(annots.error());
                cos::dict_set(copy, "Annots", cos::Object(std::move(*annots)));
                continue;
            }
            auto value = copy_object(main_, target_, entry.value);
            if (!value) return std::unexpected(value.error());
            cos::dict_set(copy, entry.key, std::move(*value));
        }
        if (resources) {
            auto value = copy_object(main_, target_, cos::Object(*resources));
            if (!value) return std::unexpected(value.error());
            cos::dict_set(copy, "Resources", std::move(*value));
        }
        for (std::string_view key : kInheritable) {
            const cos::Object* inherited = page.inherited_value(key);
            // The new parent is the target's root, so a value that came from a source ancestor
            // must be written into the page itself. A MediaBox of [0 0 300 300] on the source's
            // root node, for example, lands in each copy that has none of its own.
            if (cos::dict_get(copy, key) || !inherited) continue;
            auto value = copy_object(main_, target_, *inherited);
            if (!value) return std::unexpected(value.error());
            cos::dict_set(copy, key, std::move(*value));
        }
        cos::dict_set(copy, "Type", cos::name_object("Page"));
        cos::dict_set(copy, "Parent", cos::Object(root_));
        // Generation 0 matches the references built when the number was reserved with a null
        // object. Up to this point that placeholder is what the number holds.
        cos::set_object(target_, new_page.number, 0, std::move(copy));
        // The later repair steps read main_ alone, so whatever the extra context gathered is
        // appended to it. Its object map is dropped, which leaves main_ mapping to the first
        // copies.
        if (extra) {
            main_.annotations.insert(main_.annotations.end(), extra->annotations.begin(),
                                     extra->annotations.end());
            main_.root_fields.insert(main_.root_fields.end(), extra->root_fields.begin(),
                                     extra->root_fields.end());
            main_.groups.insert(main_.groups.end(), extra->groups.begin(), extra->groups.end());
        }
        return {};
    }

private:
    OrganizeResult<cos::Array> copy_annotations(const cos::Object& value, cos::Reference new_page,
                                                CopyContext& page_context, bool repeated) {
        const cos::SharedObject list = cos::resolve_object(source_, value);
        cos::Array copies;
        // A value that is not an array gives an empty list rather than an error.
        if (!list->as_array()) return copies;
        for (const cos::Object& element : *list->as_array()) {
            const cos::SharedObject annotation = cos::resolve_object(source_, element);
            const cos::Dictionary* dict = dictionary_of(*annotation);
            const bool widget = is_widget(dict);
            const cos::Object* parent = widget ? cos::dict_get(*dict, "Parent") : nullptr;
            std::optional<cos::Reference> copied;
            // Holds only when the parent field already has a copy in main_. Otherwise the widget
            // takes the ordinary path below.
            if (repeated && parent && parent->as_ref() && main_.object_map.contains(*parent->as_ref())) {
                // A further widget of the field copied with the first copy of the page.
                const cos::Reference widget_copy{cos::add_object(target_, cos::Object::null()), 0};
                // The object is copied anew under its own number, because the map in main_ may
                // already lead to the widget made with the first copy. Its Parent still maps to
                // the one copied field.
                auto value = copy_object(main_, target_, *annotation, widget_copy);
                if (!value) return std::unexpected(value.error());
                cos::set_object(target_, widget_copy.number, 0, std::move(*value));
                // The copied field knows only the kids it had in the source. A field with two
                // widgets, both brought along by the first copy, has three kids after this call.
                auto listed = append_kid(target_, main_.object_map.at(*parent->as_ref()), widget_copy);
                if (!listed) return std::unexpected(listed.error());
                copied = widget_copy;
            } else {
                CopyContext& context = widget && !parent ? main_ : page_context;
                if (const cos::Reference* reference = element.as_ref()) {
                    auto mapped = copy_reference(context, target_, reference->number, reference->generation);
                    if (!mapped) return std::unexpected(mapped.error());
                    copied = *mapped;
                } else if (element.as_dict()) {
                    // An annotation written straight into the list becomes an object of its own,
                    // since annotation_pages_ and the new list both work with references.
                    const cos::Reference own{cos::add_object(target_, cos::Object::null()), 0};
                    auto value = copy_object(context, target_, element, own);
                    if (!value) return std::unexpected(value.error());
                    cos::set_object(target_, own.number, 0, std::move(*value));
                    copied = own;
                }
            }
            // Elements that are neither a reference nor a dictionary are dropped: of a list
            // holding a dictionary, 7 and null, one entry remains.
            if (!copied) continue;
            annotation_pages_[*copied] = new_page;
            copies.push_back(cos::Object(*copied));
        }
        return copies;
    }

    cos::Document& target_;
    const cos::Document& source_;
    cos::Reference root_;
    CopyContext main_;
    AnnotationPages annotation_pages_;
};

}  // namespace

OrganizeResult<PageCopy> copy_objects_with_map(cos::Document& target, const cos::Document& source,
                                               std::span<const std::uint64_t> indices,
                                               std::uint64_t insert_at, bool skip_field_renaming) {
    // Everything down to the root lookup only reads, so a bad index or a damaged page tree is
    // reported before the target gains an object.
    auto source_pages = collect_page_refs(source);
    if (!source_pages) return std::unexpected(source_pages.error());
    if (auto checked = check_page_indices(indices, source_pages->size()); !checked) {
        return std::unexpected(checked.error());
    }
    auto target_pages = collect_page_refs(target);
    if (!target_pages) return std::unexpected(target_pages.error());
    auto root = page_tree_root(target);
    if (!root) return std::unexpected(root.error());

    PageCopier copier(target, source, *root);
    CopyContext& main = copier.main();
    // Pages written directly into /Kids have no reference of their own and
    // are never taken for a repeat of another page.
    const auto has_object = [](const PageRef& page) { return !page.direct; };
    std::vector<PageItem> items;
    items.reserve(indices.size());
    for (const std::uint64_t index : indices) {
        const PageRef& page = (*source_pages)[index];
        if (has_object(page)) {
            if (auto found = main.page_map.find(page.reference); found != main.page_map.end()) {
                // A repeat takes the first copy's number for the moment; the second loop gives it
                // one of its own.
                items.push_back({&page, found->second});
                continue;
            }
        }
        const cos::Reference reserved{cos::add_object(target, cos::Object::null()), 0};
        if (has_object(page)) main.page_map.emplace(page.reference, reserved);
        items.push_back({&page, reserved});
    }

    PageCopy result;
    ReferenceSet copied;
    for (PageItem& item : items) {
        // With indices 0, 0 both items hold the same number here. The first is copied and noted in
        // copied, the second then counts as repeated and moves to a new number, so the page map
        // keeps naming the first copy.
        const bool repeated = has_object(*item.source) && copied.contains(item.source->reference);
        if (repeated) item.copy = {cos::add_object(target, cos::Object::null()), 0};
        if (auto done = copier.copy_page(*item.source, item.copy, repeated); !done) {
            return std::unexpected(done.error());
        }
        if (has_object(*item.source)) copied.insert(item.source->reference);
        result.new_pages.push_back(item.copy);
    }

    // Needs the finished page map and annotation list, and therefore waits until the last page is
    // copied.
    if (auto fixed = fix_copied_annotations(main, target, copier.annotation_pages()); !fixed) {
        return std::unexpected(fixed.error());
    }
    if (!skip_field_renaming) {
        auto renamed = rename_copied_fields(target, main.root_fields);
        if (!renamed) return std::unexpected(renamed.error());
        result.renamed_fields = std::move(*renamed);
    }
    if (auto added = add_fields_to_acroform(target, main.root_fields); !added) {
        return std::unexpected(added.error());
    }
    if (auto merged = merge_optional_content(target, source, main.groups); !merged) {
        return std::unexpected(merged.error());
    }
    std::vector<PageRef> pages = std::move(*target_pages);
    // The bound is applied while the value is still unsigned, so even a huge insert_at fits the
    // signed offset. With one page in the target, 5 becomes 1 and the pages are appended.
    const auto at = static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(insert_at, pages.size()));
    std::vector<PageRef> inserted;
    inserted.reserve(result.new_pages.size());
    // No inherited values are passed along, because copy_page has already written them into the
    // page.
    for (const cos::Reference page : result.new_pages) inserted.push_back(PageRef{page, {}, nullptr});
    pages.insert(pages.begin() + at, inserted.begin(), inserted.end());
    if (auto written = write_page_tree(target, pages); !written) return std::unexpected(written.error());

    // main refers into the copier, so its maps are moved out only after the last step that reads
    // them.
    result.page_map = std::move(main.page_map);
    result.object_map = std::move(main.object_map);
    return result;
}

}  // namespace ts::organize
