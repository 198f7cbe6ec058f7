// Hostile encryption parameters and passwords: opening, permissions,
// unlocking and decrypting object data must never crash or hang.
//
// Input layout: byte 0 revision, byte 1 V, byte 2 flags (bit 0 /Filter
// Standard or Foo, bit 1 EncryptMetadata), bytes 3-4 /Length, then
// length-prefixed fields (one length byte each): /O, /U, /OE, /UE, /Perms,
// file id, password, file key; the rest is object data.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "crypt/object_crypt.hpp"
#include "crypt/security_handler.hpp"

namespace {

struct Reader {
    std::string_view rest;

    std::uint8_t byte() {
        if (rest.empty()) return 0;
        const auto b = static_cast<std::uint8_t>(rest.front());
        rest.remove_prefix(1);
        return b;
    }
    std::string field() {
        const std::size_t wanted = byte();
        const std::size_t n = std::min(wanted, rest.size());
        std::string out(rest.substr(0, n));
        rest.remove_prefix(n);
        return out;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts::crypt;
    Reader in{std::string_view(reinterpret_cast<const char*>(data), size)};
    EncryptParams params;
    params.r = static_cast<std::int8_t>(in.byte());
    params.v = static_cast<std::int8_t>(in.byte());
    const std::uint8_t flags = in.byte();
    params.filter = (flags & 1) ? "Standard" : "Foo\xFF";
    params.encrypt_metadata = (flags & 2) != 0;
    const std::uint8_t high = in.byte();
    params.length = static_cast<std::int16_t>(high << 8 | in.byte());
    params.o = in.field();
    params.u = in.field();
    params.oe = in.field();
    params.ue = in.field();
    params.perms = in.field();
    params.file_id = in.field();
    params.crypt_filters = {{"StdCF", static_cast<CryptMethod>(flags >> 2 & 3)}};
    params.stream_filter = "StdCF";
    const std::string password = in.field();
    const std::string key = in.field();

    if (auto opened = open_security_handler(params, password)) {
        (void)permission_bits(*opened);
        (void)verify_password(*opened, password);
    } else {
        (void)opened.error().message();
    }

    SecurityHandler forged{params, key, true, {}};
    (void)permission_bits(forged);
    for (auto method :
         {CryptMethod::None, CryptMethod::V2, CryptMethod::AESV2, CryptMethod::AESV3}) {
        const std::string plain = crypt_object_data(key, method, 7, 0, in.rest, false);
        (void)crypt_object_data(key, method, 7, 0, plain, true);
    }
    (void)crypt_method_for(forged, CryptTarget::streams());
    return 0;
}
