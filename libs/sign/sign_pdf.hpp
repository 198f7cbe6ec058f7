#pragma once
// Signing an open document: one incremental update with the signature
// dictionary, its field and appearance, then the byte range and the CMS
// written into the placeholders of the written file.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "cos/document.hpp"
#include "sign/signature_appearance.hpp"
#include "sign/signing_key.hpp"
#include "sign/timestamp.hpp"

namespace ts::sign {

struct SignOptions {
    // A new field's page rectangle; none is an invisible signature.
    std::optional<std::array<double, 4>> rect;
    std::string date;  // a PDF date: /M and the appearance's date line
    SignatureLabels labels = default_signature_labels();
    std::optional<std::string> field_name;      // an existing field to sign
    std::optional<std::string> new_field_name;  // none: the first free "Signature{}"
    std::optional<std::string> reason;
    std::optional<std::string> location;
    std::optional<std::string> contact_info;
    SignatureGraphic graphic;
    std::size_t page = 0;
    bool certify = false;
    std::uint8_t docmdp_level = 2;
    bool show_name = true;
    bool show_date = true;
    bool show_reason = true;
    bool show_location = true;
    bool show_distinguished_name = false;
    bool show_labels = true;
};

// The whole signed file; the caller's document is never changed.
SignResult<cos::Bytes> sign_pdf(const cos::Document& document, const DigitalId& identity,
                                const SignOptions& options,
                                const TimestampSource* timestamp_source = nullptr);

struct PlaceholderOffsets {
    std::size_t byte_range = 0;      // start of the ByteRange placeholder text
    std::size_t contents_start = 0;  // the "<" of /Contents
    std::size_t contents_end = 0;    // just after its ">"
};
SignResult<PlaceholderOffsets> locate_signature_placeholders(std::span<const std::uint8_t> bytes,
                                                             std::size_t contents_size);

std::string upper_hex(std::span<const std::uint8_t> bytes);

}  // namespace ts::sign
