#pragma once
// Certificate files: PEM text for export and the settings, DER or PEM files
// read as trusted certificates, and the subject of bytes that do not parse.
#include <optional>
#include <string>
#include <vector>

#include "sign/certificate.hpp"

namespace ts::sign {

// RFC 7468 CERTIFICATE block: Base64 in lines of 64, "\n" line ends.
std::string certificate_pem(const Certificate& certificate);

// A DER certificate (first byte 0x30), or every CERTIFICATE block of PEM
// text in order; text around and between blocks is skipped. A block that
// fails ends the call with its error.
SignResult<std::vector<Certificate>> parse_certificate_file(ByteView bytes);

// The subject Name of certificate bytes, read without the rest of the
// certificate; none on any failure.
std::optional<DistinguishedName> subject_name_of_der(ByteView der);

}  // namespace ts::sign
