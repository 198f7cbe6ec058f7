/*
 * Turns form fields into flat text with one name and one value per field. For a single document
 * the fields are first gathered into entries, without push buttons and signatures, and then
 * written as XML, comma-separated or tab-separated text, so all formats agree on which fields
 * appear and in what order. XML needs legal element names, so a name that had to change travels
 * along in an attribute. The table of several data sets takes fields that were already read and
 * shares only the value joining and the cell quoting with the document path.
 */
#include "xfdf/plain_writers.hpp"

#include <unicode/uchar.h>

#include <unordered_map>

#include "base/utf8.hpp"
#include "forms/field_tree.hpp"

namespace ts::xfdf {
namespace {

struct Entry {
    std::string name;
    std::string value;
};

std::string join(const std::vector<std::string>& values, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += separator;
        out += values[i];
    }
    return out;
}

std::vector<Entry> field_entries(const cos::Document& document) {
    std::vector<Entry> entries;
    for (const forms::FormField& field : forms::read_form_fields(document).fields) {
        if (field.kind == forms::FieldKind::PushButton ||
            field.kind == forms::FieldKind::Signature) {
            continue;
        }
        // A check box or radio button without a value is written as Off, while a text field
        // without one stays empty. Several values become one text: "a" and "b" give "a, b".
        const bool toggle =
            field.kind == forms::FieldKind::CheckBox || field.kind == forms::FieldKind::Radio;
        entries.push_back(
            {field.name, field.value.empty() && toggle ? "Off" : join(field.value, ", ")});
    }
    return entries;
}

// XML 1.0 (fifth edition) NameStartChar, outside ASCII.
bool xml_name_start(char32_t c) {
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
           (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0xEFFFF);
}

// XML 1.0 NameChar, outside ASCII.
bool xml_name_char(char32_t c) {
    return xml_name_start(c) || c == 0xB7 || (c >= 0x300 && c <= 0x36F) ||
           (c >= 0x203F && c <= 0x2040);
}

// Alphabetic is wider than the letter categories and takes in some combining marks, so
// element_name pairs this test with the XML ranges.
bool unicode_letter(char32_t c) {
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}

bool unicode_letter_or_digit(char32_t c) {
    const auto type = u_charType(static_cast<UChar32>(c));
    return unicode_letter(c) || type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER ||
           type == U_OTHER_NUMBER;
}

bool ascii_letter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Replaces each code point that is not allowed by an underscore and puts one more in front if the
// result cannot start an element: "First Name" gives First_Name, "1st" gives _1st. Different names
// can meet in one element, as "a b" and "a_b" do; the caller's xfdf:original attribute tells them
// apart.
std::string element_name(std::string_view full_name) {
    std::string out;
    bool start_ok = false;
    bool first = true;
    for (char32_t c : base::code_points(full_name)) {
        bool kept = false;
        if (c < 0x80) {
            kept = ascii_letter(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
        } else {
            // Both tests are needed: a superscript two counts as a number in Unicode but is not an
            // XML name character, so it becomes an underscore.
            kept = unicode_letter_or_digit(c) && xml_name_char(c);
        }
        const char32_t written = kept ? c : U'_';
        // The start is judged on the written character, not the read one. A leading space has
        // already become an underscore, so " a" gives _a and not __a.
        if (first) {
            start_ok = ascii_letter(written) || written == U'_' ||
                       (written >= 0x80 && unicode_letter(written) && xml_name_start(written));
            first = false;
        }
        base::append_utf8(out, written);
    }
    // An empty name never enters the loop, so it also ends up here and gives "_".
    if (!start_ok) out.insert(out.begin(), '_');
    return out;
}

// Tab-separated text is written without quoting, so a tab or line break inside a value would shift
// the cells after it. Each such character becomes one space.
std::string tab_cell(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return out;
}

}  // namespace

std::string quote_csv_cell(std::string_view text) {
    // Only a separator, quote, line break or tab forces quotes; plain text and text with spaces
    // pass unchanged.
    if (text.find_first_of(",\"\r\n\t") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string export_plain_form_data(const cos::Document& document, FormDataFormat format) {
    const std::vector<Entry> entries = field_entries(document);
    std::string out;
    if (format == FormDataFormat::Xml || format == FormDataFormat::Xdp) {
        out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        out += "<fields xmlns:xfdf=\"";
        out += kXfdfTransitionNamespace;
        out += "\">\n";
        for (const Entry& entry : entries) {
            const std::string name = element_name(entry.name);
            out += '<' + name;
            if (name != entry.name) out += " xfdf:original=\"" + escape_xml_text(entry.name) + '"';
            out += '>' + escape_xml_text(entry.value) + "</" + name + ">\n";
        }
        out += "</fields>\n";
        return out;
    }
    const bool csv = format == FormDataFormat::Csv;
    const std::string_view separator = csv ? "," : "\t";
    // Names go on the first line and values on the second. Both line ends are written even without
    // entries, which gives two empty lines.
    for (int line = 0; line < 2; ++line) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (i > 0) out += separator;
            const std::string& text = line == 0 ? entries[i].name : entries[i].value;
            out += csv ? quote_csv_cell(text) : tab_cell(text);
        }
        out += '\n';
    }
    return out;
}

std::string export_form_data_csv(const std::vector<std::vector<ImportedField>>& data_sets) {
    std::vector<std::string> columns;
    std::unordered_map<std::string, std::size_t> column_of;
    for (const auto& set : data_sets) {
        for (const ImportedField& field : set) {
            // The size is read before the column is added, so the stored number is the index the
            // name is about to get. A name seen before fails to insert and adds no column.
            if (column_of.emplace(field.name, columns.size()).second) columns.push_back(field.name);
        }
    }
    std::string out;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) out += ',';
        out += quote_csv_cell(columns[i]);
    }
    out += '\n';
    for (const auto& set : data_sets) {
        std::vector<const ImportedField*> cells(columns.size(), nullptr);
        for (const ImportedField& field : set) {
            const std::size_t column = column_of.at(field.name);
            // The first field of a name wins within a data set; later ones are ignored.
            if (cells[column] == nullptr) cells[column] = &field;
        }
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i > 0) out += ',';
            // A column this set lacks still gets its comma, which keeps the cells under their
            // headings: a set with only B=3 under A,B,C gives ",3,".
            if (cells[i] != nullptr) out += quote_csv_cell(join(cells[i]->values, ", "));
        }
        out += '\n';
    }
    return out;
}

}  // namespace ts::xfdf
