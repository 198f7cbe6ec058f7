#pragma once
// What every form and comment data reader and writer shares: the kind of a
// data file, the one error type of this library, and XML text escaping.
#include <expected>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "cos/object.hpp"

namespace ts::xfdf {

// The order is fixed: other code refers to a format by its index.
enum class FormDataFormat { Xfdf, Fdf, Xml, Csv, Text, Xdp, Unknown };

class FormDataError {
  public:
    struct NotFormData {
        friend bool operator==(const NotFormData&, const NotFormData&) = default;
    };
    struct Unreadable {
        std::string detail;
        friend bool operator==(const Unreadable&, const Unreadable&) = default;
    };
    struct NothingMatches {
        friend bool operator==(const NothingMatches&, const NothingMatches&) = default;
    };
    struct ExportLimit {
        std::string limit;  // a fixed limit name, e.g. "64 MiB data"
        friend bool operator==(const ExportLimit&, const ExportLimit&) = default;
    };
    using Variant =
        std::variant<NotFormData, Unreadable, NothingMatches, ExportLimit, cos::PdfError>;

    template <class T>
    requires std::is_constructible_v<Variant, T&&> FormDataError(T&& value)
        : value_(std::forward<T>(value)) {}

    const Variant& value() const { return value_; }
    std::size_t index() const { return value_.index(); }

    friend bool operator==(const FormDataError&, const FormDataError&) = default;

  private:
    Variant value_;
};

template <class T>
using FormDataResult = std::expected<T, FormDataError>;

// `extension` is the text after the last "." of a file name, without the point.
FormDataFormat form_data_format_from_extension(std::string_view extension);

// The text the user sees for the error.
std::string display_form_data_error(const FormDataError& error);

// UTF-8 text made safe for an XML attribute value or element content: line
// breaks and tabs become character references so that no raw one survives.
std::string escape_xml_text(std::string_view text);

}  // namespace ts::xfdf
