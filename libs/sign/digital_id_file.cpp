/*
 * Opens a PKCS #12 file with a password and returns its private key, the matching certificate and
 * the other certificates. read_digital_id_file turns the file into DER, unwraps the outer layers,
 * checks the MAC if there is one and passes the content to identity_of_auth_safe. That collects
 * the bags of plain and encrypted parts in one list, from which choose_identity builds the result.
 * One kdf_budget is passed by reference to the steps that derive keys, so they draw on a common
 * limit, and at the end it also shows whether the password was used.
 */
#include "sign/digital_id_file.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "base/utf8.hpp"
#include "sign/certificate.hpp"
#include "sign/cms_oids.hpp"
#include "sign/pkcs12_crypto.hpp"
#include "sign/private_key.hpp"

namespace ts::sign {

namespace {

// These are compared as text with what read_oid returns, so they must be in exact dotted form. Bag
// and content types that match none of the known ones are passed over, not refused.
constexpr std::string_view kEncryptedDataOid = "1.2.840.113549.1.7.6";
constexpr std::string_view kKeyBagOid = "1.2.840.113549.1.12.10.1.1";
constexpr std::string_view kShroudedKeyBagOid = "1.2.840.113549.1.12.10.1.2";
constexpr std::string_view kCertBagOid = "1.2.840.113549.1.12.10.1.3";
constexpr std::string_view kX509CertificateOid = "1.2.840.113549.1.9.22.1";
constexpr std::string_view kLocalKeyIdOid = "1.2.840.113549.1.9.21";
constexpr std::string_view kFriendlyNameOid = "1.2.840.113549.1.9.20";

// Takes raw bytes and ignores the locale, unlike std::isspace. Vertical tab does not count.
bool ascii_space(std::uint8_t c) {
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

// Tests the alphabet only, not where '=' stands or whether the length fits.
bool base64_or_space(std::uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/' || c == '=' || ascii_space(c);
}

// Extracts and decodes the body of the first PEM block. The label after BEGIN is not looked at,
// and later blocks are ignored.
SignResult<ByteBuffer> pem_body(std::string_view text) {
    if (!base::is_valid_utf8(text))
        return std::unexpected(pkcs12_error("PEM file is not valid text"));
    const std::size_t begin = text.find("-----BEGIN ");
    if (begin == std::string_view::npos) {
        return std::unexpected(pkcs12_error("PEM file has no BEGIN marker"));
    }
    const std::size_t line_end = text.find('\n', begin);
    // Without a line break after BEGIN the body starts at the end of the text, so any END marker
    // lies before it and the check below refuses the file.
    const std::size_t body_start = line_end == std::string_view::npos ? text.size() : line_end + 1;
    // The search runs from the start of the text, so an END marker ahead of the body, even on the
    // BEGIN line, counts as none.
    const std::size_t end = text.find("-----END ");
    if (end == std::string_view::npos || end < body_start) {
        return std::unexpected(pkcs12_error("PEM file has no END marker"));
    }
    const std::string_view body = text.substr(body_start, end - body_start);
    // all_of is also true for an empty range, so this covers a body with no characters at all.
    if (std::ranges::all_of(body,
                            [](char c) { return ascii_space(static_cast<std::uint8_t>(c)); })) {
        return std::unexpected(pkcs12_error("PEM file has an empty body"));
    }
    return decode_digital_id_text(byte_view(body));
}

// The DER bytes of the file, decoded from its text form when it has one.
SignResult<ByteBuffer> file_der(ByteView file) {
    std::size_t first = 0;
    std::size_t last = file.size();
    while (first < last && ascii_space(file[first])) ++first;
    while (last > first && ascii_space(file[last - 1])) --last;
    const ByteView trimmed = file.subspan(first, last - first);
    // An empty file takes the text path too, so the decoder determines the outcome.
    if (trimmed.empty()) return decode_digital_id_text(trimmed);
    // DER is binary: it may end in bytes with the values of white space (a
    // file without a MAC ends in its key's identifier, a hash).
    if (trimmed[0] == 0x30) return ByteBuffer(trimmed.begin(), file.end());
    // The byte 0x30 tested above is also the base64 digit '0', yet the two do not clash: base64 of
    // data that starts with 0x30 begins with 'M', because the top six bits of that byte are 12.
    const std::string_view text(reinterpret_cast<const char*>(trimmed.data()), trimmed.size());
    if (trimmed.size() >= 10 && text.starts_with("-----BEGIN")) return pem_body(text);
    if (std::ranges::all_of(trimmed, base64_or_space)) return decode_digital_id_text(trimmed);
    // Neither known text nor an outer SEQUENCE: the bytes go on unchanged, and read_der in the
    // caller rules on them.
    return ByteBuffer(trimmed.begin(), trimmed.end());
}

// The [0] element's content as exactly one element.
SignResult<DerElement> explicit_content(const DerElement& wrapper) {
    // The wrapper's lenient flag is handed on, so nested elements are read by the same rules as
    // the outer ones.
    return read_der(wrapper.content, wrapper.lenient);
}

// Derives a key from the password and the stored salt, computes the HMAC of auth_safe and compares
// it with the stored one. The fields are read in order: the DigestInfo with algorithm and MAC
// value, the salt, then an optional iteration count. A mismatch is reported as a wrong password,
// although altered content would look the same from here.
SignResult<void> check_mac(const DerElement& mac_data, ByteView auth_safe,
                           std::string_view password, std::uint64_t& kdf_budget) {
    auto parts = der_children(mac_data);
    if (!parts) return std::unexpected(parts.error());
    if (parts->empty()) return std::unexpected(pkcs12_error("MacData"));
    auto digest_info = der_children((*parts)[0]);
    if (!digest_info) return std::unexpected(digest_info.error());
    if (digest_info->empty()) return std::unexpected(pkcs12_error("MAC algorithm"));
    auto algorithm = der_children((*digest_info)[0]);
    if (!algorithm) return std::unexpected(algorithm.error());
    if (algorithm->empty()) return std::unexpected(pkcs12_error("MAC algorithm"));
    auto oid = read_oid((*algorithm)[0]);
    if (!oid) return std::unexpected(oid.error());
    const DigestAlgorithm digest = digest_algorithm_from_oid(*oid);
    // Recognised digests outside this list, such as SHA3-256, and unknown OIDs (None) both end as
    // unsupported, with the OID in the message, rather than as malformed.
    if (digest != DigestAlgorithm::Sha1 && digest != DigestAlgorithm::Sha224 &&
        digest != DigestAlgorithm::Sha256 && digest != DigestAlgorithm::Sha384 &&
        digest != DigestAlgorithm::Sha512) {
        return std::unexpected(SignError::unsupported(fmt::format("MAC digest {}", *oid)));
    }
    if (digest_info->size() < 2) return std::unexpected(pkcs12_error("MAC"));
    auto stored = read_octet_string((*digest_info)[1], "MAC");
    if (!stored) return std::unexpected(stored.error());
    if (parts->size() < 2) return std::unexpected(pkcs12_error("MAC salt"));
    auto salt = read_octet_string((*parts)[1], "MAC salt");
    if (!salt) return std::unexpected(salt.error());
    // The count may be left out of the file, and its default is 1.
    std::uint64_t iterations = 1;
    if (parts->size() >= 3) {
        auto read = read_small_integer((*parts)[2]);
        if (!read) return std::unexpected(read.error());
        iterations = *read;
    }
    // The MAC key is as long as the digest, for example 32 bytes for SHA-256. Hashing nothing is a
    // simple way to get that size.
    const std::size_t length = compute_digest(digest, {}).size();
    // The count comes from the file, so it is charged before the derivation starts, and a refusal
    // costs no hashing. The derivation then uses the value the charge returned.
    auto charged = charge_kdf_budget(kdf_budget, digest, iterations, length);
    if (!charged) return std::unexpected(charged.error());
    ByteBuffer bmp = bmp_password(password);
    ByteBuffer key = pkcs12_kdf(digest, bmp, salt->bytes(), 3, *charged, length);
    OPENSSL_cleanse(bmp.data(), bmp.size());
    const ByteBuffer mac = compute_hmac(digest, key, auth_safe);
    // The password and key buffers are both wiped before the comparison, so the mismatch return
    // leaves neither behind.
    OPENSSL_cleanse(key.data(), key.size());
    // The lengths are compared as well, so a shortened stored MAC does not match on its first
    // bytes.
    if (!std::ranges::equal(mac, stored->bytes())) {
        return std::unexpected(SignError::wrong_password());
    }
    return {};
}

// Finds the algorithm and the ciphertext inside an EncryptedData element and returns the decrypted
// bytes, which are a SafeContents encoding for read_safe_contents. The first child of each level
// is stepped over, and the fields are taken by position.
SignResult<ByteBuffer> encrypted_content(const DerElement& content, std::string_view password,
                                         std::uint64_t& kdf_budget) {
    auto encrypted_data = der_children(content);
    if (!encrypted_data) return std::unexpected(encrypted_data.error());
    if (encrypted_data->size() < 2) return std::unexpected(pkcs12_error("EncryptedContentInfo"));
    auto info = der_children((*encrypted_data)[1]);
    if (!info) return std::unexpected(info.error());
    if (info->size() < 2) return std::unexpected(pkcs12_error("content encryption algorithm"));
    // The encrypted content is an optional field in the format, but without it there is nothing to
    // decrypt, so it is required here. It is an implicit [0]: tag 0x80 holds the bytes directly,
    // while 0xA0 holds a series of OCTET STRINGs.
    if (info->size() == 2 || ((*info)[2].tag != 0x80 && (*info)[2].tag != 0xA0)) {
        return std::unexpected(pkcs12_error("encryptedContent"));
    }
    const DerElement& encrypted = (*info)[2];
    ByteBuffer ciphertext;
    if (encrypted.tag == 0x80) {
        ciphertext.assign(encrypted.content.begin(), encrypted.content.end());
    } else {
        auto segments = der_children(encrypted);
        if (!segments) return std::unexpected(segments.error());
        // The segments are joined in order before decrypting, because they are pieces of one
        // ciphertext: segments of 1000 and 24 bytes make a single run of 1024. Decrypting them one
        // by one would break the padding and any chaining across their borders.
        for (const DerElement& segment : *segments) {
            auto bytes = read_octet_string(segment, "encryptedContent");
            if (!bytes) return std::unexpected(bytes.error());
            ciphertext.insert(ciphertext.end(), bytes->bytes().begin(), bytes->bytes().end());
        }
    }
    return decrypt_pkcs12_content((*info)[1], password, ciphertext, kdf_budget);
}

// The local key id ties a key to its certificate, and the friendly name may become the name of the
// identity. Either can be absent.
struct BagAttributes {
    std::optional<ByteBuffer> local_key_id;
    std::optional<std::string> friendly_name;
};

// Reads the two attributes of interest from a bag. A set or an attribute that cannot be split into
// children is an error, while one with too few parts, an unreadable OID or no value is skipped. If
// an attribute occurs twice, the later one replaces the earlier.
SignResult<BagAttributes> bag_attributes(const DerElement& set) {
    BagAttributes found;
    auto attributes = der_children(set);
    if (!attributes) return std::unexpected(attributes.error());
    for (const DerElement& attribute : *attributes) {
        auto parts = der_children(attribute);
        if (!parts) return std::unexpected(parts.error());
        if (parts->size() < 2) continue;
        auto oid = read_oid((*parts)[0]);
        if (!oid) continue;
        auto values = der_children((*parts)[1]);
        if (!values || values->empty()) continue;
        const DerElement& value = (*values)[0];
        if (*oid == kLocalKeyIdOid) {
            auto id = read_octet_string(value, "local key id");
            // An id that is not an octet string counts as absent and does not fail the file. The
            // certificate can still be found by its public key.
            found.local_key_id =
                id ? std::optional<ByteBuffer>(ByteBuffer(id->bytes().begin(), id->bytes().end()))
                   : std::nullopt;
        } else if (*oid == kFriendlyNameOid) {
            found.friendly_name = read_directory_string(value);
        }
    }
    return found;
}

// The certificate's DER of a certBag, or nothing when the bag is skipped.
SignResult<std::optional<ByteBuffer>> cert_bag_value(const DerElement& content) {
    auto parts = der_children(content);
    if (!parts) return std::unexpected(parts.error());
    // From here on a bag that does not fit is skipped with an empty optional instead of an error,
    // so one odd certificate does not make the whole file unusable.
    if (parts->size() < 2) return std::optional<ByteBuffer>();
    auto cert_id = read_oid((*parts)[0]);
    if (!cert_id || *cert_id != kX509CertificateOid) return std::optional<ByteBuffer>();
    auto inner = explicit_content((*parts)[1]);
    if (!inner) return std::optional<ByteBuffer>();
    auto bytes = read_octet_string(*inner, "certificate");
    if (!bytes) return std::optional<ByteBuffer>();
    return std::optional<ByteBuffer>(ByteBuffer(bytes->bytes().begin(), bytes->bytes().end()));
}

// Builds the identity around the first private key in the list; further keys are ignored. The
// certificate is looked up by local key id first and by public key second.
SignResult<DigitalId> choose_identity(const std::vector<SafeBagEntry>& entries) {
    const auto key_entry =
        std::ranges::find(entries, SafeBagEntry::Kind::PrivateKey, &SafeBagEntry::kind);
    if (key_entry == entries.end()) return std::unexpected(pkcs12_error("no private key"));
    auto key = parse_private_key(key_entry->encoding.view());
    if (!key) return std::unexpected(key.error());

    // These items point back into entries, which therefore has to stay unchanged until the
    // function returns.
    std::vector<ItemCertificate> certificates = certificates_of_items(entries);
    auto chosen = certificates.end();
    // Without this test a key that has no id would match the first certificate that has none
    // either, since two empty optionals compare equal.
    if (key_entry->local_key_id) {
        chosen = std::ranges::find_if(certificates, [&](const auto& item) {
            return item.entry->local_key_id == key_entry->local_key_id;
        });
    }
    // Reached when the key has no id and also when its id matches no certificate.
    if (chosen == certificates.end()) {
        chosen = std::ranges::find_if(certificates, [&](const auto& item) {
            return item.certificate.public_key == key->public_key;
        });
    }
    if (chosen == certificates.end()) {
        return std::unexpected(pkcs12_error("no certificate for the private key"));
    }
    // Matters for a match by id, which is only a label written in the file. A certificate found by
    // its public key passes by construction.
    if (chosen->certificate.public_key != key->public_key) {
        return std::unexpected(pkcs12_error("the certificate does not match the private key"));
    }
    // The key is moved only now, after the last use of key->public_key. The certificate is copied,
    // as chosen is still needed below.
    DigitalId id{std::move(*key), chosen->certificate, {}, key_entry->friendly_name};
    // The key bag's name comes first, and the certificate bag's name fills in when there is none.
    if (!id.name) id.name = chosen->entry->friendly_name;
    // Every other certificate that parsed goes into the chain in file order, whether or not it
    // issued the chosen one.
    for (auto it = certificates.begin(); it != certificates.end(); ++it) {
        if (it != chosen) id.chain.push_back(std::move(it->certificate));
    }
    return id;
}

}  // namespace

// Certificates that do not parse are left out without an error. Each result holds a pointer to its
// entry in items, so that vector must outlive the result and must not be resized meanwhile.
std::vector<ItemCertificate> certificates_of_items(const std::vector<SafeBagEntry>& items) {
    std::vector<ItemCertificate> certificates;
    for (const SafeBagEntry& entry : items) {
        if (entry.kind != SafeBagEntry::Kind::Certificate) continue;
        if (auto parsed = parse_certificate(entry.encoding.view())) {
            certificates.push_back({std::move(*parsed), &entry});
        }
    }
    return certificates;
}

// Appends the keys and certificates of one SafeContents to entries, decrypting shrouded keys on
// the way. It runs once per content part and adds to what earlier parts left. On an error, entries
// stored before it stay in the list.
SignResult<void> read_safe_contents(ByteView bytes, std::string_view password,
                                    std::vector<SafeBagEntry>& entries, std::uint64_t& kdf_budget) {
    auto contents = read_der(bytes, true);
    if (!contents) return std::unexpected(contents.error());
    auto bags = der_children(*contents);
    if (!bags) return std::unexpected(bags.error());
    for (const DerElement& bag : *bags) {
        auto parts = der_children(bag);
        if (!parts) return std::unexpected(parts.error());
        if (parts->empty()) continue;
        auto bag_id = read_oid((*parts)[0]);
        // A bag without a readable type or a [0] content is passed over, whereas one that cannot
        // be split into children at all fails the file.
        if (!bag_id || parts->size() < 2 || (*parts)[1].tag != 0xA0) continue;
        auto content = explicit_content((*parts)[1]);
        if (!content) continue;
        BagAttributes attributes;
        // The attributes are the optional third child. They are read before the bag's type is
        // examined, so a broken set fails the file even for a bag that would be skipped.
        if (parts->size() >= 3) {
            auto read = bag_attributes((*parts)[2]);
            if (!read) return std::unexpected(read.error());
            attributes = std::move(*read);
        }
        // Stores an element together with the current bag's attributes, so that choose_identity
        // can later match keys and certificates from different parts.
        auto keep = [&](SafeBagEntry::Kind kind, ByteView encoding) {
            entries.push_back(SafeBagEntry{kind, SecretBytes(encoding), attributes.local_key_id,
                                           attributes.friendly_name});
        };
        if (*bag_id == kKeyBagOid) {
            // The encoding with its header is kept, not just the content, because
            // parse_private_key is given a complete element.
            keep(SafeBagEntry::Kind::PrivateKey, content->encoded);
        } else if (*bag_id == kShroudedKeyBagOid) {
            auto info = der_children(*content);
            if (!info) return std::unexpected(info.error());
            // Exactly two fields are expected, the encryption algorithm and the encrypted key.
            if (info->size() != 2) return std::unexpected(pkcs12_error("EncryptedPrivateKeyInfo"));
            auto encrypted = read_octet_string((*info)[1], "encrypted private key");
            if (!encrypted) return std::unexpected(encrypted.error());
            auto plain =
                decrypt_pkcs12_content((*info)[0], password, encrypted->bytes(), kdf_budget);
            if (!plain) return std::unexpected(plain.error());
            // The entry has to be stored before the next line wipes the decrypted key.
            keep(SafeBagEntry::Kind::PrivateKey, *plain);
            OPENSSL_cleanse(plain->data(), plain->size());
        } else if (*bag_id == kCertBagOid) {
            auto certificate = cert_bag_value(*content);
            if (!certificate) return std::unexpected(certificate.error());
            // The outer result has been checked, and the inner optional is empty for a skipped
            // bag, which adds nothing.
            if (*certificate) keep(SafeBagEntry::Kind::Certificate, **certificate);
        }
    }
    return {};
}

namespace {

// The identity held in the authenticated safe's content infos.
SignResult<DigitalId> identity_of_auth_safe(ByteView auth_safe_content, std::string_view password,
                                            std::uint64_t& kdf_budget) {
    auto authenticated_safe = read_der(auth_safe_content, true);
    if (!authenticated_safe) return std::unexpected(authenticated_safe.error());
    auto infos = der_children(*authenticated_safe);
    if (!infos) return std::unexpected(infos.error());
    // One list for all parts, since the key and its certificate usually sit in different ones. The
    // choice has to wait until the last part is read.
    std::vector<SafeBagEntry> entries;
    for (const DerElement& info : *infos) {
        auto parts = der_children(info);
        if (!parts) return std::unexpected(parts.error());
        // Unlike bags, a content part with missing fields is an error.
        if (parts->empty()) return std::unexpected(pkcs12_error("ContentInfo"));
        auto content_type = read_oid((*parts)[0]);
        if (!content_type) return std::unexpected(content_type.error());
        if (parts->size() < 2) return std::unexpected(pkcs12_error("ContentInfo content"));
        auto content = explicit_content((*parts)[1]);
        if (!content) return std::unexpected(content.error());
        // Plain data wraps its SafeContents in an OCTET STRING, while decryption yields the
        // SafeContents directly. A part of another type is passed over, so if the only key was in
        // it, the result is "no private key".
        if (*content_type == kDataOid) {
            auto octets = read_octet_string(*content, "SafeContents");
            if (!octets) return std::unexpected(octets.error());
            auto read = read_safe_contents(octets->bytes(), password, entries, kdf_budget);
            if (!read) return std::unexpected(read.error());
        } else if (*content_type == kEncryptedDataOid) {
            auto plain = encrypted_content(*content, password, kdf_budget);
            if (!plain) return std::unexpected(plain.error());
            auto read = read_safe_contents(*plain, password, entries, kdf_budget);
            if (!read) return std::unexpected(read.error());
        }
    }
    return choose_identity(entries);
}

}  // namespace

SignResult<DigitalId> read_digital_id_file(ByteView file, std::string_view password) {
    auto der = file_der(file);
    if (!der) return std::unexpected(der.error());
    auto pfx = read_der(*der, true);
    if (!pfx) {
        // Only a malformed outer element is reworded as not being a PKCS #12 file. Other kinds of
        // error go back unchanged.
        if (pfx.error().kind() != SignError::Kind::Malformed) return std::unexpected(pfx.error());
        return std::unexpected(
            pkcs12_error(fmt::format("not a PKCS #12 file: {}", pfx.error().detail())));
    }
    auto pfx_parts = der_children(*pfx);
    if (!pfx_parts) return std::unexpected(pfx_parts.error());
    // The children are the version, the authSafe and, optionally, the MacData, hence the indexes 1
    // here and 2 below.
    if (pfx_parts->size() < 2) return std::unexpected(pkcs12_error("authSafe"));
    auto auth_safe = der_children((*pfx_parts)[1]);
    if (!auth_safe) return std::unexpected(auth_safe.error());
    const auto public_key_protected = [] {
        return std::unexpected(SignError::unsupported("public-key protected PKCS #12 files"));
    };
    if (auth_safe->empty()) return public_key_protected();
    auto type = read_oid((*auth_safe)[0]);
    if (!type) return std::unexpected(type.error());
    // The data type marks a file protected by a password. With any other type the file is reported
    // as unsupported, not as damaged.
    if (*type != kDataOid) return public_key_protected();
    if (auth_safe->size() < 2) return std::unexpected(pkcs12_error("authSafe content"));
    auto wrapped = explicit_content((*auth_safe)[1]);
    if (!wrapped) return std::unexpected(wrapped.error());
    auto auth_safe_octets = read_octet_string(*wrapped, "authSafe");
    if (!auth_safe_octets) return std::unexpected(auth_safe_octets.error());
    // The MAC covers these bytes, the string's content without its header. The same view is parsed
    // afterwards, so what was checked is what is read.
    const ByteView auth_safe_content = auth_safe_octets->bytes();

    std::uint64_t kdf_budget = kKdfBudget;
    const bool has_mac = pfx_parts->size() >= 3;
    if (has_mac) {
        // Runs before any bag is decrypted, so with a MAC present a wrong password is reported
        // here and not as a failed decryption.
        auto checked = check_mac((*pfx_parts)[2], auth_safe_content, password, kdf_budget);
        if (!checked) return std::unexpected(checked.error());
    }
    auto id = identity_of_auth_safe(auth_safe_content, password, kdf_budget);
    // Without a MAC nothing vouches for the password: a wrong one still
    // unpads cleanly about once in 128 tries and leaves garbage behind, which
    // is a wrong password, not a damaged file.
    const bool password_used = kdf_budget != kKdfBudget;
    // A budget that still equals kKdfBudget means no key was derived, so the password cannot be to
    // blame and the error stands. It also stands when a MAC has already confirmed the password,
    // and for other kinds, such as an unsupported algorithm.
    if (!id && !has_mac && password_used &&
        (id.error().kind() == SignError::Kind::Malformed ||
         id.error().kind() == SignError::Kind::Crypto)) {
        return std::unexpected(SignError::wrong_password());
    }
    return id;
}

}  // namespace ts::sign
