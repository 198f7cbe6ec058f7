#pragma once
// Texts of the certificate viewer and the signature rows that the signing
// library does not make: validity dates, key usage, digests.
#include <cstdint>
#include <optional>
#include <string>

#include "sign/certificate.hpp"

namespace ts::ui {

// "2025.03.07 14:05:09 UTC".
std::string certificate_date_text(const sign::UtcDateTime& time);
// The translated names of the set key-usage bits, in bit order, joined
// with ", "; "None" when none of the nine is set.
std::string key_usage_text(std::uint16_t bits);
// Each byte as two uppercase hexadecimal digits, pairs separated by spaces.
std::string digest_hex_text(const sign::ByteBuffer& bytes);
// The subject's common name made safe as a file name, with ".cer".
std::string certificate_file_name(const sign::Certificate& certificate);

}  // namespace ts::ui
