/*
 * Runs the chain walk and the usage check on certificates that the openssl command line makes in a
 * scratch directory, and in several places compares the outcome with `openssl verify`. `Pki::make`
 * writes the files and returns the parsed certificate; an issuer has to be made before the
 * certificates it signs, because later calls find its file and key by name. The timing test alters
 * parsed certificates in memory, and the usage test fills in the fields by hand, without openssl.
 */
#include "sign/certificate_chain.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <map>

#include "sign/test_bytes.hpp"
#include "sign/test_openssl.hpp"

namespace ts::sign {
namespace {

// Certificates made with `openssl x509 -req`, all from P-256 keys named by
// the key file so that several certificates may share one key.
class Pki {
  public:
    // `issuer` empty: self-signed. `extensions`: lines of an extension
    // section, empty for a version 1 certificate.
    Certificate make(const std::string& name, const std::string& key, const std::string& issuer,
                     const std::string& extensions, const std::string& file = "", int days = 30) {
        // The file name can differ from the subject name, so that several certificates with one
        // common name can lie side by side.
        const std::string out = dir_.file((file.empty() ? name : file) + ".pem");
        const std::string key_file = dir_.file(key + ".key");
        // A key is generated on first use and reused afterwards; a second certificate with the
        // same key name therefore verifies the same signatures.
        if (!std::filesystem::exists(key_file)) {
            testing::run_command(
                "openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out " + key_file);
        }
        const std::string csr = dir_.file(name + ".csr");
        testing::run_command("openssl req -new -key " + key_file + " -subj /CN=" + name + " -out " +
                             csr);
        std::string command =
            "openssl x509 -req -in " + csr + " -days " + std::to_string(days) + " -out " + out;
        if (issuer.empty()) {
            command += " -signkey " + key_file;
        } else {
            // `issuer` is a file name, not a common name, and `at` throws if no earlier call made
            // that file. The map then gives the key that belongs to it.
            command += " -CA " + dir_.file(issuer + ".pem") + " -CAkey " +
                       dir_.file(issuers_.at(issuer) + ".key") + " -CAcreateserial";
        }
        if (!extensions.empty()) {
            // The section file is rewritten on each call, which works because the command below
            // consumes it before the next call.
            testing::write_file_bytes(dir_.file("ext.cnf"), byte_view("[e]\n" + extensions + "\n"));
            command += " -extfile " + dir_.file("ext.cnf") + " -extensions e";
        }
        // An ASSERT macro cannot be used in a function that returns a value, so a failure is
        // recorded here and the run goes on to the empty certificate at the end.
        EXPECT_EQ(testing::run_command(command + " 2>/dev/null").status, 0) << name;
        issuers_[file.empty() ? name : file] = key;
        testing::run_command("openssl x509 -in " + out + " -outform DER -out " + out + ".der");
        auto parsed = parse_certificate(testing::read_file_bytes(out + ".der"));
        EXPECT_TRUE(parsed.has_value()) << name;
        return parsed.value_or(Certificate{});
    }
    // `openssl verify` of `leaf` with `root` trusted and the untrusted files.
    bool openssl_verifies(const std::string& leaf, const std::string& root,
                          const std::vector<std::string>& untrusted,
                          const std::string& options = "") const {
        // The options go in front, so a caller can pass a check time; the exit status alone gives
        // the answer.
        std::string command = "openssl verify " + options + " -CAfile " + dir_.file(root + ".pem");
        for (const std::string& u : untrusted) command += " -untrusted " + dir_.file(u + ".pem");
        return testing::run_command(command + " " + dir_.file(leaf + ".pem") + " >/dev/null 2>&1")
                   .status == 0;
    }

  private:
    testing::ScratchDir dir_;
    // From certificate file name to the name of its key.
    std::map<std::string, std::string> issuers_;
};

const std::string kRootExt =
    "basicConstraints=critical,CA:TRUE\nkeyUsage=critical,keyCertSign,cRLSign";
// Path length 0 permits this CA to issue signer certificates but to have no further CA below it.
const std::string kIntermediateExt =
    "basicConstraints=critical,CA:TRUE,pathlen:0\nkeyUsage=critical,keyCertSign";
const std::string kSignerExt = "keyUsage=critical,digitalSignature,nonRepudiation";

// Comparing addresses shows which element of the caller's array was chosen, and that the chain
// refers to it instead of holding a copy.
std::vector<const Certificate*> addresses(const IssuerChain& chain) {
    std::vector<const Certificate*> out;
    for (const Certificate& c : chain.chain) out.push_back(&c);
    return out;
}

// `tm` counts years from 1900 and months from 0, so March 2024 becomes 124 and 2. `timegm` reads
// the fields as UTC, which keeps the local time zone out of the result.
std::time_t unix_seconds(const UtcDateTime& t) {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    return timegm(&tm);
}

// Going through Unix seconds carries over every field: 23:59:59 plus one second becomes 00:00:00
// of the next day, even across a month or year end.
UtcDateTime plus_seconds(const UtcDateTime& t, long seconds) {
    std::tm tm{};
    const std::time_t moved = unix_seconds(t) + seconds;
    gmtime_r(&moved, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// `a` is the refused issuer and `b` the certificate it would have vouched for, in the order of the
// placeholders.
std::string verdict_text(std::string_view template_text, const char* a, const char* b) {
    return message_with_argument(template_text, argument::Pair{a, b}).text;
}

TEST(CertificateChain, RootIntermediateSigner) {
    Pki pki;
    // The root outlives the intermediate, so that its end is the chain's.
    const Certificate root = pki.make("Root", "root", "", kRootExt, "", 60);
    const Certificate intermediate = pki.make("Intermediate", "inter", "Root", kIntermediateExt);
    const Certificate signer = pki.make("Signer", "signer", "Intermediate", kSignerExt);
    // The signer itself is in the pool and the root comes before the intermediate, so the order of
    // the candidates cannot produce the right chain by chance.
    const Certificate candidates[] = {signer, root, intermediate};

    const IssuerChain chain = verify_issuer_chain(signer, candidates, std::nullopt);
    EXPECT_EQ(addresses(chain),
              (std::vector<const Certificate*>{&signer, &candidates[2], &candidates[1]}));
    EXPECT_FALSE(chain.verdict.has_value());
    EXPECT_TRUE(pki.openssl_verifies("Signer", "Root", {"Intermediate"}));
    EXPECT_TRUE(certificate_signed_by(root, root));
    EXPECT_FALSE(certificate_signed_by(signer, root));

    // A self-signed signer, and a signer whose issuer is missing.
    EXPECT_EQ(verify_issuer_chain(root, candidates, std::nullopt).chain.size(), 1u);
    // The first two candidates are the signer and the root. Neither has the subject name
    // Intermediate, so nothing is examined further and there is no verdict.
    const IssuerChain orphan = verify_issuer_chain(signer, std::span(candidates, 2), std::nullopt);
    EXPECT_EQ(orphan.chain.size(), 1u);
    EXPECT_FALSE(orphan.verdict.has_value());

    // Validity to the second, at the intermediate.
    const IssuerChain at_end = verify_issuer_chain(signer, candidates, intermediate.not_after);
    EXPECT_EQ(at_end.chain.size(), 3u);
    const IssuerChain after =
        verify_issuer_chain(signer, candidates, plus_seconds(intermediate.not_after, 1));
    // The refused intermediate ends the walk, so the root is not reached although it is still
    // valid.
    EXPECT_EQ(after.chain.size(), 1u);
    ASSERT_TRUE(after.verdict.has_value());
    EXPECT_EQ(after.verdict->text, verdict_text(kValidityVerdict, "Intermediate", "Signer"));
    // openssl checks every certificate at that time and counts the very end
    // as expired, so the rules coincide a second before and after it.
    const std::string at_end_option =
        "-attime " + std::to_string(unix_seconds(intermediate.not_after) - 1);
    const std::string after_option =
        "-attime " + std::to_string(unix_seconds(intermediate.not_after) + 1);
    EXPECT_TRUE(pki.openssl_verifies("Signer", "Root", {"Intermediate"}, at_end_option));
    EXPECT_FALSE(pki.openssl_verifies("Signer", "Root", {"Intermediate"}, after_option));
    EXPECT_TRUE(valid_at(intermediate, intermediate.not_before));
    EXPECT_FALSE(valid_at(intermediate, plus_seconds(intermediate.not_before, -1)));
}

TEST(CertificateChain, RefusedIssuers) {
    Pki pki;
    const Certificate root = pki.make("Root", "root", "", kRootExt);
    // Three certificates of one intermediate key and name, differing only in
    // what they allow.
    const Certificate not_ca =
        pki.make("Intermediate", "inter", "Root", "basicConstraints=CA:FALSE", "NotCa");
    // A CA by its constraints, yet its key usage lacks keyCertSign, so the second test in
    // `refusal` turns it down with the same verdict.
    const Certificate no_cert_sign =
        pki.make("Intermediate", "inter", "Root",
                 "basicConstraints=CA:TRUE\nkeyUsage=digitalSignature", "NoSign");
    // One harmless extension makes this a version 3 certificate without basic constraints, which
    // rules out the fallback for old versions.
    const Certificate v3_without_constraints =
        pki.make("Intermediate", "inter", "Root", "subjectKeyIdentifier=hash", "Bare");
    const Certificate good = pki.make("Intermediate", "inter", "Root", kIntermediateExt);
    // Same name, other key: its signature on the signer does not verify.
    const Certificate impostor =
        pki.make("Intermediate", "other", "Root", kIntermediateExt, "Impostor");
    // Issued through the file written for `good`. The refused three share its name and key, so the
    // signature verifies under each of them and only `refusal` tells them apart.
    const Certificate signer = pki.make("Signer", "signer", "Intermediate", kSignerExt);
    const std::string not_a_ca = verdict_text(kNotACaVerdict, "Intermediate", "Signer");

    for (const Certificate& refused : {not_ca, no_cert_sign, v3_without_constraints}) {
        const Certificate alone[] = {refused, root};
        const IssuerChain chain = verify_issuer_chain(signer, alone, std::nullopt);
        EXPECT_EQ(chain.chain.size(), 1u);
        ASSERT_TRUE(chain.verdict.has_value());
        EXPECT_EQ(chain.verdict->text, not_a_ca);
        EXPECT_EQ(chain.verdict->template_text, kNotACaVerdict);
    }
    // Refused, then accepted: no verdict. The impostor is skipped silently.
    const Certificate mixed[] = {impostor, not_ca, good, root};
    // The impostor fails the signature check, `not_ca` sets a verdict, and `good` clears it and
    // takes the place.
    const IssuerChain chain = verify_issuer_chain(signer, mixed, std::nullopt);
    EXPECT_EQ(addresses(chain), (std::vector<const Certificate*>{&signer, &mixed[2], &mixed[3]}));
    EXPECT_FALSE(chain.verdict.has_value());
    const Certificate only_impostor[] = {impostor};
    EXPECT_FALSE(verify_issuer_chain(signer, only_impostor, std::nullopt).verdict.has_value());
    EXPECT_FALSE(pki.openssl_verifies("Signer", "Root", {"NotCa"}));
}

TEST(CertificateChain, CrossSignedPairEndsWhereACertificateWouldComeTwice) {
    Pki pki;
    // The result is dropped because only the file is needed, to sign A. The candidates hold the
    // other B certificate, the one issued by A.
    pki.make("B", "b", "", kRootExt, "SelfSignedB");
    const Certificate a = pki.make("A", "a", "SelfSignedB", kRootExt);
    const Certificate b = pki.make("B", "b", "A", kRootExt, "BByA");
    const Certificate signer = pki.make("Signer", "signer", "A", kSignerExt);
    // A and B vouch for each other; the walk stops when A would enter again
    // instead of running on to the length limit.
    const Certificate candidates[] = {a, b, signer};
    // The signer leads to A and A to B. B names A as issuer, but A is already in the chain and is
    // skipped before any signature check, so the walk ends at three with no verdict.
    const IssuerChain chain = verify_issuer_chain(signer, candidates, std::nullopt);
    EXPECT_EQ(addresses(chain),
              (std::vector<const Certificate*>{&signer, &candidates[0], &candidates[1]}));
    EXPECT_FALSE(chain.verdict.has_value());
}

TEST(CertificateChain, PathLengthAndVersion1Root) {
    Pki pki;
    const Certificate root = pki.make("Root", "root", "", "");
    // Makes sure that openssl left the version field out; otherwise the test would not reach the
    // rule for old roots.
    EXPECT_EQ(root.version, 0u);
    const Certificate upper = pki.make("Upper", "upper", "Root", kIntermediateExt);
    const Certificate lower =
        pki.make("Lower", "lower", "Upper",
                 "basicConstraints=critical,CA:TRUE\nkeyUsage=critical,keyCertSign");
    const Certificate signer = pki.make("Signer", "signer", "Lower", kSignerExt);
    const Certificate direct = pki.make("Direct", "direct", "Upper", kSignerExt);
    const Certificate candidates[] = {root, upper, lower};

    // pathlen 0 with no CA below it is fine; a version 1 root that signed
    // itself is a CA.
    const IssuerChain short_chain = verify_issuer_chain(direct, candidates, std::nullopt);
    EXPECT_EQ(addresses(short_chain),
              (std::vector<const Certificate*>{&direct, &candidates[1], &candidates[0]}));
    EXPECT_FALSE(short_chain.verdict.has_value());

    // An accepted issuer followed by a refused grand-issuer keeps the verdict.
    const IssuerChain long_chain = verify_issuer_chain(signer, candidates, std::nullopt);
    // Lower is accepted first, so Upper meets a chain of 2, and 2 - 1 = 1 exceeds its path length
    // of 0.
    EXPECT_EQ(addresses(long_chain), (std::vector<const Certificate*>{&signer, &candidates[2]}));
    ASSERT_TRUE(long_chain.verdict.has_value());
    EXPECT_EQ(long_chain.verdict->text, verdict_text(kPathLengthVerdict, "Upper", "Lower"));
    EXPECT_FALSE(pki.openssl_verifies("Signer", "Root", {"Upper", "Lower"}));
    EXPECT_TRUE(pki.openssl_verifies("Direct", "Root", {"Upper"}));
}

TEST(CertificateChain, ManyIssuerNamedCandidatesStayPrompt) {
    Pki pki;
    const Certificate signer = pki.make("Signer", "signer", "", kSignerExt);
    Certificate bogus = signer;
    bogus.subject = signer.issuer;
    // An 8192-bit odd modulus with an exponent near 2^33: the dearest check.
    ByteBuffer modulus(1024, 0xC5);
    // The modulus is big-endian, so the last octet decides that it is odd.
    modulus.back() = 0x01;
    bogus.public_key = key::Rsa{modulus, testing::hex("01 ff ff ff ff")};
    // The signer must name another issuer so that the walk looks for one.
    Certificate orphan = signer;
    // Flipping one bit of the encoded issuer makes it differ from the subject; otherwise
    // `self_issued` would end the walk at once.
    orphan.issuer.der.back() ^= 0x01;
    bogus.subject = orphan.issuer;
    std::vector<Certificate> candidates(5000, bogus);
    // Two octets are enough to tell 5000 candidates apart: 4999 is 0x1387 and gives 13 87.
    for (std::size_t i = 0; i < candidates.size(); ++i)
        candidates[i].serial = {static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)};
    orphan.signature_algorithm = testing::hex("30 0d 06 09 2a 86 48 86 f7 0d 01 01 0b 05 00");
    // As long as the 1024-octet modulus, and smaller in value because 0x33 is below its first
    // octet 0xC5, so neither length nor range rules the signature out.
    orphan.signature_value = ByteBuffer(1024, 0x33);
    const auto start = std::chrono::steady_clock::now();
    // All 5000 candidates match by name and fail on the signature; the walk returns at the 64th
    // failure, which is what the time limit below relies on.
    const IssuerChain chain = verify_issuer_chain(orphan, candidates, std::nullopt);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(chain.chain.size(), 1u);
    EXPECT_LT(elapsed, std::chrono::seconds(1));
}

TEST(CertificateChain, SignerUsage) {
    struct Case {
        const char* name;
        std::optional<std::uint16_t> key_usage;
        std::optional<std::vector<std::string>> eku;
        std::vector<std::string> critical;
        std::optional<std::string> finding;
    };
    // The key usage and extended key usage cases separate an absent extension (`nullopt`) from a
    // present one. The keyEncipherment case has a fitting purpose, so its finding can come from
    // key usage alone.
    const Case cases[] = {
        {"digital signature", 1u << 0, std::nullopt, {}, std::nullopt},
        {"non-repudiation with codeSigning",
         1u << 1,
         std::vector<std::string>{"1.3.6.1.5.5.7.3.3"},
         {},
         std::nullopt},
        {"keyEncipherment only",
         1u << 2,
         std::vector<std::string>{"1.3.6.1.5.5.7.3.36"},
         {},
         std::string(kKeyUsageFinding)},
        {"serverAuth only",
         std::nullopt,
         std::vector<std::string>{"1.3.6.1.5.5.7.3.1"},
         {},
         std::string(kExtendedKeyUsageFinding)},
        {"unreadable extended key usage",
         std::nullopt,
         std::vector<std::string>{},
         {},
         std::string(kExtendedKeyUsageFinding)},
        {"unknown critical extensions",
         std::nullopt,
         std::nullopt,
         {"1.2.3", "1.2.4"},
         "The signer's certificate has critical extensions Tessolan does not recognize (1.2.3, "
         "1.2.4)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A default certificate will do, since the check reads just the three fields set here.
        Certificate certificate;
        certificate.key_usage = c.key_usage;
        certificate.extended_key_usage = c.eku;
        certificate.unknown_critical_extensions = c.critical;
        const auto finding = check_signer_certificate_usage(certificate);
        EXPECT_EQ(finding ? std::optional(finding->text) : std::nullopt, c.finding);
    }
    Certificate key_encipherment;
    key_encipherment.key_usage = 1u << 2;
    // The clause loses both the opening words about the signer and the final period, so that it
    // can be put inside a longer sentence.
    EXPECT_EQ(
        usage_problem_clause(key_encipherment),
        "it does not allow digital signatures (its key usage has neither digital signature nor "
        "non-repudiation)");
    EXPECT_EQ(usage_problem_clause(Certificate{}), std::nullopt);
}

}  // namespace
}  // namespace ts::sign
