/*
 * Records which names of each XObject dictionary are drawn by page and form content, then removes
 * the entries that were not. Recording starts from a page or a span of content, reads the operands
 * of Do and follows drawn forms recursively, gathering names per dictionary in one shared
 * XObjectUsage. Where content cannot be read, forms nest too deep or a Type 3 font may draw from a
 * dictionary, its key goes into kept_whole, which outranks recorded names. Pruning has to wait
 * until all content sharing the dictionaries is recorded.
 */
#include "organize/xobject_usage.hpp"

#include <optional>
#include <vector>

#include "content/content_parser.hpp"
#include "cos/stream.hpp"
#include "organize/dictionary_like.hpp"
#include "organize/page_content.hpp"

namespace ts::organize {
namespace {

// Kind 0 means the numbered object itself is the dictionary. For an XObject dictionary, kind 1
// means it lies directly in the numbered Resources object, and kind 2 that it lies in a direct
// Resources dictionary of the numbered object. prune_one unpacks keys by the same scheme, so the
// two must change together.
XObjectDictKey own_key(cos::Reference reference) {
    return {0, reference.number, reference.generation};
}

// A dictionary found in the target, with the object that holds it.
struct HeldDictionary {
    // Null when the dictionary is part of something the caller already keeps alive; otherwise it
    // must live as long as dict is used.
    cos::SharedObject holder;
    const cos::Dictionary* dict = nullptr;
};

struct FoundXObjects {
    HeldDictionary held;
    XObjectDictKey key;
};

std::optional<FoundXObjects> xobject_dictionary_of(const XObjectUsage& usage,
                                                   const cos::Dictionary& resources,
                                                   XObjectDictKey owner) {
    const cos::Object* value = cos::dict_get(resources, "XObject");
    if (!value) return std::nullopt;
    if (const cos::Reference* reference = value->as_ref()) {
        cos::SharedObject object = cos::get_object(*usage.document, reference->number);
        const cos::Dictionary* dict = dictionary_of(*object);
        if (!dict) return std::nullopt;
        // Moving the holder does not move the object it points to, so dict stays valid.
        return FoundXObjects{{std::move(object), dict}, own_key(*reference)};
    }
    if (!value->as_dict()) return std::nullopt;
    // A direct dictionary has no number of its own, so it takes its owner's key one kind higher:
    // owner {0, 12, 0} gives {1, 12, 0}, and {1, 5, 0} gives {2, 5, 0}.
    return FoundXObjects{{nullptr, value->as_dict()},
                         {owner.kind + 1, owner.number, owner.generation}};
}

// The names of every Do with a name operand, in content order; none when
// the content is too large to parse, which the caller treats as unreadable.
std::optional<std::vector<std::string>> drawn_names(std::span<const std::uint8_t> content) {
    const std::size_t end = content.size();
    const content::ParsedContent parsed = content::parse_content(content, {&end, 1});
    if (parsed.error) return std::nullopt;
    std::vector<std::string> names;
    for (const content::Operation& operation : parsed.operations) {
        if (operation.op != "Do" || operation.operands.empty()) continue;
        if (const cos::Name* name = operation.operands.front().as_name()) {
            names.push_back(name->bytes);
        }
    }
    return names;
}

// A form's resources: its own, else the enclosing ones.
struct FormResources {
    HeldDictionary held;
    XObjectDictKey owner;
};

std::optional<FormResources> form_resources(const XObjectUsage& usage, const cos::Stream& form,
                                            cos::Reference form_ref,
                                            const cos::Dictionary& enclosing,
                                            XObjectDictKey enclosing_owner) {
    const cos::Object* value = cos::dict_get(form.dict, "Resources");
    // Names the form draws then count as uses of the enclosing dictionary. The result points into
    // it, so it must outlive the form's reading.
    if (!value) return FormResources{{nullptr, &enclosing}, enclosing_owner};
    if (const cos::Reference* reference = value->as_ref()) {
        cos::SharedObject object = cos::get_object(*usage.document, reference->number);
        const cos::Dictionary* dict = dictionary_of(*object);
        if (!dict) return std::nullopt;
        return FormResources{{std::move(object), dict}, own_key(*reference)};
    }
    const cos::Dictionary* dict = dictionary_of(*value);
    if (!dict) return std::nullopt;
    return FormResources{{nullptr, dict}, own_key(form_ref)};
}

using ReadNames = std::function<std::optional<std::vector<std::string>>()>;

void record_uses(XObjectUsage& usage, const ReadNames& read_names, const cos::Dictionary& resources,
                 XObjectDictKey owner, std::uint32_t depth);

// Follows one drawn reference. Images and other non-forms end here; their name has already been
// recorded by record_uses.
void record_form(XObjectUsage& usage, cos::Reference form_ref, const cos::Dictionary& enclosing,
                 XObjectDictKey enclosing_owner, std::uint32_t depth) {
    const cos::SharedObject object = cos::get_object(*usage.document, form_ref.number);
    const cos::Stream* form = object->as_stream();
    if (!form) return;
    const std::optional<std::string_view> subtype = cos::dict_get_name(form->dict, "Subtype");
    if (!subtype || *subtype != "Form") return;
    const std::optional<FormResources> resources =
        form_resources(usage, *form, form_ref, enclosing, enclosing_owner);
    if (!resources) return;
    // The owner is part of the entry because a form without Resources draws from whichever
    // dictionary encloses it, so it must be read again for each one. The depth is part of it too,
    // so a form that draws itself is not stopped here but goes one level deeper each time, until
    // record_uses meets kMaxFormDepth.
    if (!usage.forms_read.insert({form_ref, resources->owner, depth + 1}).second) return;
    // Decoded only when the form is read, and released before the forms it
    // draws are.
    const ReadNames read_names = [form]() -> std::optional<std::vector<std::string>> {
        const cos::PdfResult<cos::Bytes> decoded = cos::decode_stream(*form, kUsageDecodeLimit);
        if (!decoded) return std::nullopt;
        return drawn_names(*decoded);
    };
    record_uses(usage, read_names, *resources->held.dict, resources->owner, depth + 1);
}

// Shared by pages, forms and given content. Fonts come first, since they matter even when there is
// no XObject dictionary or the content is unreadable. The content is read last, so nothing is
// decoded when there is no dictionary to record against.
void record_uses(XObjectUsage& usage, const ReadNames& read_names, const cos::Dictionary& resources,
                 XObjectDictKey owner, std::uint32_t depth) {
    keep_type3_font_resources(usage, resources, owner);
    const std::optional<FoundXObjects> xobjects = xobject_dictionary_of(usage, resources, owner);
    if (!xobjects) return;
    // A page is at depth 0 and a form it draws at 1. If the limit were 2, dictionaries at depths 0
    // to 2 would have their names recorded, and one met at depth 3 would be kept whole without
    // reading the content.
    if (depth > kMaxFormDepth) {
        usage.kept_whole.insert(xobjects->key);
        return;
    }
    const std::optional<std::vector<std::string>> names = read_names();
    if (!names) {
        usage.kept_whole.insert(xobjects->key);
        return;
    }
    for (const std::string& name : *names) {
        // Recorded before the lookup, so a name missing from the dictionary is stored too; it
        // matches no entry when pruning and changes nothing.
        usage.used_names[xobjects->key].insert(name);
        const cos::Object* entry = cos::dict_get(*xobjects->held.dict, name);
        if (entry && entry->as_ref()) record_form(usage, *entry->as_ref(), resources, owner, depth);
    }
}

// The dictionary of a value that is one, or of the object a reference names.
HeldDictionary usage_resolved_dictionary(const cos::Document& document, const cos::Object& value) {
    if (const cos::Reference* reference = value.as_ref()) {
        cos::SharedObject object = cos::get_object(document, reference->number);
        const cos::Dictionary* dict = dictionary_of(*object);
        return {std::move(object), dict};
    }
    return {nullptr, dictionary_of(value)};
}

void keep_for_undecodable(XObjectUsage& usage, const cos::Dictionary& resources,
                          XObjectDictKey owner) {
    keep_type3_font_resources(usage, resources, owner);
    keep_whole_xobject_dictionary(usage, resources, owner);
}

// Walks one value; false when the budget ran out.
bool walk_value(XObjectUsage& usage, const cos::Object& start, std::vector<cos::Reference>& queue) {
    if (usage.budget == 0) return false;
    --usage.budget;
    std::vector<const cos::Object*> stack{&start};
    while (!stack.empty()) {
        const cos::Object* value = stack.back();
        stack.pop_back();
        if (const cos::Array* array = value->as_array()) {
            // Charged before the elements are pushed, so an oversized array is refused before the
            // stack grows. With a budget of 10, a start value that is an array of 4 costs 1 + 4
            // and leaves 5.
            if (usage.budget < array->size()) return false;
            usage.budget -= array->size();
            for (const cos::Object& element : *array) stack.push_back(&element);
        } else if (const cos::Dictionary* dict = dictionary_of(*value)) {
            if (usage.budget < dict->entries.size()) return false;
            usage.budget -= dict->entries.size();
            for (const cos::DictEntry& entry : dict->entries) stack.push_back(&entry.value);
        } else if (const cos::Reference* reference = value->as_ref()) {
            // The walk cannot tell which role the object plays, so it bars pruning under all three
            // kinds: reference 12 0 marks {0, 12, 0}, {1, 12, 0} and {2, 12, 0}.
            for (std::uint32_t kind = 0; kind < 3; ++kind) {
                usage.kept_whole.insert({kind, reference->number, reference->generation});
            }
            // The visited set lasts across walks, so cycles end and an object reached by an
            // earlier walk is not walked again.
            if (usage.visited.insert(*reference).second) queue.push_back(*reference);
        }
    }
    return true;
}

}  // namespace

void record_page_xobject_uses(XObjectUsage& usage, const PageRef& page) {
    const cos::Object* value = page.inherited_value("Resources");
    if (!value) return;
    HeldDictionary resources;
    XObjectDictKey owner;
    if (const cos::Reference* reference = value->as_ref()) {
        resources = usage_resolved_dictionary(*usage.document, *value);
        owner = own_key(*reference);
    } else {
        resources = {nullptr, value->as_dict()};
        // Kind 1, because these Resources are a direct value and not an object; their direct
        // XObject dictionary then gets kind 2 under the page's number.
        owner = {1, page.reference.number, page.reference.generation};
    }
    if (!resources.dict) return;
    cos::SharedObject page_object;
    const cos::Dictionary* page_dict = page.direct.get();
    if (!page_dict) {
        page_object = cos::get_object(*usage.document, page.reference.number);
        page_dict = dictionary_of(*page_object);
    }
    if (!page_dict) return;
    // One budget for all of a page's streams, so that a list naming one
    // compressed bomb many times stops at it.
    OrganizeResult<cos::Bytes> content =
        joined_page_content(*usage.document, page_dict, 0, kUsageDecodeLimit);
    if (!content) {
        keep_for_undecodable(usage, *resources.dict, owner);
        return;
    }
    if (content->empty()) return;
    const ReadNames read_names = [&content]() -> std::optional<std::vector<std::string>> {
        std::optional<std::vector<std::string>> names = drawn_names(*content);
        // Frees the page's bytes before any form is decoded. This makes the reader good for one
        // call only, which is all that record_uses makes.
        content = cos::Bytes{};
        return names;
    };
    record_uses(usage, read_names, *resources.dict, owner, 0);
}

void record_xobject_uses(XObjectUsage& usage, std::span<const std::uint8_t> content,
                         const cos::Dictionary& resources, XObjectDictKey owner,
                         std::uint32_t depth) {
    // The span is captured without a copy, which is enough because the reader runs before this
    // call returns.
    record_uses(
        usage, [content] { return drawn_names(content); }, resources, owner, depth);
}

void keep_whole_xobject_dictionary(XObjectUsage& usage, const cos::Dictionary& resources,
                                   XObjectDictKey owner) {
    if (auto found = xobject_dictionary_of(usage, resources, owner)) {
        usage.kept_whole.insert(found->key);
    }
}

// Glyph procedures of a Type 3 font are content streams that can draw XObjects, but they are not
// parsed here. Instead, everything they could reach is kept.
void keep_type3_font_resources(XObjectUsage& usage, const cos::Dictionary& resources,
                               XObjectDictKey owner) {
    if (usage.gave_up) return;
    const cos::Object* fonts_value = cos::dict_get(resources, "Font");
    if (!fonts_value) return;
    const HeldDictionary fonts = usage_resolved_dictionary(*usage.document, *fonts_value);
    if (!fonts.dict) return;
    if (fonts.dict->entries.size() > kMaxFontEntries) {
        usage.gave_up = true;
        return;
    }
    for (const cos::DictEntry& entry : fonts.dict->entries) {
        if (usage.gave_up) return;
        const HeldDictionary font = usage_resolved_dictionary(*usage.document, entry.value);
        if (!font.dict) continue;
        const cos::Object* subtype = cos::dict_get(*font.dict, "Subtype");
        if (!subtype || !subtype->is_name("Type3")) continue;
        if (const cos::Object* own = cos::dict_get(*font.dict, "Resources")) {
            const cos::Reference* reference = entry.value.as_ref();
            // A shared font with its own Resources needs one walk. A font without them is not
            // entered in the set, because what it keeps depends on the resources it was found in.
            if (reference && !usage.visited_type3.insert(*reference).second) continue;
            mark_reachable_kept(usage, *own);
            continue;
        }
        // The walk below marks references only, so a direct XObject dictionary, which has none,
        // must be marked by its own key.
        keep_whole_xobject_dictionary(usage, resources, owner);
        for (const cos::DictEntry& category : resources.entries) {
            if (usage.gave_up) break;
            mark_reachable_kept(usage, category.value);
        }
    }
}

// Marks everything reachable from the value as kept. When the budget runs out, gave_up is set and
// the rest of the queue is dropped, so the marks are then incomplete.
void mark_reachable_kept(XObjectUsage& usage, const cos::Object& start) {
    std::vector<cos::Reference> queue;
    if (!walk_value(usage, start, queue)) {
        usage.gave_up = true;
        return;
    }
    while (!queue.empty() && !usage.gave_up) {
        const cos::Reference next = queue.back();
        queue.pop_back();
        const cos::SharedObject object = cos::get_object(*usage.document, next.number);
        if (!walk_value(usage, *object, queue)) usage.gave_up = true;
    }
}

std::uint64_t retain_named_entries(cos::Dictionary& dict, const NameSet& names) {
    // Keys are copied first because removing entries during the loop would disturb the iteration.
    // With entries Im1, Im2 and Fm1 and the names {Im1}, two are removed and 2 is returned.
    std::vector<std::string> unused;
    for (const cos::DictEntry& entry : dict.entries) {
        if (!names.contains(entry.key)) unused.push_back(entry.key);
    }
    for (const std::string& key : unused) cos::dict_remove(dict, key);
    return unused.size();
}

OrganizeResult<void> set_object_resources(cos::Document& document, cos::Reference object,
                                          cos::Dictionary resources) {
    auto editable = editable_dictionary(document, object);
    if (!editable) return std::unexpected(editable.error());
    cos::dict_set(*dictionary_of(*editable), "Resources", cos::Object(std::move(resources)));
    cos::set_object(document, object.number, object.generation, std::move(*editable));
    return {};
}

namespace {

// A direct XObject dictionary under `key` of `holder`, pruned; none when
// nothing was removed or the value is no direct dictionary.
std::optional<cos::Dictionary> pruned_direct(const cos::Document& document,
                                             const cos::Dictionary& holder, std::string_view key,
                                             const NameSet& names) {
    const cos::Object* value = cos::dict_get(holder, key);
    // A referenced dictionary is recorded under its own kind 0 key and pruned there, perhaps with
    // names from other users as well.
    if (!value || value->as_ref()) return std::nullopt;
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    const cos::Dictionary* dict = dictionary_of(*resolved);
    if (!dict) return std::nullopt;
    // Works on a copy, since the resolved object is shared and const.
    cos::Dictionary pruned = *dict;
    if (retain_named_entries(pruned, names) == 0) return std::nullopt;
    return pruned;
}

OrganizeResult<void> prune_one(cos::Document& document, XObjectDictKey key, const NameSet& names) {
    const cos::Reference reference{key.number, key.generation};
    // Also a copy: the document does not change until set_object stores it back.
    cos::Object object = *cos::get_object(document, key.number);
    cos::Dictionary* dict = dictionary_of(object);
    if (key.kind == 0) {
        // Recording makes a kind 0 key only for an object that held a dictionary, so this error
        // means the document no longer matches the usage.
        if (!dict) return std::unexpected(OrganizeError::not_dictionary(reference));
        retain_named_entries(*dict, names);
        cos::set_object(document, key.number, key.generation, std::move(object));
        return {};
    }
    if (!dict) return {};
    if (key.kind == 1) {
        std::optional<cos::Dictionary> pruned = pruned_direct(document, *dict, "XObject", names);
        if (!pruned) return {};
        cos::dict_set(*dict, "XObject", cos::Object(std::move(*pruned)));
        cos::set_object(document, key.number, key.generation, std::move(object));
        return {};
    }
    const cos::Object* value = cos::dict_get(*dict, "Resources");
    // Kind 2 stands for direct Resources. If the object has none of its own, or only a reference,
    // there is nothing here to prune and that counts as success.
    if (!value || value->as_ref()) return {};
    const cos::Dictionary* resources = dictionary_of(*value);
    if (!resources) return {};
    std::optional<cos::Dictionary> pruned = pruned_direct(document, *resources, "XObject", names);
    if (!pruned) return {};
    cos::Dictionary changed = *resources;
    cos::dict_set(changed, "XObject", cos::Object(std::move(*pruned)));
    return set_object_resources(document, reference, std::move(changed));
}

}  // namespace

// Each key's names are the union over all recorded content that used that dictionary. The first
// error ends the run, and dictionaries pruned before it stay pruned.
OrganizeResult<void> prune_unused_xobjects(cos::Document& document, const XObjectUsage& usage) {
    for (const auto& [key, names] : usage.used_names) {
        if (usage.kept_whole.contains(key)) continue;
        if (auto pruned = prune_one(document, key, names); !pruned) return pruned;
    }
    return {};
}

}  // namespace ts::organize
