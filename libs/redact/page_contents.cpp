/*
 * Decodes the content streams of a page, and moves inherited resources down onto pages about to be
 * edited. The second job takes two passes. The first gives every listed page that inherits a
 * reference of its own and remembers, by ancestor, which object was handed out; the second looks
 * at all pages to see which of those ancestors are still inherited from, then repoints or strips
 * them. Ancestors are rewritten last, so the first pass compares against their original values.
 */
#include "redact/page_contents.hpp"

#include <unordered_map>

#include "cos/page_tree.hpp"
#include "cos/stream.hpp"
#include "redact/resource_dictionaries.hpp"

namespace ts::redact {
namespace {

// What was handed out for one ancestor. `made_new` is true when it held a direct value, so it must
// be switched to the new object if it keeps its resources.
struct CachedHolder {
    cos::Reference reference;
    bool made_new = false;
};

// An existing reference is passed on as it is, so its object stays shared; a direct value is
// cloned into a new object of generation 0.
cos::Reference indirect(cos::Document& document, const cos::Object& value) {
    if (const cos::Reference* ref = value.as_ref()) return *ref;
    return {cos::add_object(document, cos::clone_object(value)), 0};
}

// Loads the object, lets `change` edit its dictionary and stores the copy.
template <class Change>
cos::PdfResult<void> rewrite(cos::Document& document, ObjectId id, Change change) {
    cos::Object copy = cos::clone_object(*cos::get_object(document, id.number));
    cos::Dictionary* dict = dictionary_of(copy);
    if (dict == nullptr) return std::unexpected(cos::PdfError::not_dictionary(id));
    change(*dict);
    cos::set_object(document, id.number, id.generation, std::move(copy));
    return {};
}

// Whether the stored page inherits its resources (it has none of its own).
bool inherits_resources(const cos::Document& document, const cos::PageEntry& page) {
    // `page.dict` also carries inherited values, so only the stored object can tell where they
    // came from. A page with no resources at all answers false, which lets callers dereference the
    // effective entry unchecked.
    if (!dict_contains(page.dict, "Resources")) return false;
    const cos::SharedObject stored = cos::get_object(document, page.number);
    const cos::Dictionary* dict = dictionary_of(*stored);
    return dict != nullptr && !dict_contains(*dict, "Resources");
}

}  // namespace

RedactResult<PageContents> read_page_contents(const cos::Document& document,
                                              const cos::Dictionary& page, std::size_t index,
                                              std::size_t budget) {
    PageContents contents;
    const cos::Object* entry = dict_get(page, "Contents");
    if (entry == nullptr) return contents;
    const cos::SharedObject listed = cos::resolve_object(document, *entry);
    if (const cos::Array* items = listed->as_array()) {
        contents.objects = *items;
    } else {
        // The entry itself is kept, not what it resolves to, so a reference stays a reference.
        contents.objects.push_back(cos::clone_object(*entry));
    }
    const RedactError unreadable = RedactError::UnreadablePage{index + 1};
    for (const cos::Object& object : contents.objects) {
        const cos::SharedObject resolved = cos::resolve_object(document, object);
        if (resolved->is_null()) {
            // A null still gets an empty slot: `objects` and `bytes` must match index by index.
            contents.bytes.emplace_back();
            continue;
        }
        const cos::Stream* stream = resolved->as_stream();
        if (stream == nullptr) return std::unexpected(unreadable);
        cos::PdfResult<cos::Bytes> bytes = cos::decode_stream(*stream, budget);
        if (!bytes) return std::unexpected(unreadable);
        // What is left for the streams that follow: 64 MiB with streams of 4 MiB reaches 0 after
        // sixteen.
        budget -= bytes->size();
        contents.bytes.push_back(std::move(*bytes));
    }
    return contents;
}

ResourcesHolder find_resources_holder(const cos::Document& document, ObjectId page) {
    const cos::SharedObject object = cos::get_object(document, page.number);
    const cos::Dictionary* dict = dictionary_of(*object);
    std::optional<cos::Reference> parent = dict ? cos::dict_get_ref(*dict, "Parent") : std::nullopt;
    if (!parent) return {};
    ObjectIdSet visited;
    while (parent) {
        const ObjectId id = *parent;
        // A node seen before means a loop; the size check ends the walk at the 4097th distinct
        // ancestor.
        if (!visited.insert(id).second || visited.size() > kMaxResourceAncestors) {
            return {ResourcesHolder::Kind::Unresolvable, {}};
        }
        const cos::SharedObject ancestor = cos::get_object(document, id.number);
        const cos::Dictionary* node = dictionary_of(*ancestor);
        if (node == nullptr) return {ResourcesHolder::Kind::Unresolvable, {}};
        if (dict_contains(*node, "Resources")) return {ResourcesHolder::Kind::Found, id};
        parent = cos::dict_get_ref(*node, "Parent");
    }
    return {};
}

cos::PdfResult<void> localize_page_resources(cos::Document& document,
                                             std::span<const std::size_t> pages) {
    const std::vector<cos::PageEntry> all = cos::collect_pages(document);
    std::unordered_map<ObjectId, CachedHolder, ObjectIdHash> holders;
    for (const std::size_t index : pages) {
        if (index >= all.size()) continue;
        const cos::PageEntry& page = all[index];
        // This also passes over an index listed twice, since the page has its own entry after the
        // first round.
        if (!inherits_resources(document, page)) continue;
        const cos::Object& effective = *dict_get(page.dict, "Resources");
        const ObjectId page_id{page.number, page.generation};
        const ResourcesHolder holder = find_resources_holder(document, page_id);
        std::optional<cos::Reference> reference;
        if (holder.kind == ResourcesHolder::Kind::Found) {
            const cos::SharedObject node = cos::get_object(document, holder.id.number);
            const cos::Object* held =
                dictionary_of(*node) ? dict_get(*dictionary_of(*node), "Resources") : nullptr;
            // The ancestor's object may be shared only if it holds just what the page inherits;
            // otherwise the page falls through to a reference made from its own effective value.
            if (held != nullptr && cos::objects_equal(*held, effective)) {
                auto cached = holders.find(holder.id);
                if (cached == holders.end()) {
                    cached = holders
                                 .emplace(holder.id, CachedHolder{indirect(document, *held),
                                                                  held->as_ref() == nullptr})
                                 .first;
                }
                reference = cached->second.reference;
            }
        }
        if (!reference) reference = indirect(document, effective);
        auto stored = rewrite(document, page_id, [&](cos::Dictionary& dict) {
            cos::dict_set(dict, "Resources", cos::Object(*reference));
        });
        if (!stored) return stored;
    }
    if (holders.empty()) return {};

    ObjectIdSet keep;
    // `all` dates from before the rewrites, but stored pages are read afresh, so pages localized
    // above no longer count as heirs.
    for (const cos::PageEntry& page : all) {
        if (!inherits_resources(document, page)) continue;
        const ResourcesHolder holder =
            find_resources_holder(document, {page.number, page.generation});
        if (holder.kind == ResourcesHolder::Kind::Found) {
            if (holders.contains(holder.id)) keep.insert(holder.id);
        } else {
            // There is no telling where this page's resources come from, so no ancestor may lose
            // its own.
            for (const auto& [id, cached] : holders) keep.insert(id);
        }
    }
    for (const auto& [id, cached] : holders) {
        if (keep.contains(id) && !cached.made_new) continue;
        const bool kept = keep.contains(id);
        auto stored = rewrite(document, id, [&](cos::Dictionary& dict) {
            if (kept) {
                cos::dict_set(dict, "Resources", cos::Object(cached.reference));
            } else {
                // Repeats until nothing is removed, so a key that occurs twice goes entirely.
                while (cos::dict_remove(dict, "Resources")) {
                }
            }
        });
        if (!stored) return stored;
    }
    return {};
}

}  // namespace ts::redact
