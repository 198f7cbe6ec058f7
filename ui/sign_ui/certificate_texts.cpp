/*
 * Formats certificate data as display text and file names, without keeping any state.
 */
#include "ui/sign_ui/certificate_texts.hpp"

#include <fmt/format.h>

#include <array>
#include <string_view>

#include "sign/certificate_texts.hpp"
#include "ui/files/file_names.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

// The fields are printed as they stand, zero-padded, with no time zone conversion.
std::string certificate_date_text(const sign::UtcDateTime& time) {
    return fmt::format("{:04}.{:02}.{:02} {:02}:{:02}:{:02} UTC", time.year, time.month, time.day,
                       time.hour, time.minute, time.second);
}

std::string key_usage_text(std::uint16_t bits) {
    // The position in the array is the bit number, so the order must not change. Bits 0x0005 give
    // "Digital Signature, Key Encipherment"; bits from 9 up are ignored.
    static constexpr std::array<std::string_view, 9> kUsageNames{
        "Digital Signature", "Non-Repudiation", "Key Encipherment",
        "Data Encipherment", "Key Agreement",   "Certificate Signing",
        "CRL Signing",       "Encipher Only",   "Decipher Only"};
    std::string text;
    for (std::size_t bit = 0; bit < kUsageNames.size(); ++bit) {
        if ((bits & (1u << bit)) == 0) continue;
        if (!text.empty()) text += ", ";
        text += tr(kUsageNames[bit]);
    }
    return text.empty() ? std::string(tr("None")) : text;
}

std::string digest_hex_text(const sign::ByteBuffer& bytes) {
    std::string text;
    for (const std::uint8_t byte : bytes) {
        // The space goes before each pair but the first, so 0A and FF give "0A FF" with none
        // trailing.
        if (!text.empty()) text += ' ';
        text += fmt::format("{:02X}", byte);
    }
    return text;
}

std::string certificate_file_name(const sign::Certificate& certificate) {
    return fmt::format("{}.cer",
                       sanitize_file_name(sign::certificate_common_name(certificate.subject)));
}

}  // namespace ts::ui
