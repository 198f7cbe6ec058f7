// Making a new self-signed digital ID, from the form to the saved file,
// against openssl doing the same steps: a 2048-bit RSA key and self-signed
// certificate (req -x509 -newkey), then a PKCS#12 file with 600,000 rounds.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ui/sign_ui/new_digital_id.hpp"

namespace {

namespace fs = std::filesystem;

fs::path fresh_folder(const char* name) {
    const fs::path folder = fs::temp_directory_path() / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void NewDigitalIdRsa2048(benchmark::State& state) {
    ts::ui::DigitalIdSetupForm form;
    form.name = "Bench Signer";
    form.password = form.confirm_password = "bench password";
    form.key_algorithm = 0;
    const fs::path folder = fresh_folder("tessolan-bench-new-id");
    for (auto _ : state) {
        if (!ts::ui::make_new_digital_id(form, 1772366400, folder))
            state.SkipWithError("no digital ID");
    }
    fs::remove_all(folder);
}

void OpensslReqAndPkcs12(benchmark::State& state) {
    const fs::path folder = fresh_folder("tessolan-bench-openssl-id");
    const std::string key = (folder / "key.pem").string(), cert = (folder / "cert.pem").string();
    const std::string p12 = (folder / "id.p12").string();
    const std::string command =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1826 -subj '/CN=Bench Signer' -keyout " +
        key + " -out " + cert +
        " 2>/dev/null && openssl pkcs12 -export -iter 600000 -macalg "
        "sha256 -keypbe AES-256-CBC -certpbe AES-256-CBC -passout pass:'bench password' -inkey " +
        key + " -in " + cert + " -out " + p12 + " 2>/dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("openssl failed");
    }
    fs::remove_all(folder);
}

BENCHMARK(NewDigitalIdRsa2048)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(OpensslReqAndPkcs12)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
