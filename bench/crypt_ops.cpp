// The revision 6 password check (the slow part of opening an AES-256 file)
// and the throughput of object data encryption and decryption.
#include <benchmark/benchmark.h>

#include "crypt/object_crypt.hpp"
#include "crypt/protection.hpp"
#include "crypt/security_handler.hpp"

namespace {

using namespace ts::crypt;

SecurityHandler protected_with(ProtectionLevel level) {
    ProtectionSettings settings;
    // A constant seed keeps the generated parameters from depending on a random source.
    settings.seed.fill(0x42);
    // The two passwords must differ, or the user password would already pass the owner test.
    settings.user_password = "user password";
    settings.owner_password = "owner password";
    settings.level = level;
    return encrypt_for_save(settings, "0123456789abcdef");
}

void BM_R6OpenWithOwnerPassword(benchmark::State& state) {
    // The parameters are made before the loop, so only the opening is timed.
    const EncryptParams params = protected_with(ProtectionLevel::Aes256).params;
    for (auto _ : state) benchmark::DoNotOptimize(open_security_handler(params, "owner password"));
}
BENCHMARK(BM_R6OpenWithOwnerPassword)->Unit(benchmark::kMillisecond);

// The owner test fails first, then the user test passes: three hashes.
void BM_R6OpenWithUserPassword(benchmark::State& state) {
    const EncryptParams params = protected_with(ProtectionLevel::Aes256).params;
    for (auto _ : state) benchmark::DoNotOptimize(open_security_handler(params, "user password"));
}
BENCHMARK(BM_R6OpenWithUserPassword)->Unit(benchmark::kMillisecond);

void BM_Rc4OpenWithUserPassword(benchmark::State& state) {
    const EncryptParams params = protected_with(ProtectionLevel::Rc4_128).params;
    for (auto _ : state) benchmark::DoNotOptimize(open_security_handler(params, "user password"));
}
BENCHMARK(BM_Rc4OpenWithUserPassword)->Unit(benchmark::kMicrosecond);

std::string sample(std::size_t size) {
    std::string data(size, '\0');
    // Since 31 is odd, each run of 256 bytes takes every byte value once, and i >> 8 shifts the
    // next run by one: byte 0 is 0, byte 1 is 31 and byte 256 is 1.
    for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 31 + (i >> 8));
    return data;
}

void crypt_throughput(benchmark::State& state, ProtectionLevel level, bool encrypt) {
    const SecurityHandler h = protected_with(level);
    const CryptMethod method = crypt_method_for(h, CryptTarget::streams());
    const std::string plain = sample(static_cast<std::size_t>(state.range(0)));
    // Decryption needs real ciphertext, so it is produced here, untimed, with the same key, method
    // and numbers 12 and 0 that the loop uses.
    const std::string input =
        encrypt ? plain : crypt_object_data(h.file_key, method, 12, 0, plain, true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(crypt_object_data(h.file_key, method, 12, 0, input, encrypt));
    }
    // The plain size is counted in both directions. AES output is longer because of its
    // initialisation vector and padding, and counting that would make the two rates hard to
    // compare.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

// RC4 combines the data with the same key stream both ways, so one direction is enough.
void BM_Rc4(benchmark::State& state) { crypt_throughput(state, ProtectionLevel::Rc4_128, false); }
void BM_Aes128Decrypt(benchmark::State& state) {
    crypt_throughput(state, ProtectionLevel::Aes128, false);
}
void BM_Aes128Encrypt(benchmark::State& state) {
    crypt_throughput(state, ProtectionLevel::Aes128, true);
}
void BM_Aes256Decrypt(benchmark::State& state) {
    crypt_throughput(state, ProtectionLevel::Aes256, false);
}
void BM_Aes256Encrypt(benchmark::State& state) {
    crypt_throughput(state, ProtectionLevel::Aes256, true);
}
// The 4 KiB size shows the fixed cost of each call, such as key setup; the 1 MiB size shows the
// bulk rate.
BENCHMARK(BM_Rc4)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK(BM_Aes128Decrypt)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK(BM_Aes128Encrypt)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK(BM_Aes256Decrypt)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK(BM_Aes256Encrypt)->Arg(4 << 10)->Arg(1 << 20);

}  // namespace
