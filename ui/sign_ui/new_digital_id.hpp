#pragma once
// New self-signed digital IDs: the form's checks, the key, a certificate
// valid for 5 years and the password-protected PKCS#12 file saved under a
// free name in the profile's "Digital IDs" folder.
#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/io_error.hpp"
#include "ui/sign_ui/sign_state.hpp"
#include "ui/sign_ui/signing_records.hpp"

namespace ts::ui {

struct KeyAlgorithmChoice {
    std::string_view bits;
    std::string_view algorithm;  // the algorithm's name, the same in every language
    std::string_view value;
};
inline constexpr std::array<KeyAlgorithmChoice, 4> key_algorithm_choices{{
    {"2048", "RSA", "rsa2048"},
    {"3072", "RSA", "rsa3072"},
    {"4096", "RSA", "rsa4096"},
    {"256", "ECDSA (P-256)", "p256"},
}};

// "2048-bit RSA" in the interface's language.
std::string key_algorithm_label(const KeyAlgorithmChoice& choice);

inline constexpr std::uint32_t kNewIdYears = 5;
inline constexpr std::string_view kNoFreeIdName = "no free file name for the digital ID";

// The first complaint about the form's name and passwords.
std::optional<std::string> check_new_id_form(const DigitalIdSetupForm& form);

// The whole making of a new ID from a checked form, at `now` (seconds since
// 1970), into `folder` (none: the error line's text); any thread.
AddedIdAnswer make_new_digital_id(const DigitalIdSetupForm& form, std::int64_t now,
                                  const std::optional<std::filesystem::path>& folder);

// Checks the form and starts making the ID on a worker; the error text of
// a form that fails its checks, or of a worker that cannot start.
std::optional<std::string> create_new_digital_id(SignScope& scope, const DigitalIdSetupForm& form);

// "Digital IDs" in the profile folder; none without a profile folder.
std::optional<std::filesystem::path> default_digital_id_folder();

// Letters, digits, spaces and "-" stay; every other character becomes "_".
std::string file_name_safe_text(std::string_view text);

// "{base}.p12", then "{base} 2.p12" ... "{base} 10000.p12": the first free
// name, created new (never over a file) with mode 0600 and flushed.
std::expected<std::filesystem::path, base::IoError> save_new_digital_id_file(
    const std::filesystem::path& folder, std::string_view base_name,
    std::span<const std::uint8_t> bytes);

}  // namespace ts::ui
