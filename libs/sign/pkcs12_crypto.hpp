#pragma once
// The password-based cryptography of PKCS#12 files: decryption of encrypted
// parts, the RFC 7292 key derivation, password encodings, HMAC and the
// per-file budget of derivation rounds.
#include <cstdint>
#include <string_view>

#include "sign/der.hpp"
#include "sign/digest.hpp"

namespace ts::sign {

enum class Pkcs12Cipher { Aes128Cbc, Aes192Cbc, Aes256Cbc, DesEde3Cbc, Rc2Cbc };

// The rounds one file read may spend on key derivation.
inline constexpr std::uint64_t kKdfBudget = 10'000'000;

SignResult<ByteBuffer> decrypt_pkcs12_content(const DerElement& algorithm,
                                              std::string_view password, ByteView ciphertext,
                                              std::uint64_t& kdf_budget);

// Charges max(iterations, 1) rounds per digest block of output.
SignResult<std::uint32_t> charge_kdf_budget(std::uint64_t& kdf_budget, DigestAlgorithm digest,
                                            std::uint64_t iterations, std::size_t length);

// RFC 7292 appendix B.2; id 1 key, 2 IV, 3 MAC key. 0 iterations act as 1.
ByteBuffer pkcs12_kdf(DigestAlgorithm digest, ByteView password, ByteView salt,
                      std::uint8_t id, std::uint32_t iterations, std::size_t length);

// UTF-16 big-endian code units and a two-byte terminator.
ByteBuffer bmp_password(std::string_view password);

ByteBuffer compute_hmac(DigestAlgorithm digest, ByteView key, ByteView data);

// CBC decryption and PKCS#7 padding removal; any length or padding fault is
// `WrongPassword`. `rc2_effective_bits` is read for RC2 only.
SignResult<ByteBuffer> cbc_decrypt(Pkcs12Cipher cipher, unsigned rc2_effective_bits,
                                   ByteView key, ByteView iv, ByteView ciphertext);

}  // namespace ts::sign
