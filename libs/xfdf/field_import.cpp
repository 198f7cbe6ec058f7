/*
 * Turns XML, tab-separated or comma-separated text into pairs of field name and values, then
 * writes them into the document's form. The entry point strips byte order marks and picks a reader
 * by the first characters and the first line. Each reader ends in apply_imported_fields, which
 * reads the form once, shapes each value for its field's kind, fills them in one batch and records
 * the outcome. The two text formats take names from one line or row and values from a second, and
 * ignore the rest.
 */
#include "xfdf/field_import.hpp"

#include <algorithm>
#include <unordered_map>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "forms/field_tree.hpp"
#include "forms/form_filling.hpp"
#include "xfdf/xml_reader.hpp"

namespace ts::xfdf {
namespace {

constexpr std::uint32_t kMultiSelect = 2'097'152;

// Keeps empty pieces, and an empty text gives one empty piece. The separator must not be empty: it
// would match at the same place each time and the loop would not end.
std::vector<std::string> split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t cut = text.find(separator, start);
        if (cut == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, cut - start));
        start = cut + separator.size();
    }
}

std::vector<std::string> non_empty(std::vector<std::string> values) {
    std::erase_if(values, [](const std::string& v) { return v.empty(); });
    return values;
}

// No result means the field's kind takes no value here, which is not a refusal: the caller passes
// the record over. Only lists and combos use more than the first value.
std::optional<forms::FieldValue> field_value(const forms::FormField& field,
                                             const std::vector<std::string>& values) {
    const std::string first = values.empty() ? std::string() : values.front();
    // The match is exact: "off" in lower case is a value like any other and turns a check box on.
    const bool off = first.empty() || first == "Off";
    switch (field.kind) {
        case forms::FieldKind::Text:
            return forms::FieldValue{forms::FieldValue::Text{first}};
        case forms::FieldKind::CheckBox:
            return forms::FieldValue{forms::FieldValue::Check{!off}};
        case forms::FieldKind::Radio:
            return forms::FieldValue{
                forms::FieldValue::Radio{off ? std::nullopt : std::optional<std::string>(first)}};
        case forms::FieldKind::List:
            // With options a, b, c and "b, c", the input "a, c" is cut into a and c, but "b, c"
            // stays whole because it is itself an export value. Input that arrives as several
            // values is not cut.
            if ((field.flags & kMultiSelect) != 0 && values.size() == 1 &&
                std::ranges::none_of(field.options, [&](const forms::FieldOption& option) {
                    return option.export_value == first;
                })) {
                // The writers join a multiple choice with ", " into one text.
                return forms::FieldValue{forms::FieldValue::Choice{non_empty(split(first, ", "))}};
            }
            [[fallthrough]];
        case forms::FieldKind::Combo:
            return forms::FieldValue{forms::FieldValue::Choice{non_empty(values)}};
        case forms::FieldKind::PushButton:
        case forms::FieldKind::Signature:
            return std::nullopt;
    }
    return std::nullopt;
}

std::string_view without_byte_order_marks(std::string_view text) {
    while (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text;
}

FormDataResult<ImportSummary> applied(cos::Document& document,
                                      const std::vector<ImportedField>& fields) {
    ImportSummary summary;
    apply_imported_fields(document, fields, summary);
    return summary;
}

FormDataResult<ImportSummary> applied(cos::Document& document,
                                      const FormDataResult<std::vector<ImportedField>>& fields) {
    // Tab-separated text is only ever refused for having fewer than two lines.
    if (!fields) return std::unexpected(FormDataError::NotFormData{});
    return applied(document, *fields);
}

FormDataResult<ImportSummary> import_xml_form_data(cos::Document& document, std::string_view text) {
    if (auto nesting = check_xml_nesting(text); !nesting) return std::unexpected(nesting.error());
    const auto xml = read_form_data_xml(text, kFormDataXmlNodeLimit);
    if (!xml) return std::unexpected(xml.error());
    std::vector<ImportedField> fields;
    // Only elements directly under the root become records; a T nested deeper inside another
    // element does not set field T.
    for (const pugi::xml_node& child : (*xml)->document_element().children()) {
        if (child.type() != pugi::node_element) continue;
        std::string name(local_name(child));
        for (const pugi::xml_attribute& attribute : child.attributes()) {
            const std::string_view full = attribute.name();
            const std::size_t colon = full.rfind(':');
            // The attribute counts with any prefix or none, so x:original="T" makes T the name
            // whatever the element is called. This can carry names that XML forbids for elements,
            // such as those with a space.
            if (full.substr(colon == std::string_view::npos ? 0 : colon + 1) == "original") {
                name = attribute.value();
                break;
            }
        }
        fields.push_back({std::move(name), {element_text(child)}});
    }
    return applied(document, fields);
}

// True when a scan from the start meets a tab outside quotes before a line end.
bool is_tab_separated(std::string_view text) {
    bool quoted = false;
    bool cell_start = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"') continue;
            if (i + 1 < text.size() && text[i + 1] == '"') {
                ++i;
            } else {
                quoted = false;
                cell_start = false;
            }
            continue;
        }
        if (c == '\t') return true;
        if (c == '\n' || c == '\r') return false;
        // A quote opens only at the start of the text or just after a comma; elsewhere it is plain
        // text, and a tab after it still counts.
        if (c == '"' && cell_start) {
            quoted = true;
        } else {
            cell_start = c == ',';
        }
    }
    // An unclosed quote hides the tabs behind it from the scan, so the raw first line decides: a
    // lone opening quote followed by a, a tab and b still gives true.
    if (!quoted) return false;
    std::string_view first_line = text.substr(0, text.find('\n'));
    return first_line.find('\t') != std::string_view::npos;
}

struct CsvRow {
    // Starts with one empty cell, so there is a last cell to append to from the first character
    // on.
    std::vector<std::string> cells{std::string()};
    // Tells a row that is just "", an empty value, from a blank line; both have one empty cell.
    bool quoted = false;
};

std::vector<CsvRow> read_csv_rows(std::string_view text) {
    std::vector<CsvRow> rows(1);
    bool in_quotes = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Fetched anew each round, since adding a row can move the others in memory.
        CsvRow& row = rows.back();
        if (in_quotes) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                row.cells.back() += '"';
                ++i;
            } else if (c == '"') {
                in_quotes = false;
            } else {
                row.cells.back() += c;
            }
        } else if (c == '"') {
            in_quotes = true;
            row.quoted = true;
        } else if (c == ',') {
            row.cells.emplace_back();
        } else if (c == '\n') {
            rows.emplace_back();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            rows.emplace_back();
            ++i;
        } else {
            row.cells.back() += c;
        }
    }
    return rows;
}

FormDataResult<ImportSummary> import_comma_separated(cos::Document& document,
                                                     std::string_view text) {
    const std::vector<CsvRow> rows = read_csv_rows(text);
    std::vector<const CsvRow*> filled;
    for (const CsvRow& row : rows) {
        const bool blank = row.cells.size() == 1 && row.cells[0].empty() && !row.quoted;
        if (!blank) filled.push_back(&row);
        // Blank rows don't count towards the two. The pointers stay valid because rows no longer
        // changes.
        if (filled.size() == 2) break;
    }
    if (filled.size() < 2) return std::unexpected(FormDataError::NotFormData{});
    const auto& names = filled[0]->cells;
    const auto& values = filled[1]->cells;
    // For the name T and the value line x,y,"z" the row reader gave three cells and dropped the
    // quotes; the tab reader takes that line as it stands.
    if (names.size() == 1 && values.size() > 1) {
        // One field whose value holds unquoted commas.
        return applied(document, read_tab_separated_form_data(text));
    }
    std::vector<ImportedField> fields;
    for (std::size_t i = 0; i < std::min(names.size(), values.size()); ++i) {
        fields.push_back({names[i], {values[i]}});
    }
    return applied(document, fields);
}

}  // namespace

void apply_imported_fields(cos::Document& document, const std::vector<ImportedField>& fields,
                           ImportSummary& summary) {
    // One reading of the form and one recalculation for the whole file: a
    // fill per value, each reading the form again, grew with the square of
    // the form's size.
    const forms::FormFields form = forms::read_form_fields(document);
    // The keys and pointers refer into form, so it must stay alive and unchanged while they are
    // used. When several fields share a name, try_emplace keeps the first.
    std::unordered_map<std::string_view, const forms::FormField*> first_of_name;
    for (const forms::FormField& field : form.fields) first_of_name.try_emplace(field.name, &field);
    std::vector<forms::NamedFieldValue> values;
    for (const ImportedField& record : fields) {
        const auto found = first_of_name.find(record.name);
        if (found == first_of_name.end()) continue;
        if (auto value = field_value(*found->second, record.values)) {
            values.push_back({record.name, std::move(*value)});
        }
    }
    const forms::BatchFill filled = forms::fill_fields_by_name(
        document, values, forms::pass_through_runner(), forms::ReadOnlyFields::Fill);
    // Entry i answers values[i]. A failed recalculation puts every value among the skipped ones,
    // even those whose own entry succeeded. The outcome is added to what summary already holds.
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (filled.entries[i] && filled.recalculation) {
            ++summary.fields;
        } else {
            summary.skipped_fields.push_back(values[i].name);
        }
    }
}

FormDataResult<std::vector<ImportedField>> read_tab_separated_form_data(std::string_view text) {
    std::vector<std::string> lines = split(text, "\n");
    // A closing line break leaves an empty last piece, which is not a line: "T\n" is one line and
    // is refused, while "T\n\n" has an empty second line and passes.
    if (text.ends_with('\n')) lines.pop_back();
    if (lines.size() < 2) return std::unexpected(FormDataError::NotFormData{});
    for (std::size_t i = 0; i < 2; ++i) {
        if (lines[i].ends_with('\r')) lines[i].pop_back();
    }
    const auto names = split(lines[0], "\t");
    const auto values = split(lines[1], "\t");
    std::vector<ImportedField> fields;
    for (std::size_t i = 0; i < std::min(names.size(), values.size()); ++i) {
        fields.push_back({names[i], {values[i]}});
    }
    return fields;
}

FormDataResult<ImportSummary> import_xml_or_text_form_data(cos::Document& document,
                                                           std::string_view text) {
    const std::string_view working = without_byte_order_marks(text);
    const std::string_view trimmed = base::trim_white_space(working);
    // Only this test uses the trimmed text, because leading white space matters to the tab reader,
    // where a tab in front means an empty first cell. XML goes first since its own indentation may
    // contain tabs.
    if (trimmed.starts_with('<')) return import_xml_form_data(document, working);
    if (is_tab_separated(working)) {
        return applied(document, read_tab_separated_form_data(working));
    }
    return import_comma_separated(document, working);
}

}  // namespace ts::xfdf
