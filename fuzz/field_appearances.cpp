// Field appearances over outside bytes. Input starting with "%PDF" is opened
// as a document and the appearances of its first fields regenerated;
// anything else is one byte choosing a display format, a format text up to
// the first line feed and a value, run through the format and date readers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cos/open.hpp"
#include "forms/af_date.hpp"
#include "forms/af_number.hpp"
#include "forms/field_regeneration.hpp"
#include "forms/field_tree.hpp"
#include "forms/format_checks.hpp"

namespace {

using namespace ts;

forms::FieldFormat format_of(std::uint8_t selector, std::string_view text) {
    const std::uint8_t small = selector >> 3;
    switch (selector % 7) {
        case 0:
            return {};
        case 1:
            return {forms::FieldFormat::Number{static_cast<std::uint8_t>(selector), small,
                                               static_cast<std::uint8_t>(small % 4),
                                               std::string(text), (selector & 1) != 0}};
        case 2:
            return {forms::FieldFormat::Percent{static_cast<std::uint8_t>(selector), small}};
        case 3:
            return {forms::FieldFormat::Date{std::string(text)}};
        case 4:
            return {forms::FieldFormat::Time{std::string(text)}};
        case 5:
            return {forms::FieldFormat::Special{small}};
        default:
            return {forms::FieldFormat::Mask{std::string(text)}};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (text.starts_with("%PDF")) {
        cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(data, data + size));
        // A small decode limit keeps decompression bombs within the fuzzer's memory.
        auto document = cos::load_document(bytes, cos::OpenCredentials::password(), 16 << 20);
        if (!document) return 0;
        const forms::FormFields form = forms::read_form_fields(*document);
        const std::span<const forms::FormField> fields(form.fields);
        (void)forms::regenerate_field_appearances(
            *document, fields.first(std::min<std::size_t>(fields.size(), 32)));
        if (!form.fields.empty()) {
            (void)forms::regenerate_field_appearance(*document, form.fields.front().name, 0);
        }
        return 0;
    }
    if (text.empty()) return 0;
    const std::uint8_t selector = static_cast<std::uint8_t>(text[0]);
    const std::string_view rest = text.substr(1);
    const std::size_t line_end = rest.find('\n');
    const std::string_view format_text = rest.substr(0, line_end);
    const std::string_view value =
        line_end == std::string_view::npos ? std::string_view() : rest.substr(line_end + 1);
    const forms::FieldFormat format = format_of(selector, format_text);
    (void)forms::apply_field_format(format, value);
    if (auto stored = forms::check_field_format(format, "field", value)) {
        (void)forms::check_range(forms::RangeValidation{-1e9, 1e9}, *stored);
    }
    if (auto date = forms::parse_af_date(value, format_text)) {
        (void)forms::format_af_date(*date, format_text);
    }
    (void)forms::apply_format_mask(format_text, value);
    return 0;
}
