/*
 * Checks crypt_object with two handlers, one using RC4 and one with named filters, on objects
 * parsed from short texts. Several tests decrypt plain text that was never encrypted: a changed
 * result shows that the cipher ran, an unchanged one that the value was passed through.
 */
#include "cos/crypt_object.hpp"

#include <gtest/gtest.h>

#include "cos/parser.hpp"

namespace ts::cos {
namespace {

// V 2 has no named crypt filters, so strings, streams and embedded files all go through RC4. The
// key's sixteen bytes match the length of 128 bits.
crypt::SecurityHandler rc4_handler() {
    crypt::SecurityHandler handler;
    handler.params.v = 2;
    handler.params.r = 3;
    handler.params.length = 128;
    handler.file_key = "0123456789abcdef";
    return handler;
}

// V 4: streams AES-128 through StdCF, strings left alone, embedded files
// through a filter that does nothing.
crypt::SecurityHandler aes_handler() {
    crypt::SecurityHandler handler;
    handler.params.v = 4;
    handler.params.r = 4;
    handler.params.length = 128;
    handler.params.crypt_filters = {{"StdCF", crypt::CryptMethod::AESV2},
                                    {"Plain", crypt::CryptMethod::None}};
    handler.params.stream_filter = "StdCF";
    handler.params.string_filter = "Identity";
    handler.params.embedded_file_filter = "Plain";
    handler.file_key = "fedcba9876543210";
    return handler;
}

Object parse(std::string_view text) {
    Bytes bytes(text.begin(), text.end());
    Lexer lexer{bytes, 0};
    // value() throws on text that does not parse, so a mistyped literal ends the test at once.
    return parse_object(lexer, 0).value();
}

// `dict_text` has to be a dictionary, because the result of as_dict() is dereferenced directly.
Object stream(std::string_view dict_text, std::string_view data) {
    Object dict = parse(dict_text);
    return Object(new_stream(std::move(*dict.as_dict()), Bytes(data.begin(), data.end())));
}

// Gives the stored bytes without undoing /Filter, so a body that is not real FlateDecode data can
// still be compared.
std::string data_of(const Object& object) {
    auto raw = object.as_stream()->raw_bytes();
    return std::string(raw.begin(), raw.end());
}

TEST(CryptObject, EncryptingAndDecryptingGivesTheObjectBack) {
    for (const crypt::SecurityHandler& handler : {rc4_handler(), aes_handler()}) {
        Object original(Array{parse("<< /A (text) /B [(x) 5 /N] /C << /D <00ff> >> >>"),
                              stream("<< /S (in dict) >>", "stream body")});
        Object encrypted = crypt_object(original, handler, 12, 0, false);
        // With the AES handler the string bytes stay the same, and it is the stream data that
        // changes.
        EXPECT_FALSE(objects_equal(encrypted, original));
        // Number and generation have to be those used for encrypting, since both go into the key.
        Object decrypted = crypt_object(encrypted, handler, 12, 0, true);
        // Encrypted strings are written in hex form; the bytes come back.
        const Dictionary& d = *(*decrypted.as_array())[0].as_dict();
        EXPECT_EQ(dict_get(d, "A")->as_string()->bytes, "text");
        EXPECT_EQ(data_of((*decrypted.as_array())[1]), "stream body");
        EXPECT_EQ(dict_get((*decrypted.as_array())[1].as_stream()->dict, "S")->as_string()->bytes,
                  "in dict");
    }
}

TEST(CryptObject, RevisionThreeUsesRc4EverywhereAndKeysDependOnTheNumber) {
    crypt::SecurityHandler handler = rc4_handler();
    Object text = Object::string("same");
    Object a = crypt_object(text, handler, 1, 0, false);
    Object b = crypt_object(text, handler, 2, 0, false);
    EXPECT_NE(a.as_string()->bytes, b.as_string()->bytes);
    EXPECT_TRUE(a.as_string()->hex);
    Object embedded = stream("<< /Type /EmbeddedFile >>", "file");
    // RC4 is the same operation in both directions, so decrypting the plain body changes it.
    EXPECT_NE(data_of(crypt_object(embedded, handler, 1, 0, true)), "file");
}

TEST(CryptObject, SignatureContentsAreKept) {
    crypt::SecurityHandler handler = rc4_handler();
    // The first text is recognised by its /Type, the second by its string /Contents and /ByteRange
    // array. /Reason shows that the other strings of a signature are still decrypted.
    for (std::string_view text : {"<< /Type /Sig /Contents <0102> /Reason (why) >>",
                                  "<< /Contents <0102> /ByteRange [0 1 2 3] /Reason (why) >>"}) {
        Object decrypted = crypt_object(parse(text), handler, 4, 0, true);
        const Dictionary& d = *decrypted.as_dict();
        EXPECT_EQ(dict_get(d, "Contents")->as_string()->bytes, "\x01\x02");
        EXPECT_NE(dict_get(d, "Reason")->as_string()->bytes, "why");
    }
}

TEST(CryptObject, StreamsThatStayAsTheyAre) {
    crypt::SecurityHandler handler = aes_handler();
    struct Case {
        const char* dict;
        bool changed;
    };
    // /Crypt without parameters means Identity, so the body stays. With a lone /DecodeParms
    // dictionary that names StdCF, the same filter leads to AES and the body changes.
    const Case cases[] = {
        {"<< /Type /XRef >>", false},
        {"<< /Type /Metadata >>", true},
        {"<< /Filter [/Crypt /FlateDecode] /DecodeParms [<< /Name /Identity >> null] >>", false},
        {"<< /Filter /Crypt >>", false},
        {"<< /Filter /Crypt /DecodeParms << /Name /StdCF >> >>", true},
        {"<< /Type /EmbeddedFile >>", false},  // /EFF names a filter that does nothing
        {"<< /Filter /FlateDecode >>", true},
    };
    // AES takes the first 16 of these 40 bytes as its IV, so what comes out is shorter than the
    // body and cannot equal it.
    const std::string body(40, 'q');
    for (const Case& c : cases) {
        Object result = crypt_object(stream(c.dict, body), handler, 9, 0, true);
        EXPECT_EQ(data_of(result) != body, c.changed) << c.dict;
    }
    // Set after the loop, because the /Metadata case there expects its data to be decrypted.
    handler.params.encrypt_metadata = false;
    EXPECT_EQ(data_of(crypt_object(stream("<< /Type /Metadata >>", body), handler, 9, 0, true)), body);
}

TEST(CryptObject, StringsFollowTheirOwnFilter) {
    crypt::SecurityHandler handler = aes_handler();  // /StrF /Identity
    Object text = Object::string("plain");
    EXPECT_EQ(crypt_object(text, handler, 3, 0, true).as_string()->bytes, "plain");
    // Strings now go through AES as streams do, and input too short to decrypt gives an empty
    // string, not the input back.
    handler.params.string_filter = "StdCF";
    // Twelve bytes are shorter than the AES IV: nothing is left.
    EXPECT_EQ(crypt_object(Object::string("twelve bytes"), handler, 3, 0, true).as_string()->bytes, "");
}

}  // namespace
}  // namespace ts::cos
