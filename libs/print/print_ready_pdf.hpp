#pragma once
// The print-ready PDF: one page per laid-out sheet, each source page drawn
// from one Flate-compressed form that every placement of it shares, with the
// annotations "Comments & Forms" asks for. Unencrypted, without /Info, saved
// with object streams. Everything after it (Save as PDF, the print library)
// works on these bytes.
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "print/print_error.hpp"
#include "print/sheet_layout.hpp"

namespace ts::print {

// Works on a copy of the document handle; the caller's document is not
// changed. NoPages or InvalidLayout from the layout, Pdf when saving fails;
// malformed page data never fails the build.
std::expected<cos::Bytes, PrintError> build_print_ready_pdf(const cos::Document& document,
                                                            const PrintJobSettings& settings);

// The decoded /Contents of a page, each stream followed by a line feed;
// streams that are missing or do not decode are left out, and so are those
// that would take the whole past 1 GiB.
cos::Bytes page_content_bytes(const cos::Document& document, const cos::Dictionary& page);

// The integers and reals of the array under `key`, in order; none when the
// value is not an array.
std::optional<std::vector<double>> number_array(const cos::Document& document,
                                                const cos::Dictionary& dict, std::string_view key);

// Four decimals at most, trailing zeros and point dropped, "-0" as "0".
std::string short_number_text(double value);
// As the object layer writes a real.
std::string pdf_number_text(double value);

}  // namespace ts::print
