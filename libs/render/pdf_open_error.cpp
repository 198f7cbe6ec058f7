/*
 * Words an open failure by its kind; only the not-readable and other kinds use the detail text.
 */
#include "render/pdf_open_error.hpp"

namespace ts::render {

std::string PdfOpenError::message() const {
    switch (kind_) {
        case Kind::NotReadable:
            return "the file is not a readable PDF: " + detail_;
        case Kind::PasswordNeeded:
            return "the document is protected by a password";
        case Kind::WrongPassword:
            return "the password is incorrect";
        case Kind::Cancelled:
            return "opening was cancelled";
        case Kind::Other:
            // Leaves the detail as the whole message, through the return below.
            break;
    }
    return detail_;
}

}  // namespace ts::render
