// Password tests against parameters made by qpdf's own key derivation, an
// implementation independent of ours.
#include "crypt/security_handler.hpp"

#include <gtest/gtest.h>
#include <openssl/evp.h>

// Makes encryption parameters with qpdf, opens them through open_security_handler, and checks the
// file key, the restricted flag, the accepted password and the error text. rc4_params builds
// revisions 2 to 4 and aes256_params revisions 5 and 6; the reference key comes from qpdf_rc4_key
// for the first group and from qpdf's own output for the second. Several tests then alter a copy
// of good parameters, so that the altered field explains the result. The last test restricts
// OpenSSL for the whole process and must lift that before it opens documents again. The macro has
// to stand before the qpdf include, because the preprocessor applies it only to what follows.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>

#include "crypt/aes_cbc.hpp"
#include "crypt/protection.hpp"

namespace ts::crypt {
namespace {

const std::string kHandlerFileId =
    "\x8a\x01\x7f\x00\xd3\x55\x10\xfe\x42\x42\x9c\x00\x01\x02\x03\x04";

// Inputs for revisions 2 to 4. Revision 4 belongs here because it shares their password scheme,
// although rc4_params gives it an AES crypt filter.
struct Rc4Case {
    int r;
    int key_bytes;
    const char* user;
    const char* owner;
    int p;
    bool encrypt_metadata;
};

// Only 2 and 3 are told apart; whatever else is passed yields 4, so callers must keep to revisions
// 2, 3 and 4.
int v_for(int r) { return r == 2 ? 1 : r == 3 ? 2 : 4; }

// Fills the plain fields first and lets qpdf derive /O and /U from them, so a field changed
// afterwards no longer agrees with those two values. Tests use this on purpose to imitate
// inconsistent dictionaries.
EncryptParams rc4_params(const Rc4Case& c) {
    EncryptParams params;
    params.filter = "Standard";
    params.v = v_for(c.r);
    params.r = c.r;
    // /Length counts bits: 5 bytes give 40, 16 bytes give 128.
    params.length = c.key_bytes * 8;
    params.p = c.p;
    params.encrypt_metadata = c.encrypt_metadata;
    // The file id is hashed into the key at these revisions, so it must equal the one handed to
    // qpdf below.
    params.file_id = kHandlerFileId;
    // Revision 4 finds its cipher through a named crypt filter; the earlier revisions leave the
    // filter map as it is by default.
    if (c.r == 4) {
        params.crypt_filters = {{"StdCF", CryptMethod::AESV2}};
        params.stream_filter = params.string_filter = "StdCF";
    }
    // Writes params.o and params.u in place and reads params.v, which must therefore be set by
    // now.
    QPDF::compute_encryption_O_U(c.user, c.owner, params.v, c.r, c.key_bytes, c.p,
                                 c.encrypt_metadata, kHandlerFileId, params.o, params.u);
    return params;
}

// Derives the reference key from the user password. It needs parameters whose /O is already
// filled, since /O is part of the hash. The key length is taken from the case and not from
// params.length, so a test may falsify params.length and still get the key the document was really
// made with.
std::string qpdf_rc4_key(const Rc4Case& c, const EncryptParams& params) {
    QPDF::EncryptionData data(v_for(c.r), c.r, c.key_bytes, c.p, params.o, params.u, "", "", "",
                              kHandlerFileId, c.encrypt_metadata);
    return QPDF::compute_encryption_key(c.user, data);
}

// The file key at these revisions is random and merely sealed under the passwords, so it can't be
// recomputed from the arguments. A test that compares keys has to receive it through qpdf_key from
// the same call that made the parameters.
EncryptParams aes256_params(int r, const char* user, const char* owner, int p,
                            std::string* qpdf_key = nullptr) {
    EncryptParams params;
    params.filter = "Standard";
    params.v = 5;
    params.r = r;
    params.length = 256;
    params.p = p;
    params.file_id = kHandlerFileId;
    params.crypt_filters = {{"StdCF", CryptMethod::AESV3}};
    params.stream_filter = params.string_filter = "StdCF";
    std::string key;
    // One call fills /O, /U, /OE, /UE and /Perms around a single 32-byte key; values taken from
    // two calls would not fit together.
    QPDF::compute_encryption_parameters_V5(user, owner, 5, r, 32, p, true, kHandlerFileId, key,
                                           params.o, params.u, params.oe, params.ue, params.perms);
    if (qpdf_key) *qpdf_key = key;
    return params;
}

// ASSERT_FALSE leaves only this helper when it fails, which keeps error() from being read on a
// result that holds a value; the calling test runs on.
void expect_error(const std::expected<SecurityHandler, CryptError>& result, const char* text) {
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().message(), text);
}

TEST(OpenSecurityHandler, Rc4FamilyTestsOwnerThenUser) {
    // The last two cases differ only in encrypt_metadata, which changes the key at revision 4.
    const Rc4Case cases[] = {
        {2, 5, "user", "owner", -44, true},
        {3, 16, "open sesame", "full access", -1028, true},
        {4, 16, "user", "owner", -4, true},
        {4, 16, "user", "owner", -4, false},
    };
    for (const Rc4Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "R" << c.r << " " << c.key_bytes * 8 << " bits");
        const EncryptParams params = rc4_params(c);
        const std::string key = qpdf_rc4_key(c, params);
        ASSERT_EQ(key.size(), static_cast<std::size_t>(c.key_bytes));

        // The reference key was derived from the user password, so equality here shows that the
        // owner password leads to the same key and not to one of its own.
        const auto owner = open_security_handler(params, c.owner);
        ASSERT_TRUE(owner.has_value());
        EXPECT_FALSE(owner->restricted);
        EXPECT_EQ(owner->file_key, key);
        EXPECT_EQ(owner->params, params);

        const auto user = open_security_handler(params, c.user);
        ASSERT_TRUE(user.has_value());
        EXPECT_TRUE(user->restricted);
        EXPECT_EQ(user->file_key, key);

        expect_error(open_security_handler(params, "wrong"), "the password is incorrect");
        // An absent password is tried as the empty one, which matches neither password in these
        // cases.
        expect_error(open_security_handler(params, std::nullopt), "the password is incorrect");
    }
}

TEST(OpenSecurityHandler, EmptyPasswordsOpenWithoutAPassword) {
    const EncryptParams restricted = rc4_params({3, 16, "", "owner", -4, true});
    const auto opened = open_security_handler(restricted, std::nullopt);
    ASSERT_TRUE(opened.has_value());
    EXPECT_TRUE(opened->restricted);

    // With both passwords empty either would match. The owner password is tested first, so the
    // document opens unrestricted.
    const EncryptParams open = rc4_params({3, 16, "", "", -4, true});
    const auto full = open_security_handler(open, std::nullopt);
    ASSERT_TRUE(full.has_value());
    EXPECT_FALSE(full->restricted);

    const EncryptParams r6 = aes256_params(6, "", "owner", -4);
    const auto aes = open_security_handler(r6, "");
    ASSERT_TRUE(aes.has_value());
    EXPECT_TRUE(aes->restricted);
}

// User passwords only: below 128 bits qpdf's owner key hashes a cut digest
// where the standard hashes the whole one.
TEST(OpenSecurityHandler, KeyLengthIsClampedAndMissingLengthMeans40Bits) {
    // key_bytes is the length the key is made with, length is what the dictionary claims in bits.
    struct Case {
        int key_bytes;
        std::int64_t length;
    };
    // 0 and -8 count as 40 bits, 256 is cut to 128, and 47 rounds down to whole bytes: 47 / 8
    // gives 5. 48 and 80 are taken as they are, 6 and 10 bytes.
    for (const Case& c :
         {Case{5, 0}, Case{5, -8}, Case{16, 256}, Case{5, 47}, Case{6, 48}, Case{10, 80}}) {
        const Rc4Case rc4 = {3, c.key_bytes, "u", "o", -4, true};
        EncryptParams params = rc4_params(rc4);
        params.length = c.length;
        const auto opened = open_security_handler(params, "u");
        ASSERT_TRUE(opened.has_value()) << c.length;
        EXPECT_EQ(opened->file_key, qpdf_rc4_key(rc4, params)) << c.length;
    }
}

// /Length absent reads as 40 bits, yet such files are mostly written with
// 128-bit keys: that length is tried when 40 bits fail.
TEST(OpenSecurityHandler, Revision3At40BitsFallsBackTo128) {
    const Rc4Case rc4 = {3, 16, "u", "o", -4, true};
    EncryptParams params = rc4_params(rc4);
    const std::string key = qpdf_rc4_key(rc4, params);
    // /O and /U were made with 16 bytes; from here on only the stated length says 40 bits.
    params.length = 40;
    for (const char* password : {"u", "o"}) {
        const auto opened = open_security_handler(params, password);
        ASSERT_TRUE(opened.has_value()) << password;
        EXPECT_EQ(opened->file_key, key);
        // The stated length stays at 40 although the key has 16 bytes, so the real key length must
        // be read from file_key.
        EXPECT_EQ(opened->params.length, 40);
        EXPECT_EQ(opened->restricted, std::string(password) == "u");
    }
    EXPECT_FALSE(open_security_handler(params, "wrong"));
    // verify_password opens the stored parameters anew, still with length 40, so it has to go
    // through the same fallback to arrive at an equal key.
    EXPECT_TRUE(verify_password(*open_security_handler(params, "u"), "o"));
}

TEST(OpenSecurityHandler, Revision4WithoutMetadataMarkerInTheKeyStillOpens) {
    const Rc4Case with_marker_absent = {4, 16, "user", "owner", -4, true};
    EncryptParams params = rc4_params(with_marker_absent);
    params.encrypt_metadata = false;  // the dictionary says false, the key was made as if true
    // Both passwords are tried because the owner path also ends in the user key derivation, where
    // the metadata marker counts.
    for (const char* password : {"user", "owner"}) {
        const auto opened = open_security_handler(params, password);
        ASSERT_TRUE(opened.has_value()) << password;
        EXPECT_EQ(opened->file_key, qpdf_rc4_key(with_marker_absent, params));
        // The dictionary's value is kept even though the key matched under the opposite one.
        EXPECT_FALSE(opened->params.encrypt_metadata);
    }
}

TEST(OpenSecurityHandler, UncodedCharactersAreDroppedFirstThenTriedAsUtf8) {
    // Dropping all six letters leaves an empty first candidate, which matches neither the user
    // password nor "x".
    const std::string cyrillic = "\u041f\u0430\u0440\u043e\u043b\u044c";
    // Stored as the UTF-8 bytes: only the second candidate matches.
    const auto utf8 =
        open_security_handler(rc4_params({3, 16, cyrillic.c_str(), "x", -4, true}), cyrillic);
    ASSERT_TRUE(utf8.has_value());
    EXPECT_TRUE(utf8->restricted);
    // accepted_password shows which candidate matched: the full UTF-8 bytes here, the shortened
    // "ab" below.
    EXPECT_EQ(utf8->accepted_password, cyrillic);
    // Stored with the character dropped: the first candidate matches.
    const auto dropped =
        open_security_handler(rc4_params({3, 16, "ab", "x", -4, true}), "a\u0416b");
    ASSERT_TRUE(dropped.has_value());
    EXPECT_TRUE(dropped->restricted);
    EXPECT_EQ(dropped->accepted_password, "ab");
    // A long UTF-8 owner password counts with its first 32 bytes.
    std::string long_owner;
    // Twenty letters of two bytes each make 40 bytes, so the cut at 32 falls after the sixteenth
    // letter.
    for (int i = 0; i < 20; ++i) long_owner += "\u0416";
    // The string behind c_str() is a temporary that lives until the end of this whole statement,
    // long enough for rc4_params to read it. A Rc4Case stored in a variable would keep a dangling
    // pointer.
    const auto owner = open_security_handler(
        rc4_params({3, 16, "u", long_owner.substr(0, 32).c_str(), -4, true}), long_owner);
    ASSERT_TRUE(owner.has_value());
    EXPECT_FALSE(owner->restricted);
    EXPECT_EQ(owner->accepted_password, long_owner.substr(0, 32));
}

TEST(OpenSecurityHandler, UnsupportedFiltersAndRevisions) {
    EncryptParams params = rc4_params({3, 16, "u", "o", -4, true});
    // A missing /Filter is accepted and handled as the standard one.
    params.filter.clear();
    EXPECT_TRUE(open_security_handler(params, "u").has_value());

    params.filter = "Foo";
    expect_error(open_security_handler(params, "u"), "unsupported security handler: /Filter /Foo");
    // The lone byte is not valid UTF-8, so the message shows the replacement character in its
    // place.
    params.filter = "Bad\xFF";
    expect_error(open_security_handler(params, "u"),
                 "unsupported security handler: /Filter /Bad\uFFFD");

    // 1 and 7 lie just outside the supported range of 2 to 6.
    for (std::int64_t r : {0, 1, 7, -3}) {
        EncryptParams other = params;
        // params still carries the bad filter from above; it is reset so that the revision alone
        // is refused.
        other.filter = "Standard";
        other.r = r;
        expect_error(open_security_handler(other, "u"),
                     ("unsupported security handler: revision " + std::to_string(r)).c_str());
    }
}

TEST(OpenSecurityHandler, AesRevisionsFiveAndSix) {
    for (int r : {5, 6}) {
        SCOPED_TRACE(r);
        std::string key;
        const EncryptParams params = aes256_params(r, "user \u00e9", "owner", -3904, &key);
        const auto owner = open_security_handler(params, "owner");
        ASSERT_TRUE(owner.has_value());
        EXPECT_FALSE(owner->restricted);
        EXPECT_EQ(owner->file_key, key);
        const auto user = open_security_handler(params, "user \u00e9");
        ASSERT_TRUE(user.has_value());
        EXPECT_TRUE(user->restricted);
        EXPECT_EQ(user->accepted_password, "user \u00e9");
        EXPECT_EQ(user->file_key, key);
        expect_error(open_security_handler(params, "User \u00e9"), "the password is incorrect");
    }
}

TEST(OpenSecurityHandler, AesPasswordCountsWithItsFirst127Bytes) {
    const std::string password(200, 'q');
    const EncryptParams params = aes256_params(6, password.substr(0, 127).c_str(), "o", -4);
    EXPECT_TRUE(open_security_handler(params, password).has_value());
    // The 126-byte prefix must fail; otherwise the test would also pass with a cut shorter than
    // 127.
    EXPECT_FALSE(open_security_handler(params, password.substr(0, 126)).has_value());
}

TEST(OpenSecurityHandler, AesValueLengthChecks) {
    const EncryptParams params = aes256_params(6, "user", "owner", -4);

    EncryptParams short_o = params;
    // One byte too few is an error even with the right password.
    short_o.o.resize(47);
    expect_error(open_security_handler(short_o, "user"),
                 "malformed encryption dictionary: /O and /U must be 48 bytes for R5/R6");

    EncryptParams long_o = params;
    // 48 + 79 gives 127 bytes. Extra bytes after the first 48 do no harm, so the length check is a
    // lower bound.
    long_o.o += std::string(79, 'z');
    EXPECT_TRUE(open_security_handler(long_o, "owner").has_value());

    // /UE is looked at only after the user password has matched. A wrong password therefore still
    // reports as incorrect, and the owner password, which unseals /OE, still opens the document.
    EncryptParams short_ue = params;
    short_ue.ue.resize(31);
    expect_error(open_security_handler(short_ue, "user"),
                 "malformed encryption dictionary: /OE or /UE must be 32 bytes");
    expect_error(open_security_handler(short_ue, "other"), "the password is incorrect");
    const auto owner = open_security_handler(short_ue, "owner");
    EXPECT_TRUE(owner.has_value() && !owner->restricted);

    EncryptParams short_oe = params;
    short_oe.oe.clear();
    expect_error(open_security_handler(short_oe, "owner"),
                 "malformed encryption dictionary: /OE or /UE must be 32 bytes");
}

TEST(PermissionBits, PermsNarrowsPAtRevision6AndFailedChecksFallBackToP) {
    const EncryptParams sealed = aes256_params(6, "user", "owner", -3904);
    const auto user = open_security_handler(sealed, "user");
    ASSERT_TRUE(user.has_value());
    Permissions perms = permission_bits(*user);
    EXPECT_EQ(perms.bits, -3904);
    EXPECT_FALSE(perms.full_access);

    // /P loosened after sealing: /Perms still holds the bits.
    EncryptParams loosened = sealed;
    // -4 sets all eight kPerm bits, while the sealed -3904 has them all clear. The document still
    // opens because /P takes no part in the key at revision 6; at revisions 2 to 4 the same change
    // would make the password fail.
    loosened.p = -4;
    const auto reopened = open_security_handler(loosened, "user");
    ASSERT_TRUE(reopened.has_value());
    EXPECT_EQ(permission_bits(*reopened).bits, -3904);

    // /Perms that does not decrypt to a valid block: /P alone.
    SecurityHandler damaged = *reopened;
    // /Perms is one encrypted AES block, so a single flipped bit scrambles the whole of its plain
    // text and the validity check fails.
    damaged.params.perms[10] ^= 0x40;
    EXPECT_EQ(permission_bits(damaged).bits, -4);
    // 15 bytes are less than one AES block, so there is nothing to decrypt.
    damaged.params.perms.resize(15);
    EXPECT_EQ(permission_bits(damaged).bits, -4);

    const auto owner = open_security_handler(sealed, "owner");
    ASSERT_TRUE(owner.has_value());
    EXPECT_TRUE(permission_bits(*owner).full_access);

    // Revision 3 has no /Perms, so /P counts alone. -3900 is -3904 + 4, which leaves printing as
    // the one permission granted.
    const auto rc4 = open_security_handler(rc4_params({3, 16, "u", "o", -3900, true}), "u");
    ASSERT_TRUE(rc4.has_value());
    EXPECT_EQ(permission_bits(*rc4).bits, -3900);
    EXPECT_EQ(permission_bits(*rc4).bits & kPermPrint, kPermPrint);
}

TEST(VerifyPassword, OnlyTheOwnerPasswordUnlocks) {
    for (const EncryptParams& params :
         {rc4_params({3, 16, "user", "owner", -4, true}), aes256_params(6, "user", "owner", -4)}) {
        const auto restricted = open_security_handler(params, "user");
        ASSERT_TRUE(restricted.has_value());
        // The user password does open these parameters, but not as owner, and that is reported
        // like a wrong password.
        expect_error(verify_password(*restricted, "user"), "the password is incorrect");
        expect_error(verify_password(*restricted, "nope"), "the password is incorrect");
        const auto unlocked = verify_password(*restricted, "owner");
        ASSERT_TRUE(unlocked.has_value());
        EXPECT_FALSE(unlocked->restricted);
        EXPECT_EQ(unlocked->file_key, restricted->file_key);
    }
    SecurityHandler odd = *open_security_handler(rc4_params({3, 16, "u", "o", -4, true}), "u");
    // The revision is changed after opening, which shows that verify_password checks the
    // parameters again and passes the error through.
    odd.params.r = 9;
    expect_error(verify_password(odd, "o"), "unsupported security handler: revision 9");
}

// Restricts the default library context to FIPS providers, of which none is
// loaded here, so that no algorithm is offered while it lives.
class NoAlgorithmsOffered {
  public:
    // The null context means the default one, so the restriction reaches every fetch made through
    // it in the process, not just those of the handler.
    NoAlgorithmsOffered() { EVP_set_default_properties(nullptr, "fips=yes"); }
    ~NoAlgorithmsOffered() { EVP_set_default_properties(nullptr, ""); }
};

TEST(OpenSecurityHandler, AMissingAlgorithmIsAnErrorForTheDocument) {
    // Both sets are made before the guard exists, so that qpdf derives them without the
    // restriction.
    const EncryptParams rc4 = rc4_params({3, 16, "u", "o", -4, true});
    const EncryptParams aes256 = aes256_params(6, "u", "o", -4);
    {
        // The inner block ends the guard's life before the checks after it, which need the
        // algorithms back.
        NoAlgorithmsOffered fips_only;
        expect_error(open_security_handler(rc4, "u"),
                     "unsupported security handler: MD5 is not offered by the system's "
                     "cryptography library");
        expect_error(open_security_handler(aes256, "u"),
                     "unsupported security handler: SHA2-256 is not offered by the system's "
                     "cryptography library");
        EXPECT_EQ(protection_unavailable(ProtectionLevel::Rc4_40)->detail(),
                  "MD5 is not offered by the system's cryptography library");
        EXPECT_TRUE(protection_unavailable(ProtectionLevel::Aes256));
    }
    // The same parameters open again, so a failed algorithm lookup must not be remembered.
    EXPECT_TRUE(open_security_handler(rc4, "u"));
    EXPECT_TRUE(open_security_handler(aes256, "u"));
    EXPECT_FALSE(protection_unavailable(ProtectionLevel::Aes128));
}

}  // namespace
}  // namespace ts::crypt
