/*
 * Checks the escaping of name bytes, the decoding of escapes, and that decoding undoes the
 * escaping.
 */
#include "forms/names.hpp"

#include <gtest/gtest.h>

namespace ts::forms {
namespace {

TEST(NameBytesToString, KeepsUtf8AndEscapesOtherBytes) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    // The lone E9 makes its name invalid UTF-8, so the blank before it is escaped as well, while
    // the valid name in the next row keeps its blanks.
    const Case cases[] = {
        {"", ""},
        {"A#B", "A#23B"},
        {"A\x20\xE9", "A#20#E9"},                        // not UTF-8: byte by byte
        {"Caf\xC3\xA9 au lait", "Caf\xC3\xA9 au lait"},  // UTF-8 keeps blank and accent
        {std::string("\x01\x7F\xFF#", 4), "#01#7F#FF#23"},
        {"!~", "!~"},
    };
    for (const Case& c : cases) EXPECT_EQ(name_bytes_to_string(c.bytes), c.text) << c.bytes;
}

TEST(DecodeNameEscapes, TurnsHexEscapesIntoBytes) {
    struct Case {
        std::string text;
        std::string bytes;
    };
    // Incomplete or non-hexadecimal escapes stay as they are, and lower-case digits are accepted.
    const Case cases[] = {
        {"A#20B", "A B"},       {"#2", "#2"}, {"#zz1", "#zz1"},
        {"#c3#a9", "\xC3\xA9"}, {"a#", "a#"}, {"#23#23", "##"},
    };
    for (const Case& c : cases) EXPECT_EQ(decode_name_escapes(c.text), c.bytes) << c.text;
}

TEST(DecodeNameEscapes, UndoesNameBytesToString) {
    // The names take both ways through the escaping: the one with E9 is not UTF-8, the other two
    // are.
    for (std::string bytes : {std::string("A#B"), std::string("A \xE9\x01"), std::string("x/y")}) {
        EXPECT_EQ(decode_name_escapes(name_bytes_to_string(bytes)), bytes);
    }
}

}  // namespace
}  // namespace ts::forms
