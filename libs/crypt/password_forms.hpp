#pragma once
// The byte forms a password text (UTF-8) takes in the key derivations.
#include <string>
#include <string_view>

#include "crypt/encrypt_params.hpp"

namespace ts::crypt {

// The 32-byte padding string of the standard handler (28 BF 4E 5E ...).
extern const std::string_view kPasswordPadding;

// The first 32 bytes of `bytes`, filled up from the padding string.
std::string pad_password(std::string_view bytes);

struct PdfDocForm {
    std::string bytes;        // at most 32 bytes
    bool all_encoded = true;  // false when some character had no code and was dropped
};

// Revisions 2-4: each character mapped to its PDFDocEncoding byte; characters
// without a code (and invalid UTF-8) are dropped.
PdfDocForm pdfdoc_password(std::string_view text);

// Revisions 2-4, second try: the first 32 bytes of the UTF-8 text, even when
// that cuts a character.
std::string utf8_password(std::string_view text);

// Revisions 5-6: SASLprep (RFC 4013) of the text, or the text unchanged when
// SASLprep refuses it; at most 127 bytes either way.
std::string saslprep_password(std::string_view text);

// The bytes a password counts as at `level`: the SASLprep form for Aes256,
// otherwise the padded PDFDocEncoding form. Equal results mean the passwords
// are interchangeable (e.g. a new password that prepares like the empty one).
std::string prepare_password(ProtectionLevel level, std::string_view text);

}  // namespace ts::crypt
