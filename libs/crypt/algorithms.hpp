#pragma once
// Whether the system's cryptography library offers what a security handler
// needs. A FIPS-only provider, for one, has no MD5: documents that need it
// then fail with an error instead of the process ending.
#include <cstdint>
#include <optional>

#include "crypt/crypt_error.hpp"

namespace ts::crypt {

// The error for a standard handler of revision `revision` (2 to 6) when an
// algorithm it needs is not offered; none when all are, or for another
// revision.
std::optional<CryptError> missing_algorithm(std::int64_t revision);

}  // namespace ts::crypt
