#pragma once
// The error of opening the bytes of a PDF for rendering or inspection.
#include <string>

namespace ts::render {

class PdfOpenError {
  public:
    enum class Kind { NotReadable, PasswordNeeded, WrongPassword, Cancelled, Other };

    static PdfOpenError not_readable(std::string detail) {
        return PdfOpenError(Kind::NotReadable, std::move(detail));
    }
    static PdfOpenError password_needed() { return PdfOpenError(Kind::PasswordNeeded, {}); }
    static PdfOpenError wrong_password() { return PdfOpenError(Kind::WrongPassword, {}); }
    // The one who asked for the open no longer wants it.
    static PdfOpenError cancelled() { return PdfOpenError(Kind::Cancelled, {}); }
    static PdfOpenError other(std::string text) {
        return PdfOpenError(Kind::Other, std::move(text));
    }

    Kind kind() const { return kind_; }
    const std::string& detail() const { return detail_; }
    // e.g. "the file is not a readable PDF: {detail}" or "the password is incorrect".
    std::string message() const;

    friend bool operator==(const PdfOpenError&, const PdfOpenError&) = default;

  private:
    PdfOpenError(Kind kind, std::string detail) : kind_(kind), detail_(std::move(detail)) {}

    Kind kind_;
    std::string detail_;
};

inline std::string pdf_open_error_text(const PdfOpenError& error) { return error.message(); }

}  // namespace ts::render
