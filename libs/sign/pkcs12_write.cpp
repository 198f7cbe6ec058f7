/*
 * Encodes a digital ID as a password-protected PKCS#12 file. write_pkcs12 encrypts the
 * certificates and the private key separately through pbes2_encrypt, joins both in one structure
 * and adds an HMAC over that structure's exact bytes. Encryption keys come from PBKDF2 and the MAC
 * key from pkcs12_kdf, each with its own random salt and all with the same iteration count. A
 * failed random, encryption or decoding step returns its error and no partial file.
 */
#include "sign/pkcs12_write.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>

#include "sign/cms_oids.hpp"
#include "sign/der_write.hpp"
#include "sign/pkcs12_crypto.hpp"
#include "sign/random_bytes.hpp"

namespace ts::sign {

namespace {

// 0x0927C0 is 600000. It must state the same count as kPkcs12WriteIterations, which the
// derivations use; if one changes without the other, readers derive a different key and fail.
ByteBuffer iterations_integer() {
    return der_integer(ByteBuffer{0x09, 0x27, 0xC0});
}

// 0xA0 is the constructed context tag [0]; it wraps an element that is already encoded and keeps
// that element's own tag.
ByteBuffer explicit_zero(ByteView content) { return der_tlv(0xA0, content); }

ByteBuffer bmp_string(std::string_view text) {
    ByteBuffer units = bmp_password(text);
    units.resize(units.size() - 2);  // no terminator inside a BMPString
    return der_tlv(tag::kBmpString, units);
}

SignResult<ByteBuffer> aes256_cbc_encrypt(ByteView key, ByteView iv, ByteView plaintext) {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                         EVP_CIPHER_CTX_free);
    // Padding adds 1 to 16 bytes, so an exact multiple grows by a full block: 13 bytes give 16,
    // and 16 give 32.
    ByteBuffer out(plaintext.size() / 16 * 16 + 16);
    int written = 0;
    int final_written = 0;
    if (!ctx ||
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) != 1 ||
        EVP_EncryptUpdate(ctx.get(), out.data(), &written, plaintext.data(),
                          static_cast<int>(plaintext.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out.data() + written, &final_written) != 1) {
        return std::unexpected(SignError::crypto("AES encryption failed"));
    }
    out.resize(static_cast<std::size_t>(written + final_written));
    return out;
}

}  // namespace

// Returns algorithm and ciphertext together as one SEQUENCE. Salt and IV are drawn anew on each
// call, so certificates and key are encrypted under different keys despite the shared password.
SignResult<ByteBuffer> pbes2_encrypt(std::string_view password, ByteView plaintext) {
    auto salt = random_bytes();
    if (!salt) return std::unexpected(salt.error());
    auto iv = random_bytes();
    if (!iv) return std::unexpected(iv.error());
    std::array<std::uint8_t, 32> key{};
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt->data(),
                          static_cast<int>(salt->size()),
                          static_cast<int>(kPkcs12WriteIterations), EVP_sha256(),
                          static_cast<int>(key.size()), key.data()) != 1) {
        return std::unexpected(SignError::crypto("PBKDF2 failed"));
    }
    auto ciphertext = aes256_cbc_encrypt(key, *iv, plaintext);
    OPENSSL_cleanse(key.data(), key.size());
    if (!ciphertext) return std::unexpected(ciphertext.error());
    static const ByteBuffer null_parameter = {tag::kNull, 0x00};
    // The PRF is written out because a reader that finds none assumes HMAC-SHA-1, as decrypt_pbes2
    // does.
    const ByteBuffer pbkdf2 = der_sequence(
        {der_oid("1.2.840.113549.1.5.12"),
         der_sequence({der_tlv(tag::kOctetString, *salt), iterations_integer(),
                       der_algorithm_identifier("1.2.840.113549.2.9", ByteView(null_parameter))})});
    const ByteBuffer cipher = der_sequence(
        {der_oid("2.16.840.1.101.3.4.1.42"), der_tlv(tag::kOctetString, *iv)});
    return der_sequence({der_sequence({der_oid("1.2.840.113549.1.5.13"),
                                       der_sequence({pbkdf2, cipher})}),
                         der_tlv(tag::kOctetString, *ciphertext)});
}

ByteBuffer cert_safe_bag(ByteView certificate, std::optional<ByteView> attributes) {
    std::vector<ByteBuffer> parts = {
        der_oid("1.2.840.113549.1.12.10.1.3"),
        explicit_zero(der_sequence({der_oid("1.2.840.113549.1.9.22.1"),
                                    explicit_zero(der_tlv(tag::kOctetString, certificate))}))};
    if (attributes) parts.emplace_back(attributes->begin(), attributes->end());
    return der_sequence(parts);
}

SignResult<ByteBuffer> write_pkcs12(const DigitalId& id, std::string_view password) {
    // The certificate's bag and the key's bag both carry this hash, so a reader can match the two.
    // It serves as a label only.
    const ByteBuffer local_key_id = compute_digest(DigestAlgorithm::Sha1, {id.certificate.der});
    std::vector<ByteBuffer> attribute_list = {der_sequence(
        {der_oid("1.2.840.113549.1.9.21"), der_set_of({der_tlv(tag::kOctetString, local_key_id)})})};
    if (id.name) {
        attribute_list.push_back(
            der_sequence({der_oid("1.2.840.113549.1.9.20"), der_set_of({bmp_string(*id.name)})}));
    }
    const ByteBuffer attributes = der_set_of(std::move(attribute_list));

    // Only the ID's own certificate gets the attributes; chain certificates go without, so they
    // are not matched to the key.
    std::vector<ByteBuffer> cert_bags = {cert_safe_bag(id.certificate.der, ByteView(attributes))};
    for (const Certificate& certificate : id.chain) {
        cert_bags.push_back(cert_safe_bag(certificate.der, std::nullopt));
    }
    auto encrypted_certs = pbes2_encrypt(password, der_sequence(cert_bags));
    if (!encrypted_certs) return std::unexpected(encrypted_certs.error());
    // Our own encoding: its two elements are the algorithm and the ciphertext.
    auto encrypted_top = read_der(*encrypted_certs, false);
    if (!encrypted_top) return std::unexpected(encrypted_top.error());
    auto encrypted_parts = der_children(*encrypted_top);
    if (!encrypted_parts) return std::unexpected(encrypted_parts.error());
    // EncryptedData wants the ciphertext under the primitive tag [0], 0x80, in place of the OCTET
    // STRING tag. That is why the output of pbes2_encrypt is taken apart and rebuilt here.
    const ByteBuffer certs_info = der_sequence(
        {der_oid("1.2.840.113549.1.7.6"),
         explicit_zero(der_sequence(
             {der_integer(ByteBuffer{}),
              der_sequence({der_oid(kDataOid),
                            ByteBuffer((*encrypted_parts)[0].encoded.begin(),
                                       (*encrypted_parts)[0].encoded.end()),
                            der_tlv(0x80, (*encrypted_parts)[1].content)})}))});

    auto encrypted_key = pbes2_encrypt(password, id.key.pkcs8_der.view());
    if (!encrypted_key) return std::unexpected(encrypted_key.error());
    // A shrouded key bag takes the output of pbes2_encrypt whole. As the key is already encrypted
    // inside it, the content around it is plain data.
    const ByteBuffer key_bag = der_sequence(
        {der_oid("1.2.840.113549.1.12.10.1.2"), explicit_zero(*encrypted_key), attributes});
    const ByteBuffer key_info = der_sequence(
        {der_oid(kDataOid),
         explicit_zero(der_tlv(tag::kOctetString, der_sequence({key_bag})))});
    const ByteBuffer auth_safe = der_sequence({certs_info, key_info});

    auto mac_salt = random_bytes();
    if (!mac_salt) return std::unexpected(mac_salt.error());
    ByteBuffer bmp = bmp_password(password);
    // Unlike PBES2, the MAC key is derived from the UTF-16 password, with id 3 to set it apart
    // from keys and IVs.
    ByteBuffer mac_key = pkcs12_kdf(DigestAlgorithm::Sha256, bmp, *mac_salt, 3,
                                    kPkcs12WriteIterations, 32);
    OPENSSL_cleanse(bmp.data(), bmp.size());
    // The MAC covers the same auth_safe bytes that are embedded below; changing them after this
    // point would make a reader's check fail.
    const ByteBuffer mac = compute_hmac(DigestAlgorithm::Sha256, mac_key, auth_safe);
    OPENSSL_cleanse(mac_key.data(), mac_key.size());
    const ByteBuffer mac_data = der_sequence(
        {der_sequence({der_algorithm_identifier("2.16.840.1.101.3.4.2.1"),
                       der_tlv(tag::kOctetString, mac)}),
         der_tlv(tag::kOctetString, *mac_salt), iterations_integer()});
    return der_sequence(
        {der_integer(ByteBuffer{3}),
         der_sequence({der_oid(kDataOid), explicit_zero(der_tlv(tag::kOctetString, auth_safe))}),
         mac_data});
}

}  // namespace ts::sign
