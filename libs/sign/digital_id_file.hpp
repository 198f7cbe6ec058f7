#pragma once
// Reading password-protected PKCS#12 digital-ID files (binary DER, bare
// Base64 or Base64 between marker lines).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sign/signing_key.hpp"

namespace ts::sign {

struct SafeBagEntry {
    enum class Kind { PrivateKey, Certificate };
    Kind kind;
    // The PrivateKeyInfo (decrypted for a shrouded bag), or the certificate's DER.
    SecretBytes encoding;
    std::optional<ByteBuffer> local_key_id;
    std::optional<std::string> friendly_name;
};

// A certificate parsed from a bag, with the bag it came from.
struct ItemCertificate {
    Certificate certificate;
    const SafeBagEntry* entry;
};

// The certificate entries that parse, in entry order; the others are skipped.
std::vector<ItemCertificate> certificates_of_items(const std::vector<SafeBagEntry>& items);

// The MAC is checked before any bag is read; all derivations of one file
// share a budget of derivation rounds.
SignResult<DigitalId> read_digital_id_file(ByteView file, std::string_view password);

// Appends the kept bags of one SafeContents to `entries`.
SignResult<void> read_safe_contents(ByteView bytes, std::string_view password,
                                    std::vector<SafeBagEntry>& entries, std::uint64_t& kdf_budget);

// Standard Base64 with canonical padding, ASCII whitespace removed first.
SignResult<ByteBuffer> decode_digital_id_text(ByteView text);

}  // namespace ts::sign
