#pragma once
// Message digests over the concatenation of byte pieces.
#include <initializer_list>
#include <string>
#include <string_view>

namespace ts::crypt {

enum class DigestKind { Md5, Sha256, Sha384, Sha512 };

// The digest of all `parts` joined in order (16, 32, 48 or 64 bytes).
std::string digest(DigestKind kind, std::initializer_list<std::string_view> parts);

inline std::string md5(std::initializer_list<std::string_view> parts) {
    return digest(DigestKind::Md5, parts);
}
inline std::string sha256(std::initializer_list<std::string_view> parts) {
    return digest(DigestKind::Sha256, parts);
}
inline std::string sha384(std::initializer_list<std::string_view> parts) {
    return digest(DigestKind::Sha384, parts);
}
inline std::string sha512(std::initializer_list<std::string_view> parts) {
    return digest(DigestKind::Sha512, parts);
}

}  // namespace ts::crypt
