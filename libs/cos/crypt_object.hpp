#pragma once
// Decrypting an object right after it is read from the file, and encrypting
// it right before it is written: every string and stream body inside it,
// under the key of the object's number and generation.
#include <cstdint>

#include "cos/object.hpp"
#include "crypt/security_handler.hpp"

namespace ts::cos {

// A new object; the input is left as it is. Signature /Contents strings,
// cross-reference streams and (unless /EncryptMetadata is true) metadata
// streams are passed through unchanged.
Object crypt_object(const Object& object, const crypt::SecurityHandler& handler,
                    std::uint32_t number, std::uint16_t generation, bool decrypt);

}  // namespace ts::cos
