/*
 * Rewrites the links on pages copied from one document into another, so that they lead to the
 * copied pages. fix_copied_annotations goes through the annotations recorded in the CopyContext
 * and hands each /Dest and GoTo goal to translate_destination. That follows names, dictionaries
 * and references through the source until it meets an explicit array, then swaps the page by way
 * of page_map. Names are looked up in a NamedDestinations that the context keeps for later links.
 * page_map and object_map must be filled before the annotations are fixed.
 */
#include "organize/copied_destinations.hpp"

#include <memory>
#include <utility>

#include "organize/dictionary_like.hpp"

namespace ts::organize {
namespace {

// Hops from a named or indirect destination to its explicit array.
constexpr std::uint8_t kMaxDestinationLevel = 5;
// Depth of the last tree node still read, with the root at 0: a node at depth 32 is read, one at
// 33 is not.
constexpr std::uint8_t kMaxNameTreeDepth = 32;

std::optional<cos::Dictionary> catalog_of(const cos::Document& document) {
    const auto root = cos::trailer_root_ref(document.trailer);
    if (!root) return std::nullopt;
    const cos::SharedObject catalog = cos::get_object(document, root->number);
    const cos::Dictionary* dict = dictionary_of(*catalog);
    if (!dict) return std::nullopt;
    return *dict;
}

// Each node is read once, again only when met nearer the root (so the depth
// limit cuts the same nodes as a plain search), which keeps a tree whose
// kids repeat or loop from being walked over and over.
struct TreeReader {
    const cos::Document& document;
    std::unordered_map<std::string, cos::SharedObject>& by_name;
    // The least depth at which each referenced node was read. Nodes written directly inside their
    // parent are not recorded, but a loop has to pass through a reference and so is still caught.
    std::unordered_map<cos::Reference, std::uint8_t, ReferenceHash> reached;

    void read(const cos::Object& node, std::uint8_t depth) {
        if (depth > kMaxNameTreeDepth) return;
        if (const cos::Reference* reference = node.as_ref()) {
            const auto [at, first] = reached.try_emplace(*reference, depth);
            if (!first) {
                if (at->second <= depth) return;
                // Must happen before the recursion below, whose own insertions may rehash the map
                // and invalidate the iterator.
                at->second = depth;
            }
        }
        const cos::SharedObject resolved = cos::resolve_object(document, node);
        const cos::Dictionary* dict = dictionary_of(*resolved);
        if (!dict) return;
        if (const cos::Object* names = cos::dict_get(*dict, "Names")) {
            const cos::SharedObject list = cos::resolve_object(document, *names);
            if (const cos::Array* pairs = list->as_array()) {
                // Keys and values alternate. The bound i + 1 drops a last key that has no value:
                // with 7 elements, i takes 0, 2 and 4. It also holds for an empty array, where
                // size() - 1 would wrap round.
                for (std::size_t i = 0; i + 1 < pairs->size(); i += 2) {
                    const cos::SharedObject key = cos::resolve_object(document, (*pairs)[i]);
                    const cos::PdfString* text = key->as_string();
                    // The first entry read under a key stays, also when a node is read again
                    // nearer the root.
                    if (text && !by_name.contains(text->bytes)) {
                        by_name.emplace(text->bytes,
                                        cos::resolve_object(document, (*pairs)[i + 1]));
                    }
                }
            }
        }
        if (const cos::Object* kids = cos::dict_get(*dict, "Kids")) {
            const cos::SharedObject list = cos::resolve_object(document, *kids);
            if (const cos::Array* children = list->as_array()) {
                for (const cos::Object& kid : *children) read(kid, depth + 1);
            }
        }
    }
};

}  // namespace

NamedDestinations::NamedDestinations(const cos::Document& document) {
    const auto catalog = catalog_of(document);
    if (!catalog) return;
    if (const cos::Object* dests = cos::dict_get(*catalog, "Dests")) {
        if (const auto table = cos::resolve_dict(document, *dests)) {
            for (const cos::DictEntry& entry : table->entries) {
                by_name_.try_emplace(entry.key, cos::resolve_object(document, entry.value));
            }
            // A /Dests dictionary ends the search even when it is empty. The name tree is read
            // only when /Dests is missing or does not resolve to a dictionary.
            return;
        }
    }
    const cos::Object* names = cos::dict_get(*catalog, "Names");
    const auto trees = names ? cos::resolve_dict(document, *names) : std::nullopt;
    const cos::Object* tree = trees ? cos::dict_get(*trees, "Dests") : nullptr;
    if (!tree) return;
    TreeReader{document, by_name_, {}}.read(*tree, 0);
}

std::optional<cos::Object> NamedDestinations::find(std::string_view name) const {
    const auto found = by_name_.find(std::string(name));
    if (found == by_name_.end()) return std::nullopt;
    return cos::clone_object(*found->second);
}

std::optional<cos::Object> find_named_destination(const cos::Document& document,
                                                  std::string_view name) {
    // Reads all the names for a single lookup; for many lookups in one document, keep a
    // NamedDestinations instead.
    return NamedDestinations(document).find(name);
}

std::optional<cos::Object> translate_destination(const CopyContext& context,
                                                 const cos::Object& destination,
                                                 std::uint8_t level) {
    // Names, dictionaries and references each use up one level, so a destination that leads back
    // to itself ends here.
    if (level >= kMaxDestinationLevel) return std::nullopt;
    const cos::Document& source = *context.source;
    switch (destination.kind()) {
    case cos::ObjectKind::String:
    case cos::ObjectKind::Name: {
        const std::string& name = destination.as_string() ? destination.as_string()->bytes
                                                          : destination.as_name()->bytes;
        // Built when the first name turns up and not refreshed afterwards, so the source's names
        // must not change while the context is in use.
        if (!context.named_destinations) {
            context.named_destinations = std::make_shared<const NamedDestinations>(source);
        }
        const auto found = context.named_destinations->find(name);
        if (!found) return std::nullopt;
        return translate_destination(context, *found, level + 1);
    }
    case cos::ObjectKind::Array: {
        const cos::Array& array = *destination.as_array();
        // Only a page given by reference can be mapped; an array that starts with a page number
        // yields nothing.
        if (array.empty() || !array.front().as_ref()) return std::nullopt;
        const auto page = context.page_map.find(*array.front().as_ref());
        if (page == context.page_map.end()) return std::nullopt;
        // What follows the page is kept as written: with 3 0 R mapped to 900 0 R, [3 0 R /XYZ 0 0
        // 0] becomes [900 0 R /XYZ 0 0 0].
        cos::Array copy = array;
        copy.front() = cos::Object(page->second);
        return cos::Object(std::move(copy));
    }
    case cos::ObjectKind::Dictionary: {
        const cos::Object* inner = cos::dict_get(*destination.as_dict(), "D");
        if (!inner) return std::nullopt;
        return translate_destination(context, *inner, level + 1);
    }
    case cos::ObjectKind::Reference:
        return translate_destination(context, *cos::get_object(source, destination.as_ref()->number),
                                     level + 1);
    default:
        return std::nullopt;
    }
}

// The annotations already sit in the target, but their /Dest and /A still carry source numbers and
// are resolved against the source. Run this once for a set of copies: a second run would look up
// target numbers as if they were source ones. On an error, the annotations handled before it stay
// rewritten.
OrganizeResult<void> fix_copied_annotations(const CopyContext& context, cos::Document& target,
                                            const AnnotationPages& annotation_pages) {
    const cos::Document& source = *context.source;
    for (const cos::Reference annotation : context.annotations) {
        cos::Object stored = cos::clone_object(*cos::get_object(target, annotation.number));
        cos::Dictionary* dict = dictionary_of(stored);
        if (!dict) continue;
        if (auto page = annotation_pages.find(annotation); page != annotation_pages.end()) {
            cos::dict_set(*dict, "P", cos::Object(page->second));
        }
        if (const cos::Object* dest = cos::dict_get(*dict, "Dest")) {
            auto translated =
                translate_destination(context, *cos::resolve_object(source, *dest), 0);
            if (translated) {
                cos::dict_set(*dict, "Dest", std::move(*translated));
            } else {
                cos::dict_remove(*dict, "Dest");
            }
        }
        if (const cos::Object* action_value = cos::dict_get(*dict, "A")) {
            const cos::SharedObject resolved = cos::resolve_object(source, *action_value);
            const cos::Dictionary* action = dictionary_of(*resolved);
            // Stays empty when the action cannot be carried over, and /A is then removed below.
            std::optional<cos::Object> replacement;
            if (!action) {
                // Still numbered as in the source: in the target it would
                // name an unrelated object.
            } else if (const cos::Object* kind = cos::dict_get(*action, "S");
                       kind && kind->is_name("GoTo")) {
                if (const cos::Object* goal = cos::dict_get(*action, "D")) {
                    auto translated =
                        translate_destination(context, *cos::resolve_object(source, *goal), 0);
                    if (translated) {
                        // Built afresh from /S and /D alone, so other entries such as /Next, which
                        // may hold source numbers, are left behind.
                        cos::Dictionary go_to;
                        cos::dict_set(go_to, "S", cos::name_object("GoTo"));
                        cos::dict_set(go_to, "D", std::move(*translated));
                        replacement = cos::Object(std::move(go_to));
                    }
                }
            } else {
                // A scratch context: objects first met here are not kept for
                // later annotations. It reads the main copies in place.
                CopyContext scratch(source);
                scratch.shared_objects = &context.object_map;
                auto copy = copy_object(scratch, target, cos::Object(*action));
                if (!copy) return std::unexpected(copy.error());
                replacement = std::move(*copy);
            }
            if (replacement) {
                cos::dict_set(*dict, "A", std::move(*replacement));
            } else {
                cos::dict_remove(*dict, "A");
            }
        }
        cos::set_object(target, annotation.number, 0, std::move(stored));
    }
    return {};
}

}  // namespace ts::organize
