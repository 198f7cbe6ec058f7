// Hostile digital-ID files (DER, Base64 or PEM text) read with a fixed
// password: reading never crashes, stays within its derivation budget, and an
// identity read always pairs the key with its own certificate.
#include "sign/digital_id_file.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts::sign;
    const auto id = read_digital_id_file(ByteView(data, size), "pw");
    if (!id) {
        (void)id.error().message();
        return 0;
    }
    if (!(id->certificate.public_key == id->key.public_key)) std::abort();
    return 0;
}
