/*
 * Decides which of a page's annotations a flattening request covers, and whether drawing them
 * would fix a "?" in place of text; nothing here changes the document. check_drawable joins the
 * parts: for each page it takes the /Annots array, turns each element into a dictionary, drops
 * those that are hidden or outside the request, and tests the rest. The first annotation that
 * fails ends the walk with an error, so it has to run before anything is written.
 */
#include "edit/flatten_checks.hpp"

#include <fmt/format.h>

#include <cmath>

#include "annot/comment_model.hpp"
#include "annot/undrawable.hpp"
#include "edit/flatten_support.hpp"
#include "fonts/undrawn_marker.hpp"
#include "fonts/win_ansi.hpp"

namespace ts::edit {
namespace {

// Bit values of /F. An /F of 36 (32 + 4) contains NoView and so counts as hidden; an /F of 4
// (Print alone) doesn't.
constexpr std::int64_t kHidden = 2;
constexpr std::int64_t kNoView = 32;

std::optional<std::int64_t> whole_flags(const cos::Object& value) {
    if (const std::int64_t* i = value.as_int()) return *i;
    const double* real = value.as_real();
    // Beyond 2^63 a whole real has no integer; it counts as no flags.
    if (!real || !std::isfinite(*real) || std::trunc(*real) != *real ||
        std::fabs(*real) >= 9.2e18) {
        return std::nullopt;
    }
    // The cast is defined because the limit of 9.2e18 lies just under 2^63 (about 9.223e18). A
    // real of 2.0 gives 2, while 2.5 has already given nothing.
    return static_cast<std::int64_t>(*real);
}

EditError undrawable_error(std::string_view noun, std::uint64_t page, char32_t character) {
    // `page` is 0-based and shown counting from 1. The code point has at least four hex digits, so
    // 0x3C0 reads U+03C0.
    return EditError::message(fmt::format(
        "can't flatten {} on page {}: it shows ? in place of \"{}\" (U+{:04X}), which its font "
        "can't draw, and flattening would make that permanent (nothing was flattened); change or "
        "remove that text first",
        noun, page + 1, fonts::escape_char(character), static_cast<std::uint32_t>(character)));
}

}  // namespace

std::optional<cos::Dictionary> annotation_dict(const cos::Document& document,
                                               const cos::Object& element) {
    if (const cos::Dictionary* dict = element.as_dict()) return *dict;
    if (!element.as_ref()) return std::nullopt;
    return cos::resolve_dict(document, element);
}

bool is_widget(const cos::Dictionary& annot) {
    return cos::dict_get_name(annot, "Subtype") == "Widget";
}

bool is_hidden(const cos::Document& document, const cos::Dictionary& annot) {
    const cos::Object* flags = cos::dict_get(annot, "F");
    if (!flags) return false;
    const std::optional<std::int64_t> value = whole_flags(*cos::resolve_object(document, *flags));
    // A missing /F, or one that is no whole number, leaves the annotation visible.
    return value && (*value & (kHidden | kNoView)) != 0;
}

std::optional<cos::Array> page_annotations(const cos::Document& document,
                                           const cos::Dictionary& page) {
    const cos::Object* annots = cos::dict_get(page, "Annots");
    if (!annots) return std::nullopt;
    const cos::SharedObject resolved = cos::resolve_object(document, *annots);
    if (const cos::Array* array = resolved->as_array()) return *array;
    return std::nullopt;
}

bool should_flatten_annotation(const cos::Document& document, const cos::Dictionary& annot,
                               CommentScope comments, bool form_fields) {
    const std::string_view subtype = cos::dict_get_name(annot, "Subtype").value_or("");
    // Widgets are settled before the switch: `form_fields` alone decides for them, except that
    // FillSignItems leaves them in place even when it is true.
    if (subtype == "Widget") return comments != CommentScope::FillSignItems && form_fields;
    // Turned away for every scope, before the comment subtypes are consulted.
    if (subtype == "Popup" || subtype == "Link") return false;
    switch (comments) {
        case CommentScope::NoComments:
            return false;
        case CommentScope::AllComments:
            return annot::is_comment_subtype(subtype);
        case CommentScope::FillSignItems:
            return annot::is_fill_sign_item(document, annot);
    }
    return false;
}

std::optional<std::vector<double>> number_array(const cos::Document& document,
                                                const cos::Object* value) {
    if (!value) return std::nullopt;
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    const cos::Array* array = resolved->as_array();
    if (!array) return std::nullopt;
    std::vector<double> numbers;
    numbers.reserve(array->size());
    for (const cos::Object& element : *array) {
        const cos::SharedObject item = cos::resolve_object(document, element);
        if (const std::int64_t* i = item->as_int()) {
            numbers.push_back(static_cast<double>(*i));
        } else if (const double* real = item->as_real()) {
            numbers.push_back(*real);
        } else {
            // One element that is no number voids the whole array: [0 0 /A 40] gives nothing, not
            // three numbers. An empty array still gives an empty vector, which callers can tell
            // from nothing.
            return std::nullopt;
        }
    }
    return numbers;
}

EditResult<void> check_drawable(const cos::Document& document,
                                std::span<const cos::PageEntry> entries,
                                std::span<const std::uint64_t> pages, CommentScope comments,
                                bool form_fields) {
    for (const std::uint64_t page : pages) {
        // The index isn't checked here, so each page number must be below entries.size().
        const std::optional<cos::Array> annots = page_annotations(document, entries[page].dict);
        if (!annots) continue;
        for (const cos::Object& element : *annots) {
            const std::optional<cos::Dictionary> annot = annotation_dict(document, element);
            if (!annot || is_hidden(document, *annot) ||
                !should_flatten_annotation(document, *annot, comments, form_fields)) {
                continue;
            }
            const bool widget = is_widget(*annot);
            // Asked of widgets and comments alike, and before looking for an appearance, since an
            // existing appearance may already show the "?".
            if (const auto marked = fonts::read_undrawn_marker(*annot)) {
                return std::unexpected(
                    undrawable_error(widget ? "a form field" : "a comment", page, *marked));
            }
            // A comment with a normal appearance has only the marker to pass. One without is
            // tested on its own text, for which an appearance has yet to be built. Widgets stop
            // here either way.
            if (widget || normal_appearance_ref(document, *annot)) continue;
            if (const auto text = annot::first_undrawable_in_comment(*annot)) {
                return std::unexpected(undrawable_error("a comment", page, text->character));
            }
        }
    }
    return {};
}

}  // namespace ts::edit
