/*
 * Pins three text functions with tables of inputs and exact outputs: the format for a file
 * extension, the message for an error, and the escaping of text for XML.
 */
#include "xfdf/form_data.hpp"

#include <gtest/gtest.h>

namespace ts::xfdf {
namespace {

TEST(FormDataFormatFromExtension, FoldsAsciiOnly) {
    // The whole extension has to match apart from ASCII case: "xfd" and "csv " with its trailing
    // space are unknown. Three extensions share the Text format.
    const std::vector<std::pair<std::string, FormDataFormat>> cases = {
        {"XFDF", FormDataFormat::Xfdf},
        {"Xfdf", FormDataFormat::Xfdf},
        {"xfdf", FormDataFormat::Xfdf},
        {"FDF", FormDataFormat::Fdf},
        {"xml", FormDataFormat::Xml},
        {"XDP", FormDataFormat::Xdp},
        {"Csv", FormDataFormat::Csv},
        {"txt", FormDataFormat::Text},
        {"tab", FormDataFormat::Text},
        {"TSV", FormDataFormat::Text},
        {"xfd", FormDataFormat::Unknown},
        {"pdf", FormDataFormat::Unknown},
        {"", FormDataFormat::Unknown},
        // A Kelvin sign (U+212A) folds to "k" under Unicode rules, never here;
        // a dotless capital I likewise must not become "i".
        {"xd\xC4\xB0", FormDataFormat::Unknown},
        {"csv ", FormDataFormat::Unknown},
    };
    for (const auto& [extension, format] : cases) {
        SCOPED_TRACE(extension);
        EXPECT_EQ(form_data_format_from_extension(extension), format);
    }
}

TEST(DisplayFormDataError, GivesEachVariantsText) {
    struct Case {
        FormDataError error;
        // The position in the variant is checked too, because the reader's truncation test tells
        // errors apart by index.
        std::size_t index;
        std::string text;
    };
    // Details are inserted into a fixed sentence, except for a PDF error, whose own text is passed
    // on unchanged.
    const std::vector<Case> cases = {
        {FormDataError::NotFormData{}, 0, "this file isn't XFDF, FDF, XML or text form data"},
        {FormDataError::Unreadable{"no /Root"}, 1, "the file can't be read: no /Root"},
        {FormDataError::NothingMatches{}, 2, "nothing in the file matches this document"},
        {FormDataError::ExportLimit{"64 MiB data"}, 3,
         "FDF export exceeds the 64 MiB data limit; no data was exported"},
        {cos::PdfError::not_dictionary({7, 0}), 4,
         cos::pdf_error_text(cos::PdfError::not_dictionary({7, 0}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.error.index(), c.index);
        EXPECT_EQ(display_form_data_error(c.error), c.text);
    }
}

TEST(EscapeXmlText, ReplacesBreaksAndMarkupAndDropsControls) {
    // Breaks and tabs become character references because an XML parser would normalize raw ones:
    // "\r\n" would come back as "\n". Characters that XML 1.0 forbids are dropped. The apostrophe
    // stays, so the result suits element text and double-quoted attributes. The string with a NUL
    // needs its length of 5, or it would end after "nul".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a\fb", "ab"},
        {"it's", "it's"},
        {"say \"hi\"", "say &quot;hi&quot;"},
        {"l1\r\nl2", "l1&#13;&#10;l2"},
        {"a\tb", "a&#9;b"},
        {"<a & b>", "&lt;a &amp; b&gt;"},
        {std::string("nul\0x", 5), "nulx"},
        {"\xEF\xBF\xBE\xEF\xBF\xBF|\xEF\xBF\xBD", "|\xEF\xBF\xBD"},  // U+FFFD stays
        {"caf\xC3\xA9", "caf\xC3\xA9"},
    };
    for (const auto& [text, escaped] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(escape_xml_text(text), escaped);
    }
}

}  // namespace
}  // namespace ts::xfdf
