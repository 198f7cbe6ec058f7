/*
 * Answers questions about a document's XFA form from its PDF objects alone, without parsing any
 * XML. Both public functions walk from the trailer's root to the catalog and on to the AcroForm,
 * and give nothing as soon as a step is absent or not a dictionary. One then derives the state
 * flags, the other reads the stored layout record within fixed bounds. Neither changes the
 * document or keeps anything between calls.
 */
#include "xfa/form_state.hpp"

#include <cmath>
#include <limits>

namespace ts::xfa {

namespace {

constexpr std::size_t kMaxWarnings = 100;
constexpr std::int64_t kMaxPages = 100'000;
constexpr std::int64_t kMaxFields = 1'000'000;

std::optional<cos::Dictionary> catalog_of(const cos::Document& document) {
    const std::optional<cos::Reference> root = cos::trailer_root_ref(document.trailer);
    if (!root) return std::nullopt;
    return cos::resolve_dict(document, cos::Object(*root));
}

// A missing key and a value that doesn't resolve to a dictionary both give nothing, so callers
// can't tell them apart.
std::optional<cos::Dictionary> resolved_entry(const cos::Document& document,
                                              const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    if (value == nullptr) return std::nullopt;
    return cos::resolve_dict(document, *value);
}

// References are followed, but only a real boolean counts: the name /true is false here.
bool is_true(const cos::Document& document, const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    if (value == nullptr) return false;
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    const bool* flag = resolved->as_bool();
    return flag != nullptr && *flag;
}

// An integer, or a whole finite real (saturated), clamped to 0..`max`; the
// entry's own value, a reference is not followed.
std::uint64_t stored_count(const cos::Dictionary& dict, std::string_view key, std::int64_t max) {
    const cos::Object* value = cos::dict_get(dict, key);
    if (value == nullptr) return 0;
    std::int64_t number = 0;
    if (const std::int64_t* integer = value->as_int()) {
        number = *integer;
    } else if (const double* real = value->as_real();
               real != nullptr && std::isfinite(*real) && std::trunc(*real) == *real) {
        constexpr double kLimit = 9223372036854775808.0;  // 2^63
        // The bounds are tested before the cast because converting an out-of-range double to an
        // integer is undefined. 2^63 itself is already too large, hence >=. So 1e300 ends at `max`
        // and -1e300 at 0, while 12.5 never gets here and stays 0.
        number = *real >= kLimit    ? std::numeric_limits<std::int64_t>::max()
                 : *real <= -kLimit ? std::numeric_limits<std::int64_t>::min()
                                    : static_cast<std::int64_t>(*real);
    }
    // The lower bound has to be applied before the conversion to unsigned, or -3 would turn into a
    // huge count.
    return static_cast<std::uint64_t>(std::clamp<std::int64_t>(number, 0, max));
}

}  // namespace

std::optional<XfaFormFlags> xfa_form_flags(const cos::Document& document) {
    const std::optional<cos::Dictionary> catalog = catalog_of(document);
    if (!catalog) return std::nullopt;
    const std::optional<cos::Dictionary> form = resolved_entry(document, *catalog, "AcroForm");
    // The presence of the key is enough; its value is not looked at.
    if (!form || !cos::dict_contains(*form, "XFA")) return std::nullopt;
    XfaFormFlags flags;
    flags.needs_rendering =
        is_true(document, *catalog, "NeedsRendering") || is_true(document, *form, "NeedsRendering");
    if (const cos::Object* fields = cos::dict_get(*form, "Fields")) {
        const cos::SharedObject resolved = cos::resolve_object(document, *fields);
        const cos::Array* array = resolved->as_array();
        flags.has_fields = array != nullptr && !array->empty();
    }
    // Any value counts, even a number, so laid_out can be true while read_xfa_layout_warnings
    // finds no record.
    flags.laid_out = cos::dict_contains(*form, "TSXfaLayout");
    return flags;
}

// Doesn't ask for an /XFA entry, so a record is read even where xfa_form_flags gives nothing.
std::optional<XfaLayoutInfo> read_xfa_layout_warnings(const cos::Document& document) {
    const std::optional<cos::Dictionary> catalog = catalog_of(document);
    if (!catalog) return std::nullopt;
    const std::optional<cos::Dictionary> form = resolved_entry(document, *catalog, "AcroForm");
    if (!form) return std::nullopt;
    const std::optional<cos::Dictionary> layout = resolved_entry(document, *form, "TSXfaLayout");
    if (!layout) return std::nullopt;
    XfaLayoutInfo info;
    if (const cos::Object* warnings = cos::dict_get(*layout, "Warnings")) {
        const cos::SharedObject list = cos::resolve_object(document, *warnings);
        if (const cos::Array* array = list->as_array()) {
            for (const cos::Object& item : *array) {
                // The cap counts the strings kept, not the items seen: entries of other types are
                // skipped without using it up.
                if (info.warnings.size() == kMaxWarnings) break;
                if (const cos::PdfString* text = item.as_string()) {
                    info.warnings.push_back(cos::decode_text_string(text->bytes));
                }
            }
        }
    }
    info.pages = stored_count(*layout, "Pages", kMaxPages);
    info.fields = stored_count(*layout, "Fields", kMaxFields);
    return info;
}

}  // namespace ts::xfa
