/*
 * Passes the key, an 8-byte output size and the round counts 1 and 3 to an existing MAC context.
 */
#include "base/siphash13.hpp"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

namespace ts::base {

bool init_siphash13(EVP_MAC_CTX* context, const std::array<std::uint8_t, 16>& key) {
    unsigned int size = 8;
    unsigned int c_rounds = 1;
    unsigned int d_rounds = 3;
    // The entries hold pointers to the three locals above, which must live until EVP_MAC_init has
    // read them.
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_uint(OSSL_MAC_PARAM_SIZE, &size),
        OSSL_PARAM_construct_uint(OSSL_MAC_PARAM_C_ROUNDS, &c_rounds),
        OSSL_PARAM_construct_uint(OSSL_MAC_PARAM_D_ROUNDS, &d_rounds),
        OSSL_PARAM_construct_end(),
    };
    return EVP_MAC_init(context, key.data(), key.size(), params) == 1;
}

}  // namespace ts::base
