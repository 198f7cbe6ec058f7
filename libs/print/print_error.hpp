#pragma once
// The print-ready layer's one error type, also used wherever the user names
// pages as text, so a wrong page list reads the same everywhere.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "cos/object.hpp"

namespace ts::print {

struct NoPages {
    friend bool operator==(const NoPages&, const NoPages&) = default;
};
struct PageOutOfRange {
    std::uint64_t n = 0;      // the 1-based number as the user gave it
    std::uint64_t count = 0;  // the document's page count
    friend bool operator==(const PageOutOfRange&, const PageOutOfRange&) = default;
};
struct NotAPage {
    std::string page;  // the offending text, trimmed
    friend bool operator==(const NotAPage&, const NotAPage&) = default;
};
struct InvalidLayout {
    std::string message;
    friend bool operator==(const InvalidLayout&, const InvalidLayout&) = default;
};
struct Printer {
    std::string message;
    friend bool operator==(const Printer&, const Printer&) = default;
};

struct Pdf {
    cos::PdfError error;
    friend bool operator==(const Pdf&, const Pdf&) = default;
};

struct PrintError {
    std::variant<NoPages, PageOutOfRange, NotAPage, InvalidLayout, Printer, Pdf> value;

    std::string message() const;
    friend bool operator==(const PrintError&, const PrintError&) = default;
};

// The fixed English text of an error.
std::string print_error_text(const PrintError& error);

// Maps an English source text to its translation (the English text back when
// there is none).
using Translate = std::function<std::string(std::string_view english)>;

// The text shown to the user: the three page-list errors are translated and
// their placeholders filled; every other error keeps its own text.
std::string print_error_message(const PrintError& error, const Translate& translate);

}  // namespace ts::print
