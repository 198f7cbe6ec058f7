/*
 * Plain data without methods, whose defaults describe an unsigned, invisible field of unknown
 * status; an optional member stays empty until a value is set.
 */
#pragma once
// The validation record of one signature field or document timestamp.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sign/certificate.hpp"
#include "sign/change_verdict.hpp"
#include "sign/digest.hpp"
#include "sign/validation_message.hpp"

namespace ts::sign {

// The numbers are written out, so reordering the names leaves the values alone. Zero is Valid: a
// zero-initialized status would read as Valid, which is why SignatureInfo names Unknown as its
// default.
enum class SignatureStatus : std::uint8_t { Valid = 0, Unknown = 1, Invalid = 2 };

struct SignatureInfo {
    std::string field_name;  // "DocumentTimestamp" for a timestamp no field refers to
    // Empty means no page is known; 0 cannot say that, being an index itself.
    std::optional<std::uint32_t> page_index;
    std::optional<std::array<double, 4>> rect;  // left, bottom, right, top
    bool visible = false;
    bool is_signed = false;
    bool is_document_timestamp = false;
    bool has_timestamp_token = false;
    bool certification = false;
    // 2 is also the default of /P in the PDF DocMDP transform parameters.
    std::uint8_t mdp_permission = 2;
    SignatureStatus status = SignatureStatus::Unknown;
    DigestAlgorithm digest = DigestAlgorithm::None;
    std::optional<std::string> signed_by;
    std::optional<std::string> signing_time_text;
    std::optional<std::string> reason;
    std::optional<std::string> location;
    std::optional<std::string> contact_info;
    std::optional<std::string> subfilter;
    std::optional<std::string> algorithm;
    std::uint64_t revision = 0;
    std::uint64_t signed_length = 0;
    std::optional<UtcDateTime> signing_time;
    std::optional<UtcDateTime> trusted_time;
    std::optional<Certificate> signer_cert;
    std::vector<Certificate> chain;
    ChangeVerdict changes;
    std::vector<ValidationMessage> messages;
};

}  // namespace ts::sign
