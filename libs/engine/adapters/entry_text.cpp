/*
 * Looks up a dictionary entry, follows a reference if there is one, and returns its text when the
 * object is of an accepted kind. The three public readers differ only in the two flags they pass
 * to one shared helper.
 */
#include "engine/adapters/entry_text.hpp"

namespace ts::engine {

namespace {

std::optional<std::string> entry_of_kinds(const cos::Document& document,
                                          const cos::Dictionary& dict, std::string_view key,
                                          bool texts, bool names) {
    const cos::Object* value = cos::dict_get(dict, key);
    if (!value) return std::nullopt;
    // This handle must outlive the pointers taken from it below; the results are returned as
    // strings of their own.
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    if (const cos::PdfString* text = resolved->as_string(); text && texts) {
        return cos::decode_text_string(text->bytes);
    }
    // A name's bytes are returned as stored, whereas strings go through text decoding.
    if (const cos::Name* name = resolved->as_name(); name && names) return name->bytes;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> text_entry(const cos::Document& document, const cos::Dictionary& dict,
                                      std::string_view key) {
    return entry_of_kinds(document, dict, key, true, false);
}

std::optional<std::string> name_entry(const cos::Document& document, const cos::Dictionary& dict,
                                      std::string_view key) {
    return entry_of_kinds(document, dict, key, false, true);
}

std::optional<std::string> text_or_name_entry(const cos::Document& document,
                                              const cos::Dictionary& dict, std::string_view key) {
    return entry_of_kinds(document, dict, key, true, true);
}

}  // namespace ts::engine
