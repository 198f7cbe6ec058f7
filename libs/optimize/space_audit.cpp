/*
 * Splits the bytes of a PDF file among the space categories and reports one row for each.
 * attribute_document drives a SpaceAttribution through a fixed sequence of walks over page
 * resources, annotations and catalog entries, and each walk records object numbers in one shared
 * map. An entry in that map is final, so the order of the walks decides the category of an object
 * that several kinds share. audit_space_usage then measures the mapped objects, sums them by
 * category and books the rest of the file as overhead.
 */
#include "optimize/space_audit.hpp"

#include <algorithm>
#include <array>
#include <unordered_set>
#include <utility>

#include "cos/page_tree.hpp"
#include "cos/writer.hpp"
#include "optimize/object_lookup.hpp"
#include "optimize/stream_size.hpp"
#include "organize/dictionary_like.hpp"

namespace ts::optimize {
namespace {

using Category = SpaceCategory;

// Indexed by the numeric value of SpaceCategory, so the order here must follow the enum. A surplus
// label fails to compile, while a forgotten one leaves an empty string at the end.
constexpr std::array<std::string_view, kSpaceCategoryCount> kLabels = {
    "Images",
    "Content Streams",
    "Fonts",
    "X Object Forms",
    "Structure Info",
    "Bookmarks",
    "Thumbnails",
    "Comments",
    "Forms",
    "Named Destinations",
    "Color Spaces",
    "Shadings",
    "Patterns (graphics objects)",
    "Extended Graphics States",
    "Embedded Files",
    "Document Overhead",
};

// Walked in table order by audit_resources, so an object that both a font and a pattern name
// counts as a font.
constexpr std::pair<std::string_view, Category> kResourceKinds[] = {
    {"Font", Category::Fonts},
    {"ColorSpace", Category::ColorSpaces},
    {"Shading", Category::Shadings},
    {"Pattern", Category::Patterns},
    {"ExtGState", Category::ExtendedGraphicsStates},
};

cos::Dictionary dictionary_or_empty(const cos::Document& document, const cos::Object* value) {
    auto dict = dictionary_of_value(document, value);
    return dict ? std::move(*dict) : cos::Dictionary{};
}

// The appearance streams of an annotation: each /AP value that is a stream,
// and each stream value of an /AP value that is a state dictionary.
std::vector<cos::SharedObject> appearance_streams(const cos::Document& document,
                                                  const cos::Object& annotation) {
    std::vector<cos::SharedObject> streams;
    const auto annot = dictionary_of_value(document, &annotation);
    const auto appearances =
        annot ? dictionary_of_value(document, cos::dict_get(*annot, "AP")) : std::nullopt;
    if (!appearances) return streams;
    for (const cos::DictEntry& entry : appearances->entries) {
        cos::SharedObject value = cos::resolve_object(document, entry.value);
        if (value->as_stream()) {
            streams.push_back(std::move(value));
        } else if (const cos::Dictionary* states = value->as_dict()) {
            for (const cos::DictEntry& state : states->entries) {
                cos::SharedObject stream = cos::resolve_object(document, state.value);
                if (stream->as_stream()) streams.push_back(std::move(stream));
            }
        }
    }
    return streams;
}

bool is_widget_reference(const cos::Document& document, const cos::Object& element) {
    const cos::Reference* ref = element.as_ref();
    if (!ref) return false;
    const cos::SharedObject object = cos::get_object(document, ref->number);
    const cos::Dictionary* dict = dictionary_of(*object);
    return dict && first_name_is(*dict, "Subtype", "Widget");
}

void attribute_annotations(SpaceAttribution& audit, const cos::Document& document,
                           const cos::Dictionary& page) {
    for (const cos::Object& element : page_annotations(document, page)) {
        audit.attribute_objects(
            element, is_widget_reference(document, element) ? Category::Forms : Category::Comments);
    }
}

void attribute_entry(SpaceAttribution& audit, const cos::Dictionary& dict, std::string_view key,
                     Category category) {
    if (const cos::Object* value = cos::dict_get(dict, key))
        audit.attribute_objects(*value, category);
}

// An object that cannot be written measures 0, yet the caller still adds the fixed overhead. The
// buffer is scratch space shared between calls, cleared so that its size is that of this object
// alone.
std::uint64_t measured_size(const cos::Object& object, cos::Bytes& buffer) {
    if (const cos::Stream* stream = object.as_stream()) {
        return serialised_stream_size(*stream).value_or(0);
    }
    buffer.clear();
    if (!cos::write_object(object, buffer)) return 0;
    return buffer.size();
}

}  // namespace

std::string_view space_category_label(SpaceCategory category) {
    return kLabels[static_cast<std::size_t>(category)];
}

std::optional<cos::Dictionary> dictionary_of_value(const cos::Document& document,
                                                   const cos::Object* value) {
    if (!value) return std::nullopt;
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    const cos::Dictionary* dict = dictionary_of(*resolved);
    if (!dict) return std::nullopt;
    return *dict;
}

std::vector<cos::Object> page_annotations(const cos::Document& document,
                                          const cos::Dictionary& page) {
    const cos::Object* value = cos::dict_get(page, "Annots");
    if (!value) return {};
    const cos::SharedObject annots = cos::resolve_object(document, *value);
    const cos::Array* array = annots->as_array();
    if (!array) return {};
    // The elements are copied unresolved, so a reference keeps the object number that
    // is_widget_reference and attribute_objects work from.
    return *array;
}

// Charges XObjects before the other resource kinds, so a colour space used by both an image and
// the /ColorSpace entry goes to the image. The depth counts the forms entered so far: 0 for a
// page, 1 for the resources of a form it names.
void SpaceAttribution::audit_resources(const cos::Dictionary& resources, std::size_t depth) {
    const auto xobjects = dictionary_of_value(document_, cos::dict_get(resources, "XObject"));
    for (const cos::DictEntry& entry :
         xobjects ? xobjects->entries : std::vector<cos::DictEntry>{}) {
        const cos::Reference* ref = entry.value.as_ref();
        if (!ref) continue;
        const cos::SharedObject object = cos::get_object(document_, ref->number);
        const cos::Stream* stream = object->as_stream();
        if (!stream) {
            attribute_objects(entry.value, Category::XObjectForms);
        } else if (first_name_is(stream->dict, "Subtype", "Image")) {
            attribute_objects(entry.value, Category::Images);
        } else if (depth >= kMaxAuditFormDepth) {
            attribute_objects(entry.value, Category::XObjectForms);
        } else if (map_.emplace(ref->number, Category::XObjectForms).second) {
            // The form enters the map before its resources are audited, so a form that names
            // itself, directly or through others, is met as already taken and the recursion ends.
            // Fonts and images inside get their own categories here, ahead of the walk below.
            audit_resources(
                dictionary_or_empty(document_, cos::dict_get(stream->dict, "Resources")),
                depth + 1);
            // Passes the dictionary rather than the reference, which attribute_objects would skip
            // as already in the map. What the resource audit left over, such as an indirect
            // /Resources dictionary, goes to the form.
            attribute_objects(cos::Object(stream->dict), Category::XObjectForms);
        }
    }
    for (const auto& [key, category] : kResourceKinds)
        attribute_entry(*this, resources, key, category);
}

// Walks with an explicit stack, so deep nesting does not use up the call stack. Objects already in
// the map are neither recharged nor entered. A direct value has no number of its own, so only the
// references within it are recorded.
void SpaceAttribution::attribute_objects(const cos::Object& value, SpaceCategory category) {
    // The stack holds raw pointers into loaded objects; these shared handles keep each target
    // alive until the walk ends.
    std::vector<cos::SharedObject> holders;
    std::vector<const cos::Object*> stack{&value};
    std::unordered_set<std::uint32_t> met;
    while (!stack.empty()) {
        const cos::Object* object = stack.back();
        stack.pop_back();
        if (const cos::Array* array = object->as_array()) {
            for (const cos::Object& element : *array) stack.push_back(&element);
        } else if (const cos::Dictionary* dict = object->as_dict()) {
            for (const cos::DictEntry& entry : dict->entries) {
                // /P and /Parent lead upwards, from an annotation to its page or from a child to
                // its parent; following them would charge the surroundings to this category.
                if (entry.key != "P" && entry.key != "Parent") stack.push_back(&entry.value);
            }
        } else if (const cos::Stream* stream = object->as_stream()) {
            for (const cos::DictEntry& entry : stream->dict.entries) {
                if (entry.key != "Parent") stack.push_back(&entry.value);
            }
        } else if (const cos::Reference* ref = object->as_ref()) {
            // Pages are not put in the map by this walk, so `met` is what spares looking the same
            // page up again for each reference to it.
            if (!met.insert(ref->number).second || map_.contains(ref->number)) continue;
            cos::SharedObject target = cos::get_object(document_, ref->number);
            const cos::Dictionary* target_dict = dictionary_of(*target);
            // Stops at the page tree: a link or bookmark destination would otherwise pull the
            // whole page, contents included, into its category.
            if (target_dict && (first_name_is(*target_dict, "Type", "Page") ||
                                first_name_is(*target_dict, "Type", "Pages"))) {
                continue;
            }
            map_.emplace(ref->number, category);
            holders.push_back(std::move(target));
            stack.push_back(holders.back().get());
        }
    }
}

SpaceAttribution attribute_document(const cos::Document& document) {
    const auto root = cos::dict_get_ref(document.trailer, "Root");
    cos::Dictionary catalog;
    if (root) {
        const cos::SharedObject object = cos::get_object(document, root->number);
        if (const cos::Dictionary* dict = dictionary_of(*object)) catalog = *dict;
    }
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    SpaceAttribution audit(document);

    // Resources come first, so fonts, images and the like get their own kind before a broader
    // walk, such as that of the form or the annotations, can reach them.
    for (const cos::PageEntry& page : pages) {
        audit.audit_resources(dictionary_or_empty(document, cos::dict_get(page.dict, "Resources")),
                              0);
    }
    if (const auto form = dictionary_of_value(document, cos::dict_get(catalog, "AcroForm"))) {
        if (const auto resources = dictionary_of_value(document, cos::dict_get(*form, "DR"))) {
            audit.audit_resources(*resources, 0);
        }
    }
    for (const cos::PageEntry& page : pages) {
        for (const cos::Object& annotation : page_annotations(document, page.dict)) {
            for (const cos::SharedObject& stream : appearance_streams(document, annotation)) {
                // Depth 1, as for a form found in page resources. The stream itself is not
                // recorded here, which leaves it to the walk of its annotation.
                audit.audit_resources(
                    dictionary_or_empty(document,
                                        cos::dict_get(stream->as_stream()->dict, "Resources")),
                    1);
            }
        }
    }
    if (cos::dict_contains(catalog, "StructTreeRoot")) {
        // Structure elements can point at annotations through /Obj, so these are claimed before
        // the tree is walked; the later pass over the same annotations then finds their numbers
        // taken.
        for (const cos::PageEntry& page : pages) attribute_annotations(audit, document, page.dict);
        attribute_entry(audit, catalog, "StructTreeRoot", Category::StructureInfo);
    }
    attribute_entry(audit, catalog, "AcroForm", Category::Forms);
    for (const cos::PageEntry& page : pages) {
        attribute_annotations(audit, document, page.dict);
        attribute_entry(audit, page.dict, "Contents", Category::ContentStreams);
        attribute_entry(audit, page.dict, "Thumb", Category::Thumbnails);
    }
    attribute_entry(audit, catalog, "Outlines", Category::Bookmarks);
    const auto names = dictionary_of_value(document, cos::dict_get(catalog, "Names"));
    // The name tree takes precedence: a catalog /Dests beside it is not walked, and what nothing
    // else reaches ends up in the overhead.
    if (names && cos::dict_contains(*names, "Dests")) {
        attribute_entry(audit, *names, "Dests", Category::NamedDestinations);
    } else {
        attribute_entry(audit, catalog, "Dests", Category::NamedDestinations);
    }
    if (names) attribute_entry(audit, *names, "EmbeddedFiles", Category::EmbeddedFiles);
    return audit;
}

std::vector<SpaceAuditRow> audit_space_usage(const cos::Document& document,
                                             std::uint64_t file_length) {
    const SpaceAttribution audit = attribute_document(document);

    std::array<std::uint64_t, kSpaceCategoryCount> sums{};
    cos::Bytes buffer;
    for (std::uint32_t number : cos::object_numbers(document)) {
        const auto it = audit.map().find(number);
        if (it == audit.map().end()) continue;
        const cos::SharedObject object = cos::get_object(document, number);
        sums[static_cast<std::size_t>(it->second)] +=
            measured_size(*object, buffer) + kAuditObjectOverhead;
    }
    std::uint64_t attributed = 0;
    for (std::uint64_t sum : sums) attributed += sum;
    // Objects are measured as newly written, so their sum can exceed the file. Taking the larger
    // value keeps the subtraction from wrapping: 300 attributed bytes in a file of 1000 leave 700
    // of overhead, in a file of 200 they leave 0.
    const std::uint64_t total = std::max(file_length, attributed);
    sums[static_cast<std::size_t>(Category::DocumentOverhead)] = total - attributed;
    // An empty file divides by 1, so that every row reads 0 bytes and 0 %.
    const double divisor = static_cast<double>(std::max<std::uint64_t>(total, 1));

    std::vector<SpaceAuditRow> rows;
    for (std::size_t i = 0; i < kSpaceCategoryCount; ++i) {
        rows.push_back(
            {sums[i], static_cast<double>(sums[i]) * 100.0 / divisor, static_cast<Category>(i)});
    }
    return rows;
}

}  // namespace ts::optimize
