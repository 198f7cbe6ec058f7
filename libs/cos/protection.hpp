#pragma once
// Giving a document new password protection, or taking its protection away,
// in memory. The change reaches the file at the next save, which is then a
// full save that encrypts every object with the new handler right before it
// is written. Objects still read from the file keep being decrypted with the
// handler read at load.
#include "cos/document.hpp"
#include "crypt/protection.hpp"

namespace ts::cos {

// Builds the new handler and encryption dictionary (a new object), keeps a
// two-element /ID or makes a new one from the seed, and deletes the /Encrypt
// object the trailer named before. Nothing fails: every value is derived.
PdfResult<void> set_password_protection(Document& document,
                                        const crypt::ProtectionSettings& settings);

// Deletes the /Encrypt object the trailer names and drops /Encrypt; the next
// save writes every object unencrypted.
void remove_encryption(Document& document);

}  // namespace ts::cos
