/*
 * Copies object graphs between documents by mutual recursion. copy_object checks the depth and
 * passes containers and references to copy_composite, which returns to copy_object for array
 * elements and uses copy_dictionary or copy_reference for the rest. copy_reference gives a source
 * object one copy per context and records it before descending, which is what ends cycles.
 * Dictionaries that are the whole value of an object carry an owner, and only those are recorded
 * as annotations or root fields.
 */
#include "organize/object_copy.hpp"

#include <fmt/format.h>
#include <utility>

#include "organize/dictionary_like.hpp"

namespace ts::organize {
namespace {

bool is_optional_content_group(const cos::Object& object) {
    const cos::Dictionary* dict = dictionary_of(object);
    if (!dict) return false;
    const cos::Object* type = cos::dict_get(*dict, "Type");
    return type && type->is_name("OCG");
}

// Counts one level of nesting for as long as it lives, refusing past the limit.
class DepthGuard {
public:
    // The guard only counts; copy_object compares the depth with the limit before creating one.
    explicit DepthGuard(std::size_t& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() {
        if (depth_ > 0) --depth_;
    }
    // A copied guard would lower the shared counter twice for a single increase.
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    std::size_t& depth_;
};

OrganizeResult<cos::Object> copy_composite(CopyContext& context, cos::Document& target,
                                           const cos::Object& value,
                                           std::optional<cos::Reference> owner) {
    switch (value.kind()) {
    case cos::ObjectKind::Array: {
        cos::Array copy;
        copy.reserve(value.as_array()->size());
        for (const cos::Object& element : *value.as_array()) {
            // No owner is passed, because a dictionary inside an array has no object number of its
            // own to record.
            auto copied = copy_object(context, target, element);
            if (!copied) return std::unexpected(copied.error());
            copy.push_back(std::move(*copied));
        }
        return cos::Object(std::move(copy));
    }
    case cos::ObjectKind::Dictionary: {
        auto copy = copy_dictionary(context, target, *value.as_dict(), owner);
        if (!copy) return std::unexpected(copy.error());
        return cos::Object(std::move(*copy));
    }
    case cos::ObjectKind::Stream: {
        const cos::Stream& source = *value.as_stream();
        // A stream's dictionary is copied without an owner, so it is never recorded as an
        // annotation or field, and its /A and /Dest are dropped if it looks like an annotation.
        auto dict = copy_dictionary(context, target, source.dict, std::nullopt);
        if (!dict) return std::unexpected(dict.error());
        // The encoded bytes are shared, never decoded or encoded again.
        cos::Stream copy = source;
        copy.dict = std::move(*dict);
        return cos::Object(std::move(copy));
    }
    case cos::ObjectKind::Reference: {
        const cos::Reference reference = *value.as_ref();
        auto copy = copy_reference(context, target, reference.number, reference.generation);
        if (!copy) return std::unexpected(copy.error());
        return cos::Object(*copy);
    }
    default:
        return value;
    }
}

}  // namespace

// A /Type entry decides alone when present. Without one, both /Subtype and /Rect are required.
bool is_annotation(const cos::Dictionary& dict) {
    if (const cos::Object* type = cos::dict_get(dict, "Type")) return type->is_name("Annot");
    return cos::dict_get(dict, "Subtype") && cos::dict_get(dict, "Rect");
}

// A /T with /Kids covers a parent field that leaves /FT to its children. /Kids alone is not
// enough, since page tree nodes have it too.
bool is_form_field(const cos::Dictionary& dict) {
    return cos::dict_get(dict, "FT") || (cos::dict_get(dict, "T") && cos::dict_get(dict, "Kids"));
}

// This context's own copies take precedence over the shared ones.
std::optional<cos::Reference> CopyContext::copy_of(cos::Reference source_reference) const {
    if (auto found = object_map.find(source_reference); found != object_map.end()) {
        return found->second;
    }
    if (shared_objects) {
        if (auto found = shared_objects->find(source_reference); found != shared_objects->end()) {
            return found->second;
        }
    }
    return std::nullopt;
}

OrganizeResult<cos::Object> copy_object(CopyContext& context, cos::Document& target,
                                        const cos::Object& value,
                                        std::optional<cos::Reference> owner) {
    switch (value.kind()) {
    case cos::ObjectKind::Array:
    case cos::ObjectKind::Dictionary:
    case cos::ObjectKind::Stream:
    case cos::ObjectKind::Reference: {
        // The test comes before the increase, so 256 levels may be open and the next is refused. A
        // reference to a dictionary takes two levels, one for the reference and one for the
        // dictionary. Plain values are returned below without counting.
        if (context.depth >= kMaxCopyDepth) {
            return std::unexpected(OrganizeError::invalid(fmt::format(
                "the pages refer to objects nested more than {} levels deep", kMaxCopyDepth)));
        }
        DepthGuard guard(context.depth);
        return copy_composite(context, target, value, owner);
    }
    default:
        return value;
    }
}

OrganizeResult<cos::Reference> copy_reference(CopyContext& context, cos::Document& target,
                                              std::uint32_t number, std::uint16_t generation) {
    const cos::Reference source{number, generation};
    if (const auto found = context.copy_of(source)) return *found;
    // Reserved and recorded first, so that cycles and later uses find the copy.
    const cos::Reference copy{cos::add_object(target, cos::Object::null()), 0};
    context.object_map.emplace(source, copy);
    const cos::SharedObject original = cos::get_object(*context.source, number);
    if (is_optional_content_group(*original)) context.groups.push_back({source, copy});
    // Passing the new reference as owner marks the value as a whole object, so copy_dictionary can
    // record it.
    auto copied = copy_object(context, target, *original, copy);
    if (!copied) return std::unexpected(copied.error());
    // Replaces the null placeholder under the number that other copies may already refer to.
    cos::set_object(target, copy.number, 0, std::move(*copied));
    return copy;
}

OrganizeResult<cos::Dictionary> copy_dictionary(CopyContext& context, cos::Document& target,
                                                const cos::Dictionary& dict,
                                                std::optional<cos::Reference> owner) {
    // Both kinds are judged on the source dictionary, as the copy lacks some of its keys. A merged
    // field and annotation can be both, and is then recorded in both lists.
    const bool annotation = is_annotation(dict);
    const bool field = is_form_field(dict);
    cos::Dictionary copy;
    copy.entries.reserve(dict.entries.size());
    for (const cos::DictEntry& entry : dict.entries) {
        // /P leads back to the source page, and following it would pull that page and its tree
        // into the target. /StructParent is an index into the source's structure tree and means
        // nothing in the target.
        if (annotation && (entry.key == "P" || entry.key == "StructParent")) continue;
        if (annotation && (entry.key == "A" || entry.key == "Dest")) {
            // Kept in the source's numbering for the destination repair, which
            // only reaches annotations stored as objects of their own; in a
            // nested annotation those numbers would name unrelated objects.
            if (owner) cos::dict_set(copy, entry.key, entry.value);
            continue;
        }
        auto value = copy_object(context, target, entry.value);
        if (!value) return std::unexpected(value.error());
        cos::dict_set(copy, entry.key, std::move(*value));
    }
    if (owner) {
        if (annotation) context.annotations.push_back(*owner);
        // A field with a /Parent is reached through that parent, so only the top of a field tree
        // is recorded.
        if (field && !cos::dict_get(dict, "Parent")) context.root_fields.push_back(*owner);
    }
    return copy;
}

}  // namespace ts::organize
