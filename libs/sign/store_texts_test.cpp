/*
 * Pins the exact wording of store failures, key group phrases and identity ids. The failure texts
 * are checked from one table, whose rows pair a StoreFailure with the full string expected, number
 * included. A change to a text in the code therefore has to be made here as well.
 */
#include "sign/store_texts.hpp"

#include <gtest/gtest.h>

#include "sign/test_bytes.hpp"

namespace ts::sign {
namespace {

// Covers each code that has its own text, both ends of the smart card range, codes without a text,
// and the two kinds that carry no Windows code.
TEST(StoreErrorText, CodesAndOwnFailures) {
    using Kind = StoreFailure::Kind;
    struct Case {
        StoreFailure failure;
        std::string text;
    };
    // Three codes share this text and three share the next one, so each is written once and the
    // rows add their own number.
    const std::string missing =
        "the key is missing from its key store (deleted, or imported under another Windows "
        "account)";
    const std::string provider =
        "its key provider isn't available to CNG (a legacy CryptoAPI-only provider, or its driver "
        "isn't installed)";
    // The last Windows rows test the fallback: 0x80110000 lies one past the smart card range, and
    // 0x5 shows the padding to eight digits.
    const Case cases[] = {
        {{Kind::WindowsCode, 0x8009000D}, missing + " (Windows error 0x8009000D)"},
        {{Kind::WindowsCode, 0x80090011}, missing + " (Windows error 0x80090011)"},
        {{Kind::WindowsCode, 0x80090016}, missing + " (Windows error 0x80090016)"},
        {{Kind::WindowsCode, 0x80090010}, "access to the key was denied (Windows error 0x80090010)"},
        {{Kind::WindowsCode, 0x80090013}, provider + " (Windows error 0x80090013)"},
        {{Kind::WindowsCode, 0x80090014}, provider + " (Windows error 0x80090014)"},
        {{Kind::WindowsCode, 0x8009001E}, provider + " (Windows error 0x8009001E)"},
        {{Kind::WindowsCode, 0x80090022}, "the key needs a prompt to open (Windows error 0x80090022)"},
        {{Kind::WindowsCode, 0x8009002E}, "the key needs a prompt to open (Windows error 0x8009002E)"},
        {{Kind::WindowsCode, 0x80090029},
         "its key provider doesn't support the operation (Windows error 0x80090029)"},
        {{Kind::WindowsCode, 0x80090030},
         "the smart card or token isn't available (Windows error 0x80090030)"},
        {{Kind::WindowsCode, 0x80090035},
         "the smart card or token isn't available (Windows error 0x80090035)"},
        {{Kind::WindowsCode, 0x80090036}, "the request was cancelled (Windows error 0x80090036)"},
        {{Kind::WindowsCode, 0x8009200B},
         "the certificate has no private key (Windows error 0x8009200B)"},
        {{Kind::WindowsCode, 0x80100000}, "the smart card isn't available (Windows error 0x80100000)"},
        {{Kind::WindowsCode, 0x8010FFFF}, "the smart card isn't available (Windows error 0x8010FFFF)"},
        {{Kind::WindowsCode, 0x80110000}, "Windows error 0x80110000"},
        {{Kind::WindowsCode, 0x5}, "Windows error 0x00000005"},
        {{Kind::InvalidHashLength, 0}, "Invalid hash length"},
        {{Kind::UnsupportedKeyGroup, 0}, "Unsupported key algorithm group"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports all wrong rows; the
    // number in the text tells which row failed.
    for (const Case& c : cases) EXPECT_EQ(store_error_text(c.failure), c.text);
}

// The article is part of the phrase, so callers can put it into a sentence unchanged.
TEST(KeyGroupPhrase, Articles) {
    EXPECT_EQ(key_group_phrase(KeyGroup::Rsa), "an RSA");
    EXPECT_EQ(key_group_phrase(KeyGroup::Ecdsa), "an ECDSA");
    EXPECT_EQ(key_group_phrase(KeyGroup::Ecdh), "a Ecdh");
}

TEST(StoreIdentityId, Sha256OfTheDerInLowercaseHex) {
    Certificate certificate;
    // Only `der` is filled, because the id reads no other field; the bytes needn't form a real
    // certificate.
    certificate.der = testing::bytes_of("abc");
    // The well-known SHA-256 test value for "abc", so the expectation doesn't come from the code
    // under test.
    EXPECT_EQ(store_identity_id(certificate),
              "windows:ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace ts::sign
