#include "edit/added_content.hpp"

namespace ts::edit {

std::string_view standard_font_name(StandardFamily family, bool bold, bool italic) {
    static constexpr std::array<std::array<std::string_view, 4>, 3> kNames{{
        {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"},
        {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"},
        {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"},
    }};
    const auto row =
        static_cast<std::size_t>(family) < kNames.size() ? static_cast<std::size_t>(family) : 0;
    return kNames[row][(italic ? 2 : 0) + (bold ? 1 : 0)];
}

FontStyle parse_font_style(std::string_view name) {
    FontStyle style;
    if (name.starts_with("Times")) {
        style.family = StandardFamily::Times;
    } else if (name.starts_with("Courier")) {
        style.family = StandardFamily::Courier;
    }
    style.bold = name.find("Bold") != std::string_view::npos;
    style.italic = name.find("Italic") != std::string_view::npos ||
                   name.find("Oblique") != std::string_view::npos;
    return style;
}

}  // namespace ts::edit
