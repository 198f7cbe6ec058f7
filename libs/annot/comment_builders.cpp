/*
 * Builds the small objects from which a new comment annotation is put together: its first
 * dictionary entries, number arrays, the border style and the names for icons, stamps and line
 * endings. Nothing here touches a document; each function works from its arguments and returns a
 * value or fills the dictionary it is given. Bad input is mostly mapped to a default or clamped,
 * so a caller that wants to refuse odd coordinates has to ask usable first.
 */
#include "annot/comment_builders.hpp"

#include <algorithm>
#include <cmath>

#include "annot/comment_model.hpp"
#include "annot/stamps.hpp"

namespace ts::annot {

cos::Dictionary new_annotation_dict(std::string_view subtype, const std::array<double, 4>& rect,
                                    cos::Reference page, std::string_view contents,
                                    std::string_view author, const EditContext& context) {
    cos::Dictionary dict;
    cos::dict_set(dict, "Type", cos::name_object("Annot"));
    cos::dict_set(dict, "Subtype", cos::name_object(subtype));
    cos::dict_set(dict, "Rect", cos::Object(real_array(rect)));
    cos::dict_set(dict, "Contents", cos::Object(cos::text_string_object(contents)));
    if (!author.empty()) cos::dict_set(dict, "T", cos::Object(cos::text_string_object(author)));
    // Both dates come from the same value, so a new annotation starts with equal creation and
    // modification times. Without a date neither key is written.
    if (context.date) {
        cos::dict_set(dict, "M", cos::Object::string(*context.date));
        cos::dict_set(dict, "CreationDate", cos::Object::string(*context.date));
    }
    if (!context.name.empty()) {
        cos::dict_set(dict, "NM", cos::Object(cos::text_string_object(context.name)));
    }
    cos::dict_set(dict, "P", cos::Object(page));
    // In the PDF annotation flags, 4 is the Print bit alone, so the new comment prints and is not
    // locked.
    cos::dict_set(dict, "F", cos::Object::integer(4));
    return dict;
}

cos::Array colour_array(const Rgb& colour) {
    cos::Array out;
    for (double component : colour)
        out.push_back(cos::Object::real(std::clamp(component, 0.0, 1.0)));
    return out;
}

cos::Array real_array(std::span<const double> values) {
    cos::Array out;
    out.reserve(values.size());
    for (double value : values) out.push_back(cos::Object::real(value));
    return out;
}

void set_border_style(cos::Dictionary& dict, double width) {
    cos::Dictionary border;
    cos::dict_set(border, "W", cos::Object::real(std::max(width, 0.0)));
    cos::dict_set(border, "S", cos::name_object("S"));
    cos::dict_set(dict, "BS", cos::Object(std::move(border)));
}

std::string_view standard_stamp_name(std::size_t stamp) {
    const auto& stamps = standard_stamps();
    // An index outside the table takes entry 0 rather than reading past the end.
    return stamps[stamp < stamps.size() ? stamp : 0].name;
}

std::string alphanumeric_only(std::string_view text) {
    std::string out;
    for (char c : text) {
        // Explicit ASCII ranges keep the result independent of the locale. Bytes of multi-byte
        // UTF-8 characters fall outside them and are dropped, so "Näh 2" becomes "Nh2".
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            out += c;
        }
    }
    return out;
}

std::string_view note_icon_name(NoteIcon icon) {
    // The enumerator's value is the index, so the order here must follow NoteIcon; a new icon
    // needs its name at the same position. Values beyond the table become "Comment".
    static constexpr std::array<std::string_view, 7> kNames = {
        "Comment", "Note", "Help", "Insert", "Key", "NewParagraph", "Paragraph"};
    const auto at = static_cast<std::size_t>(icon);
    return at < kNames.size() ? kNames[at] : kNames[0];
}

std::string_view line_ending_name(LineEnding ending) {
    // Indexed by LineEnding in the same way, with "None" for values beyond the table.
    static constexpr std::array<std::string_view, 10> kNames = {
        "None",        "Square", "Circle",     "Diamond",      "OpenArrow",
        "ClosedArrow", "Butt",   "ROpenArrow", "RClosedArrow", "Slash"};
    const auto at = static_cast<std::size_t>(ending);
    return at < kNames.size() ? kNames[at] : kNames[0];
}

// The limit itself is excluded: 9,999,999 passes and 10,000,000 does not. A point needs both
// coordinates to pass.
bool usable(double value) { return std::isfinite(value) && std::abs(value) < 10'000'000.0; }
bool usable(Point point) { return usable(point.x) && usable(point.y); }

}  // namespace ts::annot
