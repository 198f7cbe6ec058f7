/*
 * Tells a data file's format from its extension, words errors for the user and escapes text for
 * XML output. The three functions share no state and can be called in any order.
 */
#include "xfdf/form_data.hpp"

#include <fmt/format.h>

namespace ts::xfdf {
namespace {

// std::visit needs an overload for each alternative of the error's variant, so a new kind of error
// won't compile until it has its text here.
struct ErrorText {
    std::string operator()(const FormDataError::NotFormData&) const {
        return "this file isn't XFDF, FDF, XML or text form data";
    }
    std::string operator()(const FormDataError::Unreadable& e) const {
        return fmt::format("the file can't be read: {}", e.detail);
    }
    std::string operator()(const FormDataError::NothingMatches&) const {
        return "nothing in the file matches this document";
    }
    std::string operator()(const FormDataError::ExportLimit& e) const {
        return fmt::format("FDF export exceeds the {} limit; no data was exported", e.limit);
    }
    std::string operator()(const cos::PdfError& e) const { return cos::pdf_error_text(e); }
};

}  // namespace

FormDataFormat form_data_format_from_extension(std::string_view extension) {
    std::string folded(extension);
    // Folds ASCII letters only, whatever the locale; other bytes must match as they are.
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (folded == "xfdf") return FormDataFormat::Xfdf;
    if (folded == "fdf") return FormDataFormat::Fdf;
    if (folded == "xml") return FormDataFormat::Xml;
    if (folded == "xdp") return FormDataFormat::Xdp;
    if (folded == "csv") return FormDataFormat::Csv;
    if (folded == "txt" || folded == "tab" || folded == "tsv") return FormDataFormat::Text;
    return FormDataFormat::Unknown;
}

std::string display_form_data_error(const FormDataError& error) {
    return std::visit(ErrorText{}, error.value());
}

std::string escape_xml_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // As a signed char, a byte from 0x80 up would be negative: it would pass for a control
        // character below and be dropped.
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '\t':
                out += "&#9;";
                continue;
            case '\n':
                out += "&#10;";
                continue;
            case '\r':
                out += "&#13;";
                continue;
            case '"':
                out += "&quot;";
                continue;
            case '&':
                out += "&amp;";
                continue;
            case '<':
                out += "&lt;";
                continue;
            case '>':
                out += "&gt;";
                continue;
            default:
                break;
        }
        // XML 1.0 forbids the other control characters even as references, so they are dropped.
        // Tab, line feed and carriage return were dealt with above and don't get here.
        if (c < 0x20) continue;
        // U+FFFE and U+FFFF are EF BF BE and EF BF BF in UTF-8; XML allows neither.
        if (c == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
            (static_cast<unsigned char>(text[i + 2]) == 0xBE ||
             static_cast<unsigned char>(text[i + 2]) == 0xBF)) {
            // Two steps here and one by the loop pass the three bytes. A text cut short after EF
            // BF is copied as it is.
            i += 2;
            continue;
        }
        out += static_cast<char>(c);
    }
    return out;
}

}  // namespace ts::xfdf
