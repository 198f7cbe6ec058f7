/*
 * Follows new protection from the request to the reopened document. The parameters written at each
 * level are compared with fixed expectations, then given to `open_security_handler` with user,
 * owner, empty or absent passwords. Requests come from one helper with a fixed seed, so results
 * repeat exactly and a difference between two of them comes from the setting a test changed. The
 * derivation from the seed and the drawing of a fresh one are tested separately at the end.
 */
#include "crypt/protection.hpp"

#include <gtest/gtest.h>

#include "crypt/aes_cbc.hpp"

namespace ts::crypt {
namespace {

const std::string kFileId = "0123456789abcdef";

ProtectionSeed seed_of(std::uint8_t first) {
    ProtectionSeed seed{};
    // Bytes count up from `first`, so seeds with different starts differ at every position; the
    // cast lets the count wrap after 255.
    for (std::size_t i = 0; i < seed.size(); ++i) seed[i] = static_cast<std::uint8_t>(first + i);
    return seed;
}

ProtectionSettings settings(ProtectionLevel level, const char* user, const char* owner) {
    ProtectionSettings s;
    s.seed = seed_of(7);
    s.user_password = user;
    s.owner_password = owner;
    // A partial grant, so that /P is neither the value for everything nor the one for nothing.
    s.permissions = kPermPrint | kPermCopy;
    s.level = level;
    return s;
}

// LevelsDecideTheParameters pairs this list with its `expected` table by position, so the two must
// keep the same order.
constexpr ProtectionLevel kLevels[] = {ProtectionLevel::Rc4_40, ProtectionLevel::Rc4_128,
                                       ProtectionLevel::Aes128, ProtectionLevel::Aes256};

TEST(PermissionValue, KeepsOnlyTheEightBitsAndSetsReservedOnes) {
    EXPECT_EQ(permission_value(-1), -4);
    EXPECT_EQ(permission_value(0), -3904);
    // 64 and 128 are set in -3904 already, being reserved bits that must be one, while 1 and 2 are
    // masked away. The result is therefore the same as for 0.
    EXPECT_EQ(permission_value(2 | 1 | 64 | 128), -3904);  // bits 1, 2, 7, 8 are not requests
    EXPECT_EQ(permission_value(kPermPrint | kPermPrintHighQuality), -3904 | 4 | 2048);
}

TEST(EncryptForSave, LevelsDecideTheParameters) {
    struct Expected {
        std::int64_t v, r, length;
        std::vector<CryptFilterEntry> filters;
        const char* stream_filter;
    };
    const Expected expected[] = {
        {1, 2, 40, {}, ""},
        {2, 3, 128, {}, ""},
        {4, 4, 128, {{"StdCF", CryptMethod::AESV2}}, "StdCF"},
        {5, 6, 256, {{"StdCF", CryptMethod::AESV3}}, "StdCF"},
    };
    for (std::size_t i = 0; i < std::size(kLevels); ++i) {
        ProtectionSettings request = settings(kLevels[i], "u", "o");
        // Switched off at every level to show that only the AES levels heed the request.
        request.encrypt_metadata = false;
        const SecurityHandler h = encrypt_for_save(request, kFileId);
        const EncryptParams& p = h.params;
        SCOPED_TRACE(p.r);
        EXPECT_EQ(p.filter, "Standard");
        EXPECT_EQ(p.v, expected[i].v);
        EXPECT_EQ(p.r, expected[i].r);
        EXPECT_EQ(p.length, expected[i].length);
        EXPECT_EQ(p.crypt_filters, expected[i].filters);
        EXPECT_EQ(p.stream_filter, expected[i].stream_filter);
        EXPECT_EQ(p.string_filter, expected[i].stream_filter);
        EXPECT_EQ(p.embedded_file_filter, "");
        EXPECT_EQ(p.encrypt_metadata, p.r < 4);  // the RC4 levels always encrypt metadata
        EXPECT_EQ(p.p, -3904 | kPermPrint | kPermCopy);
        EXPECT_EQ(p.file_id, kFileId);
        EXPECT_FALSE(h.restricted);
        // Lengths are in bits: 40, 128, 128 and 256 make file keys of 5, 16, 16 and 32 bytes.
        EXPECT_EQ(h.file_key.size(), static_cast<std::size_t>(p.length / 8));
        // The 48 bytes at revision 6 are a 32-byte hash and two 8-byte salts. Below that the
        // entries are 32 bytes, and /OE, /UE and /Perms stay empty.
        EXPECT_EQ(p.o.size(), p.r == 6 ? 48u : 32u);
        EXPECT_EQ(p.u.size(), p.r == 6 ? 48u : 32u);
        EXPECT_EQ(p.oe.size(), p.r == 6 ? 32u : 0u);
        EXPECT_EQ(p.ue.size(), p.r == 6 ? 32u : 0u);
        EXPECT_EQ(p.perms.size(), p.r == 6 ? 16u : 0u);
    }
}

TEST(EncryptForSave, OpensWithBothPasswordsAtEveryLevel) {
    for (ProtectionLevel level : kLevels) {
        const SecurityHandler made =
            encrypt_for_save(settings(level, "open me", "own me"), kFileId);
        SCOPED_TRACE(made.params.r);
        const auto user = open_security_handler(made.params, "open me");
        ASSERT_TRUE(user.has_value());
        // The handler made for saving is unrestricted, but the same parameters opened with the
        // user password are not: the restriction comes from which password matched.
        EXPECT_TRUE(user->restricted);
        EXPECT_EQ(user->file_key, made.file_key);
        const auto owner = open_security_handler(made.params, "own me");
        ASSERT_TRUE(owner.has_value());
        EXPECT_FALSE(owner->restricted);
        // With no password given the document must stay closed, since its user password is not
        // empty.
        EXPECT_FALSE(open_security_handler(made.params, std::nullopt).has_value());
    }
}

// Without a permissions password the open password is the owner password, at
// every level: the empty password must never give full access.
TEST(EncryptForSave, EmptyOwnerPasswordFallsBackToTheUserPassword) {
    for (ProtectionLevel level : kLevels) {
        for (const char* owner : {"", "\u0416"}) {  // the second has no PDFDocEncoding form
            // At AES-256 the second owner password survives SASLprep and is a real password, so
            // only the empty one falls back to the user password there.
            if (level == ProtectionLevel::Aes256 && *owner != '\0') continue;
            const SecurityHandler made =
                encrypt_for_save(settings(level, "secret", owner), kFileId);
            SCOPED_TRACE(made.params.r);
            const auto opened = open_security_handler(made.params, "secret");
            ASSERT_TRUE(opened.has_value());
            // Full access under the user password shows that the owner entry was made from it.
            EXPECT_FALSE(opened->restricted);
            const auto empty = open_security_handler(made.params, "");
            ASSERT_FALSE(empty.has_value());
            EXPECT_EQ(empty.error().kind(), CryptError::Kind::IncorrectPassword);
        }
    }
    // An owner password that SASLprep maps to nothing counts as empty too.
    const SecurityHandler soft =
        encrypt_for_save(settings(ProtectionLevel::Aes256, "secret", "\u00ad"), kFileId);
    // The raw owner password is not empty, only its prepared form is. A test for emptiness on the
    // raw text would have let the empty password open as owner.
    EXPECT_FALSE(open_security_handler(soft.params, "").has_value());
}

TEST(EncryptForSave, Aes256PermsSealsPAndTheMetadataFlag) {
    for (bool encrypt_metadata : {true, false}) {
        ProtectionSettings request = settings(ProtectionLevel::Aes256, "u", "o");
        request.encrypt_metadata = encrypt_metadata;
        const SecurityHandler h = encrypt_for_save(request, kFileId);
        const std::string block = aes_cbc_decrypt_data(h.file_key, {}, h.params.perms, false);
        ASSERT_EQ(block.size(), 16u);
        // Printing and copying are 4 | 16 = 0x14, which makes /P 0xFFFFF0D4. Stored low byte first
        // that is D4 F0 FF FF, and four fixed FF bytes follow.
        EXPECT_EQ(block.substr(0, 8), std::string("\xD4\xF0\xFF\xFF\xFF\xFF\xFF\xFF", 8));
        EXPECT_EQ(block[8], encrypt_metadata ? 'T' : 'F');
        EXPECT_EQ(block.substr(9, 3), "adb");
        // The filler is derived from the seed as well, so even these bytes can be predicted here.
        EXPECT_EQ(block.substr(12), derive_bytes(request.seed, "perms", 4));
    }
}

TEST(EncryptForSave, Aes128WithoutMetadataEncryptionChangesTheKey) {
    ProtectionSettings request = settings(ProtectionLevel::Aes128, "u", "o");
    const SecurityHandler with = encrypt_for_save(request, kFileId);
    request.encrypt_metadata = false;
    const SecurityHandler without = encrypt_for_save(request, kFileId);
    // At revision 4 the metadata flag goes into the key derivation. A reader has to take it from
    // the parameters to reach the same key, which the opening below confirms.
    EXPECT_NE(with.file_key, without.file_key);
    const auto opened = open_security_handler(without.params, "u");
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->file_key, without.file_key);
}

TEST(EncryptForSave, SameRequestGivesSameBytesAndSeedChangesAes256Values) {
    for (ProtectionLevel level : kLevels) {
        const ProtectionSettings request = settings(level, "u", "o");
        const SecurityHandler a = encrypt_for_save(request, kFileId);
        const SecurityHandler b = encrypt_for_save(request, kFileId);
        EXPECT_EQ(a.params, b.params);
        EXPECT_EQ(a.file_key, b.file_key);
    }
    // Only AES-256 is tried with a second seed; at the other levels the passwords, the parameters
    // and the file identifier decide everything.
    ProtectionSettings other = settings(ProtectionLevel::Aes256, "u", "o");
    const SecurityHandler first = encrypt_for_save(other, kFileId);
    other.seed = seed_of(8);
    const SecurityHandler second = encrypt_for_save(other, kFileId);
    EXPECT_NE(first.file_key, second.file_key);
    // The passwords are the same in both requests, so /U and /O differ through their salts alone.
    EXPECT_NE(first.params.u, second.params.u);
    EXPECT_NE(first.params.o, second.params.o);
}

TEST(DeriveBytes, LabelsSeparateAndCountIsCappedAt32) {
    const ProtectionSeed seed = seed_of(1);
    const std::string full = derive_bytes(seed, "salts", 32);
    EXPECT_EQ(full.size(), 32u);
    // A SHA-256 digest has 32 bytes, so asking for 100 yields those 32 and no error.
    EXPECT_EQ(derive_bytes(seed, "salts", 100), full);
    // A shorter request is a prefix of a longer one under the same label, so values that must stay
    // independent need labels of their own.
    EXPECT_EQ(derive_bytes(seed, "salts", 4), full.substr(0, 4));
    EXPECT_NE(derive_bytes(seed, "perms", 32), full);
    EXPECT_NE(derive_bytes(seed_of(2), "salts", 32), full);
}

TEST(NewFileIdentifier, IsDerivedFromTheSeedApartFromTheKeys) {
    const ProtectionSeed seed = seed_of(3);
    const std::string id = new_file_identifier(seed);
    EXPECT_EQ(id.size(), 16u);
    EXPECT_EQ(new_file_identifier(seed), id);
    // The identifier follows the seed, so a new seed gives the document a new identity.
    EXPECT_NE(new_file_identifier(seed_of(4)), id);
    const SecurityHandler h = encrypt_for_save(settings(ProtectionLevel::Aes256, "u", "o"), id);
    EXPECT_EQ(h.file_key.find(id), std::string::npos);
    EXPECT_NE(h.file_key.substr(0, 16), id);
}

TEST(DrawProtectionSeed, GivesFreshBytes) {
    const auto a = draw_protection_seed();
    const auto b = draw_protection_seed();
    ASSERT_TRUE(a && b);
    // Two draws of 32 random bytes are equal with negligible probability, so a match would mean
    // that the buffer was not filled afresh.
    EXPECT_NE(*a, *b);
}

}  // namespace
}  // namespace ts::crypt
