#pragma once
// Test helper: a time-stamping authority run as "openssl ts -reply" child
// processes.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "sign/test_openssl.hpp"
#include "sign/timestamp.hpp"

namespace ts::sign::testing {

// A time-stamping authority run as "openssl ts -reply" child processes, with
// a new RSA key and a certificate for time stamping.
class OpensslTsa : public TimestampSource {
  public:
    OpensslTsa() {
        const CommandResult made =
            run_command("cd " + dir_.file("") +
                        " && timeout 60 openssl req -x509 -newkey rsa:2048 -nodes "
                        "-keyout tsa.key -out tsa.crt -subj /CN=TSA -days 30 "
                        "-addext extendedKeyUsage=critical,timeStamping 2>&1 && echo 01 > serial");
        EXPECT_EQ(made.status, 0) << made.output;
        std::ofstream config(dir_.file("tsa.cnf"));
        config << "[ tsa ]\ndefault_tsa = tsa1\n[ tsa1 ]\nserial = " << dir_.file("serial")
               << "\ncrypto_device = builtin\nsigner_cert = " << dir_.file("tsa.crt")
               << "\nsigner_key = " << dir_.file("tsa.key")
               << "\nsigner_digest = sha256\ndefault_policy = 1.2.3.4.1\n"
                  "digests = sha256, sha384, sha512\naccuracy = secs:1\nordering = no\n"
                  "tsa_name = no\ness_cert_id_chain = no\ness_cert_id_alg = sha256\n";
    }

    SignResult<ByteBuffer> request(ByteView query) const override {
        write_file_bytes(dir_.file("req.der"), query);
        const CommandResult made = run_command(
            "timeout 30 openssl ts -reply -config " + dir_.file("tsa.cnf") + " -queryfile " +
            dir_.file("req.der") + " -out " + dir_.file("resp.der") + " 2>&1");
        if (made.status != 0) return std::unexpected(SignError::signing(made.output));
        ++calls_;
        return read_file_bytes(dir_.file("resp.der"));
    }

    // openssl's own check of the last response against the last request.
    CommandResult verify_last() const {
        return run_command("timeout 30 openssl ts -verify -in " + dir_.file("resp.der") +
                           " -queryfile " + dir_.file("req.der") + " -CAfile " +
                           dir_.file("tsa.crt") + " 2>&1");
    }
    int calls() const { return calls_; }
    std::string certificate_pem_path() const { return dir_.file("tsa.crt"); }

  private:
    ScratchDir dir_;
    mutable int calls_ = 0;
};

}  // namespace ts::sign::testing
