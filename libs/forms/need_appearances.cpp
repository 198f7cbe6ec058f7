/*
 * Reads and sets the form's flag, and searches the catalog's metadata for the PDF/A mark. Both
 * readers walk from the document to the object they need and answer false as soon as a step is
 * missing. set_need_appearances asks them first, then changes the dictionary that holds the form:
 * the form's own object, or the catalog when the form is written directly in it.
 */
#include "forms/need_appearances.hpp"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "cos/stream.hpp"
#include "forms/dictionary_change.hpp"
#include "forms/read_helpers.hpp"

namespace ts::forms {

bool need_appearances(const cos::Document& document) {
    const std::optional<cos::Dictionary> form = find_acroform(document);
    const cos::Object* flag = form ? cos::dict_get(*form, "NeedAppearances") : nullptr;
    if (!flag) return false;
    // The flag may be given as a reference, so it is resolved before its type is tested; a value
    // other than a boolean counts as false.
    const cos::SharedObject value = cos::resolve_object(document, *flag);
    const bool* b = value ? value->as_bool() : nullptr;
    return b && *b;
}

bool declares_pdfa(const cos::Document& document) {
    const std::optional<cos::Reference> root = cos::trailer_root_ref(document.trailer);
    if (!root) return false;
    const std::optional<cos::Dictionary> catalog = cos::resolve_dict(document, cos::Object(*root));
    const cos::Object* metadata = catalog ? cos::dict_get(*catalog, "Metadata") : nullptr;
    if (!metadata) return false;
    const cos::SharedObject value = cos::resolve_object(document, *metadata);
    const cos::Stream* stream = value ? value->as_stream() : nullptr;
    if (!stream) return false;
    // Searched as it is decoded, so that a metadata bomb costs no more than
    // reading as far as the mark, or to the largest packet metadata may be.
    constexpr std::string_view kMark = "pdfaid:part";
    std::string window;  // what the pieces so far end with that may start the mark
    return cos::scan_decoded_stream(
        *stream, cos::kMetadataDecodeLimit, [&](std::span<const std::uint8_t> piece) {
            window.append(piece.begin(), piece.end());
            if (window.find(kMark) != std::string::npos) return false;
            // Keeps the last 10 characters, one less than the mark, so that a mark cut between
            // pieces, such as pdfai and d:part, is found once the next piece is appended. std::min
            // keeps the subtraction from wrapping while the window is shorter.
            window.erase(0, window.size() - std::min(window.size(), kMark.size() - 1));
            return true;
        });
}

std::expected<void, FormError> set_need_appearances(cos::Document& document) {
    // The flag is cheap to read; the PDF/A test inflates metadata.
    if (need_appearances(document) || declares_pdfa(document)) return {};
    const std::optional<cos::Reference> root = cos::trailer_root_ref(document.trailer);
    if (!root) return {};
    const cos::SharedObject catalog = cos::get_object(document, root->number);
    const cos::Dictionary* catalog_dict = catalog ? dictionary_of(*catalog) : nullptr;
    const cos::Object* acroform = catalog_dict ? cos::dict_get(*catalog_dict, "AcroForm") : nullptr;
    if (!acroform) return {};
    if (const cos::Reference* ref = acroform->as_ref()) {
        return change_dictionary(document, *ref, [](cos::Dictionary& dict) {
            cos::dict_set(dict, "NeedAppearances", cos::Object::boolean(true));
        });
    }
    if (!acroform->as_dict()) return {};
    // A direct form has no object of its own, so the catalog is changed instead. The form is
    // looked up again in the dictionary handed to the callback, because acroform points to a const
    // object.
    return change_dictionary(document, *root, [](cos::Dictionary& dict) {
        cos::Object* form = cos::dict_get_mut(dict, "AcroForm");
        if (cos::Dictionary* form_dict = form ? form->as_dict() : nullptr) {
            cos::dict_set(*form_dict, "NeedAppearances", cos::Object::boolean(true));
        }
    });
}

}  // namespace ts::forms
