// OCSP responses and CRLs made by the openssl command from one small PKI:
// what we read agrees with openssl's own text, and what we answer follows
// who signed the data, what it says and when it holds.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "sign/crl.hpp"
#include "sign/ocsp_response.hpp"
#include "sign/signing_dates.hpp"
#include "sign/test_bytes.hpp"
#include "sign/test_openssl.hpp"

namespace ts::sign {
namespace {

using testing::run_command;
using RevocationKind = RevocationStatus::Kind;

// openssl's "Dec  1 00:00:00 2026 GMT".
std::string openssl_time(const UtcDateTime& t) {
    // `{:2}` pads the day with a space where the time fields get a zero. Months count from 1, the
    // table from 0.
    static constexpr std::array<const char*, 12> months = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return fmt::format("{} {:2} {:02}:{:02}:{:02} {} GMT", months[t.month - 1], t.day, t.hour,
                       t.minute, t.second, t.year);
}

// std::tm counts years from 1900 and months from 0, so December 2026 becomes 126 and 11. timegm
// reads the fields as UTC; mktime would apply the local time zone.
std::int64_t unix_seconds_of(const UtcDateTime& t) {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    return timegm(&tm);
}

// Going through Unix seconds lets the change carry over into days, months and years: one second
// before 2026-12-01 00:00:00 is 2026-11-30 23:59:59. `seconds` may be negative.
UtcDateTime seconds_later(const UtcDateTime& t, std::int64_t seconds) {
    return utc_from_unix_seconds(unix_seconds_of(t) + seconds);
}

// Two digits for each octet and no separators, the form in which openssl prints the serials and
// hashes looked for below.
std::string upper_hex(ByteView bytes) {
    std::string out;
    for (std::uint8_t b : bytes) out += fmt::format("{:02X}", b);
    return out;
}

// A CA, a leaf with a serial whose DER needs a leading zero (9F41), a
// delegated responder with id-kp-OCSPSigning, one without it, and one with it
// issued by a second CA of the same name.
class RevocationOpenssl : public ::testing::Test {
  protected:
    // Runs once for the suite, so the tests share these keys and certificates. Requests, responses
    // and lists are written later into the same directory and replace each other.
    static void SetUpTestSuite() {
        dir_ = new testing::ScratchDir;
        // `-nodes` leaves the keys unencrypted, so no command stops to ask for a passphrase.
        const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes";
        // The two responder sections differ only in the extended key usage, so a different result
        // for them comes from that alone.
        write("ext.cnf",
              "[leaf]\nbasicConstraints=CA:FALSE\n"
              "[ocsp]\nbasicConstraints=CA:FALSE\nextendedKeyUsage=OCSPSigning\n"
              "[noocsp]\nbasicConstraints=CA:FALSE\nextendedKeyUsage=emailProtection\n");
        // Both CAs get the same subject but separate keys, so a match by name alone cannot tell
        // them apart.
        for (const char* ca : {"ca", "other"}) {
            sh(fmt::format(
                "openssl req -x509 {} -keyout {}.key -out {}.pem -subj '/CN=Test CA/O=Acme'"
                " -days 3650 -addext 'basicConstraints=critical,CA:TRUE'",
                ec, ca, ca));
        }
        struct Issued {
            const char* name;
            const char* ca;
            const char* extensions;
            const char* serial;
        };
        // Name, issuing CA, section of ext.cnf and serial. 0x9F41 has its top bit set, so DER
        // stores it as 00 9F 41.
        for (const Issued& i :
             {Issued{"leaf", "ca", "leaf", "0x9F41"}, Issued{"other_leaf", "ca", "leaf", "0x1234"},
              Issued{"ocsp", "ca", "ocsp", "0x21"}, Issued{"noocsp", "ca", "noocsp", "0x22"},
              Issued{"foreign", "other", "ocsp", "0x23"}}) {
            sh(fmt::format("openssl req {} -keyout {}.key -out {}.csr -subj '/CN={}'", ec, i.name,
                           i.name, i.name));
            sh(fmt::format(
                "openssl x509 -req -in {0}.csr -CA {1}.pem -CAkey {1}.key -set_serial {2}"
                " -days 365 -extfile ext.cnf -extensions {3} -out {0}.pem",
                i.name, i.ca, i.serial, i.extensions));
            sh(fmt::format("openssl x509 -in {0}.pem -outform DER -out {0}.der", i.name));
        }
        for (const char* ca : {"ca", "other"}) {
            sh(fmt::format("openssl x509 -in {0}.pem -outform DER -out {0}.der", ca));
        }
        // openssl's CA database, separated by tabs: status, expiry, revocation time with an
        // optional reason, serial, file name, subject. 261201000000Z is 2026-12-01 00:00:00 UTC,
        // the time the tests expect for the leaf. A valid entry leaves the revocation field empty,
        // hence its two tabs in a row. The responders' serials are not listed.
        write("index.txt",
              "R\t351231000000Z\t261201000000Z,keyCompromise\t9F41\tunknown\t/CN=leaf\n"
              "V\t351231000000Z\t\t1234\tunknown\t/CN=other_leaf\n");
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }

    static std::string file(const std::string& name) { return dir_->file(name); }
    static void write(const std::string& name, const std::string& text) {
        testing::write_file_bytes(file(name), byte_view(text));
    }
    // Runs in the scratch directory, so commands can use bare file names. The parentheses make
    // `2>&1` cover a whole chain of commands. A failing command marks the test as failed but does
    // not stop it.
    static std::string sh(const std::string& command) {
        const auto result = run_command("cd " + dir_->file("") + " && (" + command + ") 2>&1");
        EXPECT_EQ(result.status, 0) << command << "\n" << result.output;
        return result.output;
    }
    // Uses EXPECT because ASSERT needs a function that returns void. After a failure the caller
    // goes on with an empty certificate.
    static Certificate cert(const std::string& name) {
        auto parsed = parse_certificate(testing::read_file_bytes(file(name + ".der")));
        EXPECT_TRUE(parsed) << name;
        return parsed ? *parsed : Certificate{};
    }

    // A response for `subject` from the index, signed by `signer`.
    static ByteBuffer ocsp_response(const std::string& subject, const std::string& signer,
                                    const std::string& extra) {
        // Works without a server: one command writes the request, the next answers it from the
        // index. Each call overwrites req.der and resp.der.
        sh(fmt::format("openssl ocsp -issuer ca.pem -cert {}.pem -reqout req.der -no_nonce",
                       subject));
        // `-ndays 1` puts nextUpdate into the response, which the tests on the validity window
        // dereference.
        sh(
            fmt::format("openssl ocsp -index index.txt -rsigner {0}.pem -rkey {0}.key -CA ca.pem"
                        " -reqin req.der -respout resp.der -ndays 1 {1}",
                        signer, extra));
        return testing::read_file_bytes(file("resp.der"));
    }

    static testing::ScratchDir* dir_;
};

testing::ScratchDir* RevocationOpenssl::dir_ = nullptr;

TEST_F(RevocationOpenssl, OcspFieldsAgreeWithOpensslsText) {
    // One revoked and one good certificate, so both branches on the status below are run.
    for (const char* subject : {"leaf", "other_leaf"}) {
        SCOPED_TRACE(subject);
        const ByteBuffer der = ocsp_response(subject, "ocsp", "");
        const auto parsed = parse_ocsp_response(der);
        ASSERT_TRUE(parsed) << parsed.error().message();
        // Prints the resp.der left by the call above, so no other response may be made in between.
        const std::string text = sh("openssl ocsp -respin resp.der -text -noverify");
        ASSERT_EQ(parsed->responses.size(), 1u);
        const SingleOcspResponse& single = parsed->responses[0];
        // openssl identifies the certificate with SHA-1 hashes unless told otherwise.
        EXPECT_EQ(single.hash_algorithm, DigestAlgorithm::Sha1);
        EXPECT_NE(text.find("Issuer Name Hash: " + upper_hex(single.issuer_name_hash)),
                  std::string::npos);
        EXPECT_NE(text.find("Issuer Key Hash: " + upper_hex(single.issuer_key_hash)),
                  std::string::npos);
        // The newline ends the match, so a serial that is only the beginning of the printed one
        // does not pass.
        EXPECT_NE(text.find("Serial Number: " + upper_hex(single.serial) + "\n"),
                  std::string::npos);
        EXPECT_NE(text.find("This Update: " + openssl_time(single.this_update)), std::string::npos);
        ASSERT_TRUE(single.next_update);
        EXPECT_NE(text.find("Next Update: " + openssl_time(*single.next_update)),
                  std::string::npos);
        // The revocation time is dereferenced only for a revoked answer. An unknown status would
        // take the other branch and fail there, as the text would not say good.
        if (single.status == SingleOcspResponse::Status::Revoked) {
            EXPECT_NE(text.find("Cert Status: revoked"), std::string::npos);
            EXPECT_NE(text.find("Revocation Time: " + openssl_time(*single.revocation_time)),
                      std::string::npos);
        } else {
            EXPECT_NE(text.find("Cert Status: good"), std::string::npos);
        }
        // The responder sends its own certificate along. It must be the one that signed, byte for
        // byte, and its subject must equal the name in the responder ID.
        ASSERT_TRUE(parsed->responder_certificate);
        EXPECT_EQ(parsed->responder_certificate->der, testing::read_file_bytes(file("ocsp.der")));
        ASSERT_TRUE(std::holds_alternative<ResponderByName>(parsed->responder_id));
        EXPECT_EQ(std::get<ResponderByName>(parsed->responder_id).name_der,
                  parsed->responder_certificate->subject.der);
    }
    // The response is signed by the CA itself this time. The zero octet that DER puts before 9F 41
    // must not show up in the serial.
    EXPECT_EQ(upper_hex(parse_ocsp_response(ocsp_response("leaf", "ca", ""))->responses[0].serial),
              "9F41");
}

struct OcspCase {
    // `subject` and `signer` are file names without their ending; `options` is added to the
    // responder's command line.
    const char* subject;
    const char* signer;
    const char* options;
    RevocationKind expected;
};

TEST_F(RevocationOpenssl, OcspStatusFollowsSignerAndAnswer) {
    const OcspCase cases[] = {
        // The issuer itself, by name and by key.
        {"leaf", "ca", "", RevocationKind::Revoked},
        {"leaf", "ca", "-resp_key_id", RevocationKind::Revoked},
        {"other_leaf", "ca", "", RevocationKind::Good},
        {"other_leaf", "ca", "-resp_key_id", RevocationKind::Good},
        // Delegated: accepted only with id-kp-OCSPSigning and issued by the issuer.
        {"leaf", "ocsp", "", RevocationKind::Revoked},
        {"other_leaf", "ocsp", "-resp_key_id", RevocationKind::Good},
        {"leaf", "noocsp", "", RevocationKind::Unknown},
        {"other_leaf", "noocsp", "-resp_key_id", RevocationKind::Unknown},
        {"leaf", "foreign", "", RevocationKind::Unknown},
        // Not in the index: the responder answers unknown.
        {"ocsp", "ca", "", RevocationKind::Unknown},
    };
    const Certificate ca = cert("ca");
    for (const OcspCase& c : cases) {
        SCOPED_TRACE(fmt::format("{} signed by {} {}", c.subject, c.signer, c.options));
        const auto parsed = parse_ocsp_response(ocsp_response(c.subject, c.signer, c.options));
        ASSERT_TRUE(parsed) << parsed.error().message();
        // openssl names the responder by subject unless `-resp_key_id` asks for the key hash, so
        // both forms of the ID are covered.
        if (std::string_view(c.options).empty()) {
            EXPECT_TRUE(std::holds_alternative<ResponderByName>(parsed->responder_id));
        } else {
            EXPECT_TRUE(std::holds_alternative<ResponderByKey>(parsed->responder_id));
        }
        const SingleOcspResponse& single = parsed->responses.at(0);
        // The moment asked about comes from the response and not from the clock.
        const RevocationStatus status =
            ocsp_revocation_status(*parsed, cert(c.subject), ca, single.this_update);
        EXPECT_EQ(status.kind, c.expected);
        if (c.expected == RevocationKind::Revoked) {
            // The time comes from the leaf's line in index.txt.
            EXPECT_EQ(status.revocation_time, (UtcDateTime{2026, 12, 1, 0, 0, 0}));
        }
        // The window ends are included; a second past nextUpdate is not.
        EXPECT_EQ(ocsp_revocation_status(*parsed, cert(c.subject), ca, *single.next_update).kind,
                  c.expected);
        EXPECT_EQ(ocsp_revocation_status(*parsed, cert(c.subject), ca,
                                         seconds_later(*single.next_update, 1))
                      .kind,
                  RevocationKind::Unknown);
        // A second before thisUpdate the answer does not hold yet, whether it was good or revoked.
        EXPECT_EQ(ocsp_revocation_status(*parsed, cert(c.subject), ca,
                                         seconds_later(single.this_update, -1))
                      .kind,
                  RevocationKind::Unknown);
    }
}

// The response speaks about serial 9F41, so it says nothing about 1234, although the same CA
// issued both.
TEST_F(RevocationOpenssl, OcspResponseForAnotherCertificateIsUnknown) {
    const auto parsed = parse_ocsp_response(ocsp_response("leaf", "ca", ""));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(ocsp_revocation_status(*parsed, cert("other_leaf"), cert("ca"),
                                     parsed->responses[0].this_update)
                  .kind,
              RevocationKind::Unknown);
    // The issuer of another CA with the same name signed nothing here.
    EXPECT_EQ(ocsp_revocation_status(*parsed, cert("leaf"), cert("other"),
                                     parsed->responses[0].this_update)
                  .kind,
              RevocationKind::Unknown);
}

struct CrlCase {
    const char* name;
    const char* index;    // the CA database the list is made from
    const char* config;   // extra lines of the CA section
    const char* version;  // as openssl prints it
    std::size_t entries;
};

TEST_F(RevocationOpenssl, CrlsAgreeWithOpensslAndAnswerForTheirIssuer) {
    // Without list or entry extensions openssl writes a version 1 list; `crl_extensions` makes it
    // version 2, and the reason after the comma becomes an entry extension. Each index that has
    // entries includes the leaf, 9F41, and none has other_leaf, 1234; the status checks below rely
    // on both. 261202030405Z is 2026-12-02 03:04:05, so swapped time fields would show.
    const CrlCase cases[] = {
        {"v1 empty", "", "", "Version 1 (0x0)", 0},
        {"v1 with entries",
         "R\t351231000000Z\t261201000000Z\t9F41\tunknown\t/CN=leaf\n"
         "R\t351231000000Z\t261202030405Z\t22\tunknown\t/CN=noocsp\n",
         "", "Version 1 (0x0)", 2},
        {"v2 with extensions, no entries", "", "crlnumber=crlnumber\ncrl_extensions=v2\n",
         "Version 2 (0x1)", 0},
        {"v2 with entry and list extensions",
         "R\t351231000000Z\t261201000000Z,keyCompromise\t9F41\tunknown\t/CN=leaf\n",
         "crlnumber=crlnumber\ncrl_extensions=v2\n", "Version 2 (0x1)", 1},
    };
    const Certificate ca = cert("ca");
    const Certificate leaf = cert("leaf");
    const Certificate other_leaf = cert("other_leaf");
    for (const CrlCase& c : cases) {
        SCOPED_TRACE(c.name);
        write("crl_index.txt", c.index);
        // Written anew for each case, because openssl raises the number whenever it makes a list
        // that uses it.
        write("crlnumber", "01\n");
        // The extra lines of a case belong to section [d], so they have to come before the [v2]
        // header. `default_crl_days` gives the list its nextUpdate.
        write("ca.cnf", std::string("[ca]\ndefault_ca=d\n[d]\ndatabase=crl_index.txt\n"
                                    "certificate=ca.pem\nprivate_key=ca.key\ndefault_md=sha256\n"
                                    "default_crl_days=30\n") +
                            c.config + "[v2]\nauthorityKeyIdentifier=keyid:always\n");
        // openssl ca writes PEM, while the parser is given DER.
        sh("openssl ca -config ca.cnf -gencrl -out crl.pem && openssl crl -in crl.pem -outform DER "
           "-out crl.der");
        const std::string text = sh("openssl crl -in crl.der -inform DER -text -noout");
        const auto crl = parse_crl(testing::read_file_bytes(file("crl.der")));
        ASSERT_TRUE(crl) << crl.error().message();
        EXPECT_NE(text.find(c.version), std::string::npos) << text;
        EXPECT_EQ(crl->issuer_der, ca.subject.der);
        EXPECT_NE(text.find("Last Update: " + openssl_time(crl->this_update)), std::string::npos);
        ASSERT_TRUE(crl->next_update);
        EXPECT_NE(text.find("Next Update: " + openssl_time(*crl->next_update)), std::string::npos);
        ASSERT_EQ(crl->revoked.size(), c.entries);
        // Serial and date are searched as one string across the line break, so each date has to
        // stand under its own serial.
        for (const RevokedEntry& entry : crl->revoked) {
            EXPECT_NE(text.find("Serial Number: " + upper_hex(entry.serial) +
                                "\n        "
                                "Revocation Date: " +
                                openssl_time(entry.revocation_time)),
                      std::string::npos);
        }

        const RevocationStatus leaf_status =
            crl_revocation_status(*crl, leaf, ca, crl->this_update);
        // An entry count above zero means that the leaf is listed; with an empty list its absence
        // makes it good.
        if (c.entries > 0) {
            EXPECT_EQ(leaf_status, RevocationStatus::revoked({2026, 12, 1, 0, 0, 0}));
        } else {
            EXPECT_EQ(leaf_status, RevocationStatus::good());
        }
        // Asked at nextUpdate itself, the last moment at which the list still counts.
        EXPECT_EQ(crl_revocation_status(*crl, other_leaf, ca, *crl->next_update),
                  RevocationStatus::good());
        // Outside the window the result is Unknown for an empty list too: absence from a list that
        // is out of date does not count as good.
        EXPECT_EQ(crl_revocation_status(*crl, leaf, ca, seconds_later(*crl->next_update, 1)).kind,
                  RevocationKind::Unknown);
        EXPECT_EQ(crl_revocation_status(*crl, leaf, ca, seconds_later(crl->this_update, -1)).kind,
                  RevocationKind::Unknown);
        // Same name, another key: the signature does not verify.
        EXPECT_EQ(crl_revocation_status(*crl, leaf, cert("other"), crl->this_update).kind,
                  RevocationKind::Unknown);
    }
}

}  // namespace
}  // namespace ts::sign
