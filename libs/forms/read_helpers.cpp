/*
 * Turns loosely typed document objects into optionals, lists and copies, so that callers need not
 * check kinds themselves. The text helpers build on object_text, which looks only at the object in
 * hand and therefore has to be given a resolved one. Lookups walk from the trailer, a dictionary
 * entry or an object number, one link at a time.
 */
#include "forms/read_helpers.hpp"

#include <algorithm>
#include <memory>

#include "cos/page_tree.hpp"
#include "forms/names.hpp"

namespace ts::forms {

std::optional<std::string> object_text(const cos::Object& object) {
    if (const cos::PdfString* s = object.as_string()) return cos::decode_text_string(s->bytes);
    if (const cos::Name* n = object.as_name()) return name_bytes_to_string(n->bytes);
    return std::nullopt;
}

std::optional<std::string> object_text_or(const cos::Document& document,
                                          std::optional<std::string> preferred,
                                          const cos::Object& object) {
    // The test is for presence and not for content, so an empty preferred text is kept too.
    if (preferred) return preferred;
    // The owner returned by resolve_object lives until the end of the full expression, long enough
    // for object_text to build its own string.
    return object_text(*cos::resolve_object(document, object));
}

std::vector<std::string> field_value_texts(const cos::Document& document, const cos::Object* value,
                                           StreamTexts& streams) {
    if (!value) return {};
    cos::SharedObject resolved = cos::resolve_object(document, *value);
    if (resolved->as_stream()) {
        // Through the reading's stream texts, which decode each stream once.
        if (auto text = streams.text(document, *value, StreamTextForm::TextString)) {
            return {std::move(*text)};
        }
        // A stream that gives no text looks to the caller like a value without texts, not like an
        // error.
        return {};
    }
    if (const cos::Array* array = resolved->as_array()) {
        std::vector<std::string> texts;
        for (const cos::Object& item : *array) {
            // Other items are skipped without a placeholder, so positions may shift: [(a) 5 /b]
            // gives two texts, with "b" at index 1.
            if (auto text = object_text(*cos::resolve_object(document, item))) {
                texts.push_back(std::move(*text));
            }
        }
        return texts;
    }
    if (auto text = object_text(*resolved)) {
        // Only a lone value is tested: /Off and (Off) give an empty list, while [/Off] took the
        // array branch above and kept its text.
        if (*text == "Off") return {};
        return {std::move(*text)};
    }
    return {};
}

std::optional<cos::Dictionary> find_acroform(const cos::Document& document) {
    const cos::Object* root = cos::dict_get(document.trailer, "Root");
    if (!root || !root->as_ref()) return std::nullopt;
    // The object is fetched by number alone; the generation in /Root plays no part.
    cos::SharedObject catalog = cos::get_object(document, root->as_ref()->number);
    const cos::Dictionary* catalog_dict = dictionary_of(*catalog);
    if (!catalog_dict) return std::nullopt;
    const cos::Object* form = cos::dict_get(*catalog_dict, "AcroForm");
    if (!form) return std::nullopt;
    return cos::resolve_dict(document, *form);
}

std::vector<cos::Reference> page_ref_list(const cos::Document& document) {
    std::vector<cos::Reference> refs;
    const std::shared_ptr<const std::vector<cos::PageEntry>> pages = cos::shared_pages(document);
    refs.reserve(pages->size());
    for (const cos::PageEntry& page : *pages) {
        refs.push_back({page.number, page.generation});
    }
    return refs;
}

std::optional<cos::Reference> unlisted_field_root(const cos::Document& document,
                                                  std::uint32_t number, std::uint16_t generation,
                                                  const ReferenceSet& known) {
    cos::Reference current{number, generation};
    // The start counts as visited, so a chain that leads back to it is caught as a loop.
    ReferenceSet visited{current};
    while (true) {
        cos::SharedObject object = cos::get_object(document, current.number);
        const cos::Dictionary* dict = dictionary_of(*object);
        // The walk also ends at an object that is no dictionary, and `current` still names that
        // object as the root.
        if (!dict) break;
        const cos::Object* parent = cos::dict_get(*dict, "Parent");
        if (!parent || !parent->as_ref()) break;
        const cos::Reference next = *parent->as_ref();
        if (!visited.insert(next).second) return std::nullopt;
        // `visited` holds the start plus each ancestor: the 63rd ancestor makes 64 entries and
        // passes, the 64th makes 65 and gives up.
        if (visited.size() > kMaxParentSteps + 1) return std::nullopt;
        if (known.contains(next)) return std::nullopt;
        current = next;
    }
    // Matters only when no parent was followed, since a later `current` was checked before it was
    // taken.
    if (known.contains(current)) return std::nullopt;
    return current;
}

bool stream_has_content(const cos::PdfResult<cos::Bytes>& decoded) {
    if (!decoded) return true;
    // An empty stream has no content. A zero byte is not in the list, so it counts as content.
    return std::any_of(decoded->begin(), decoded->end(), [](std::uint8_t b) {
        return b != ' ' && b != '\t' && b != '\n' && b != '\f' && b != '\r';
    });
}

std::optional<cos::Array> array_items(const cos::Object& object) {
    if (const cos::Array* array = object.as_array()) return *array;
    return std::nullopt;
}

cos::Dictionary dictionary_entry(const cos::Document& document, const cos::Dictionary& dict,
                                 std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    if (!value) return {};
    return cos::resolve_dict(document, *value).value_or(cos::Dictionary{});
}

std::optional<std::int64_t> object_integer(const cos::Document& document,
                                           const cos::Object& object) {
    return cos::object_to_int(*cos::resolve_object(document, object));
}

// A direct object is returned by its own address and leaves `holder` untouched, so the pointer
// lasts only as long as `object`. After a reference it lasts as long as `holder` keeps its object,
// so reusing one holder can end an earlier result.
const cos::Object* resolved(const cos::Document& document, const cos::Object& object,
                            cos::SharedObject& holder) {
    const cos::Reference* ref = object.as_ref();
    if (!ref) return &object;
    holder = cos::get_object(document, ref->number);
    return holder.get();
}

}  // namespace ts::forms
