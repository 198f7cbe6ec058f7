#pragma once
// The object identifiers that both the CMS writer and its readers name.
#include <string_view>

namespace ts::sign {

inline constexpr std::string_view kDataOid = "1.2.840.113549.1.7.1";
inline constexpr std::string_view kSignedDataOid = "1.2.840.113549.1.7.2";
inline constexpr std::string_view kContentTypeOid = "1.2.840.113549.1.9.3";
inline constexpr std::string_view kMessageDigestOid = "1.2.840.113549.1.9.4";
inline constexpr std::string_view kSigningCertificateV2Oid = "1.2.840.113549.1.9.16.2.47";
inline constexpr std::string_view kTimestampTokenOid = "1.2.840.113549.1.9.16.2.14";

}  // namespace ts::sign
