#pragma once
// The one answer of both kinds of revocation data, and the rules they share
// for naming a certificate and for the window in which an answer holds.
#include <algorithm>
#include <optional>

#include "sign/der.hpp"

namespace ts::sign {

struct RevocationStatus {
    enum class Kind { Good, Revoked, Unknown };

    static RevocationStatus good() { return {Kind::Good, std::nullopt}; }
    static RevocationStatus revoked(UtcDateTime at) { return {Kind::Revoked, at}; }
    static RevocationStatus unknown() { return {Kind::Unknown, std::nullopt}; }

    Kind kind = Kind::Unknown;
    // Set for `Revoked` only.
    std::optional<UtcDateTime> revocation_time;

    friend bool operator==(const RevocationStatus&, const RevocationStatus&) = default;
};

// Both kinds of data and certificates store serials with one leading zero
// octet of a longer serial dropped; comparing drops one more on each side so
// that 00 9F and 9F name the same certificate.
inline ByteView without_leading_zero(ByteView serial) {
    if (serial.size() > 1 && serial[0] == 0) return serial.subspan(1);
    return serial;
}

inline bool same_serial(ByteView listed, ByteView certificate) {
    const ByteView a = without_leading_zero(listed);
    const ByteView b = without_leading_zero(without_leading_zero(certificate));
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// Both ends included.
inline bool within_window(const UtcDateTime& moment, const UtcDateTime& this_update,
                          const std::optional<UtcDateTime>& next_update) {
    if (moment < this_update) return false;
    return !next_update || !(*next_update < moment);
}

}  // namespace ts::sign
