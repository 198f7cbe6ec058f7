#include "crypt/password_forms.hpp"

#include <gtest/gtest.h>

namespace ts::crypt {
namespace {

TEST(PadPassword, FillsFromPaddingStringAndCutsAt32) {
    EXPECT_EQ(pad_password(""), kPasswordPadding);
    EXPECT_EQ(pad_password("abc"), "abc" + std::string(kPasswordPadding.substr(0, 29)));
    EXPECT_EQ(pad_password(std::string(40, 'x')), std::string(32, 'x'));
    EXPECT_EQ(kPasswordPadding.substr(0, 4), "\x28\xBF\x4E\x5E");
}

TEST(PdfDocPassword, MapsThroughTheInverseTable) {
    struct Case {
        const char* text;
        std::string bytes;
        bool all_encoded;
    };
    const Case cases[] = {
        {"plain", "plain", true},
        {"caf\u00e9", "caf\xE9", true},                          // Latin-1 range maps to itself
        {"\u20ac\u2022\u02d8\u02dc", "\xA0\x80\x18\x1F", true},  // the special codes
        {"\u0141\u017e", "\x95\x9E", true},
        {"a\u00a0b", "ab", false},      // U+00A0 has no code: 0xA0 is the Euro sign
        {"a\u0080b", "ab", false},      // neither has U+0080
        {"\u02d8\x18", "\x18", false},  // U+0018 has no code: 0x18 is the breve
        {"\ufffd", "", false},
        {"\u041f\u0430\u0440\u043e\u043b\u044c", "", false},  // Cyrillic is dropped
        {"x\xFFy", "xy", false},                              // invalid UTF-8 too
    };
    for (const Case& c : cases) {
        const PdfDocForm form = pdfdoc_password(c.text);
        EXPECT_EQ(form.bytes, c.bytes) << c.text;
        EXPECT_EQ(form.all_encoded, c.all_encoded) << c.text;
    }
    const PdfDocForm nul = pdfdoc_password(std::string_view("a\0b", 3));
    EXPECT_EQ(nul.bytes, std::string_view("a\0b", 3));
}

TEST(PdfDocPassword, StopsAt32BytesButStillNotesUncodedCharacters) {
    const PdfDocForm form = pdfdoc_password(std::string(40, 'k') + "\u0416");
    EXPECT_EQ(form.bytes, std::string(32, 'k'));
    EXPECT_FALSE(form.all_encoded);
}

TEST(Utf8Password, CutsAt32BytesEvenInsideACharacter) {
    const std::string text = std::string(31, 'a') + "\u0416z";
    EXPECT_EQ(utf8_password(text), text.substr(0, 32));
    EXPECT_EQ(utf8_password("\u0416"), "\u0416");
}

TEST(SaslprepPassword, PreparesOrFallsBackToTheText) {
    struct Case {
        const char* text;
        const char* prepared;
    };
    const Case cases[] = {
        {"user", "user"},
        {"I\u00adX", "IX"},        // soft hyphen maps to nothing
        {"\u00aa", "a"},           // NFKC
        {"\u2168", "IX"},          // NFKC
        {"a\u00a0b", "a b"},       // non-ASCII space becomes SPACE
        {"a\u0007b", "a\u0007b"},  // prohibited control character: refused, used as is
        {"\u0627"
         "1",
         "\u0627"
         "1"},  // bidi rule broken: refused, used as is
    };
    for (const Case& c : cases) EXPECT_EQ(saslprep_password(c.text), c.prepared) << c.text;

    EXPECT_EQ(saslprep_password(std::string(200, 'p')), std::string(127, 'p'));
    EXPECT_EQ(saslprep_password(std::string(200, '\x07')), std::string(127, '\x07'));
}

TEST(PreparePassword, UsesTheFormOfTheLevel) {
    EXPECT_EQ(prepare_password(ProtectionLevel::Aes256, "I\u00adX"), "IX");
    EXPECT_EQ(prepare_password(ProtectionLevel::Aes128, "caf\u00e9"), pad_password("caf\xE9"));
    // A password of only uncoded characters is the empty password below AES-256.
    for (ProtectionLevel level :
         {ProtectionLevel::Rc4_40, ProtectionLevel::Rc4_128, ProtectionLevel::Aes128}) {
        EXPECT_EQ(prepare_password(level, "\u041f\u0430"), prepare_password(level, ""));
    }
    EXPECT_NE(prepare_password(ProtectionLevel::Aes256, "\u041f\u0430"),
              prepare_password(ProtectionLevel::Aes256, ""));
    EXPECT_EQ(prepare_password(ProtectionLevel::Aes256, "\u00ad"),
              prepare_password(ProtectionLevel::Aes256, ""));
}

}  // namespace
}  // namespace ts::crypt
