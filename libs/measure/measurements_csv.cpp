/*
 * Writes measurements as CSV text for spreadsheets. The row writer builds one line at a time and
 * passes unit, label, author and scale through the field quoter, which asks the formula check
 * whether to add an apostrophe.
 */
#include "measure/measurements_csv.hpp"

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "base/white_space.hpp"

namespace ts::measure {
namespace {

bool looks_like_formula(std::string_view text) {
    // Tab and carriage return are tested on the untrimmed text, since trimming would hide them.
    if (!text.empty() && (text.front() == '\t' || text.front() == '\r')) return true;
    const std::string_view trimmed = base::trim_white_space(text);
    if (trimmed.empty()) return false;
    const char first = trimmed.front();
    return first == '-' || first == '=' || first == '+' || first == '@';
}

}  // namespace

std::string csv_field(std::string_view text) {
    std::string out = "\"";
    if (looks_like_formula(text)) out.push_back('\'');
    for (const char c : text) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

std::string write_measurements_csv(const std::vector<Measurement>& measurements) {
    std::string out = "Page,Index,Type,Value,Unit,Label,Author,Scale\r\n";
    for (const Measurement& m : measurements) {
        // Page and index are zero-based in memory and one-based here; numbers stay unquoted.
        out += fmt::format("{},{},{},{},{},{},{},{}\r\n", m.page + 1, m.index + 1,
                           measure_kind_text(m.result.kind), shortest_decimal(m.result.value),
                           csv_field(m.result.unit), csv_field(m.label), csv_field(m.author),
                           csv_field(m.scale.ratio));
    }
    return out;
}

}  // namespace ts::measure
