/*
 * Checks the encoding lookup, the root-element test and the classification against tables of
 * literal inputs, each paired with its expected result. The EXPECT checks let a table run on after
 * a mismatch and print the input that failed. The first two tests also build inputs in code that
 * sit right at the size and item limits.
 */
#include "engine/data_file.hpp"

#include <gtest/gtest.h>

namespace ts::engine {
namespace {

TEST(DataFile, DeclaredEncoding) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"<?xml version='1.0' encoding='ISO-8859-1'?><a/>", "iso-8859-1"},
        {"<?xml version=\"1.0\" encoding=\" UTF-8 \"?><a/>", "utf-8"},
        {"\xEF\xBB\xBF<?xml encoding=\"Windows-1252\"?>", "windows-1252"},
        {"<a encoding='x'/>", std::nullopt},
        {"<?xml version='1.0'?><a encoding='x'/>", std::nullopt},
        {"<?xml encoding='latin1'", std::nullopt},
        {"<?xml encoding=\"\"?>", ""},
        {"<?xml encoding=?>", ""},
        {"<?xml encoding=", std::nullopt},
        {"<?xml encoding=\"koi8-r ?>", "koi8-r"},
    };
    for (const auto& [text, name] : cases) EXPECT_EQ(xml_declared_encoding(text), name) << text;
    // Only the first 256 bytes count, and never half a character.
    std::string late = "<?xml " + std::string(260, ' ') + "encoding='utf-8'?>";
    // The declaration starts inside the window, but its `?>` lies past byte 256, so it counts as
    // unclosed.
    EXPECT_EQ(xml_declared_encoding(late), std::nullopt);
    // 24 bytes of declaration plus 231 letters put 0xC3 at index 255 and 0xA9 at index 256. The
    // cut would split that character, so the name is given up although it stands complete near the
    // start.
    std::string cut = "<?xml encoding='utf-8'?>" + std::string(231, 'a') + "\xC3\xA9";
    ASSERT_EQ(cut.size(), 257u);
    EXPECT_EQ(xml_declared_encoding(cut), std::nullopt);
}

TEST(DataFile, LooksLikeXfaData) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"<!-- c --><?pi x?>\n<xdp:xdp xmlns:xdp='x'>", true},
        {"<f:xfdf xmlns:f='http://ns.adobe.com/xfdf/'>", false},
        {"<xfdf>", false},
        {"<!DOCTYPE html><html>", false},
        {"  <fields/>", false},
        {"<form1><a/></form1>", true},
        {"\xEF\xBB\xBF\xEF\xBB\xBF<data>", true},
        {"<!-- never closed <data>", false},
        {"plain text", false},
        {"", false},
        {"<>", false},
        {"<ns:>", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(looks_like_xfa_data(text), expected) << text;
    // One hundred items use up the whole prolog allowance, yet the root behind them must still be
    // read, both to accept and to reject it.
    std::string many;
    for (int i = 0; i < 100; ++i) many += "<?p?>";
    EXPECT_TRUE(looks_like_xfa_data(many + "<data>"));
    EXPECT_FALSE(looks_like_xfa_data(many + "<xfdf>"));
}

// Flattens the variant into one tagged string, so that kind and content are compared in a single
// check.
std::string classify(std::string_view bytes) {
    DataFileKind kind = classify_data_file(bytes);
    if (std::holds_alternative<FdfData>(kind)) return "FDF";
    if (auto* text = std::get_if<DataText>(&kind)) return "text:" + text->text;
    return "refused:" + std::get<DataRefusal>(kind).message;
}

TEST(DataFile, Classify) {
    // A bare 0xE9 before `<` is not valid UTF-8, so this input reaches the Latin-1 fallback.
    const std::string declared_1252 = "<?xml version='1.0' encoding='windows-1252'?><d>\xE9</d>";
    // The UTF-16 rows pass an explicit length because their zero bytes would end a plain C string
    // early. Their literals are split so that `d` isn't read as part of the hex escape before it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"%FDF-1.2", "FDF"},
        {"%FD", "text:%FD"},
        {"<d>caf\xC3\xA9</d>", "text:<d>caf\xC3\xA9</d>"},
        {declared_1252, "text:<?xml version='1.0' encoding='windows-1252'?><d>\xC3\xA9</d>"},
        {"<?xml encoding='cp1252'?><d>e</d>", "text:<?xml encoding='cp1252'?><d>e</d>"},
        {"\xEF\xBB\xBF<?xml encoding='cp1252'?><d/>",
         "refused:the data file's encoding cp1252 is not supported (UTF-8, UTF-16 and ISO-8859-1 "
         "are)"},
        {"<?xml encoding='Shift_JIS'?><d/>",
         "refused:the data file's encoding shift_jis is not supported (UTF-8, UTF-16 and "
         "ISO-8859-1 are)"},
        {"<d>\xFF\xFE\xFD</d>", "refused:the data file is not UTF-8, UTF-16 or ISO-8859-1 text"},
        {std::string("\xFE\xFF\x00<\x00"
                     "d\x00>",
                     8),
         "text:<d>"},
        {std::string("\xFF\xFE<\x00"
                     "d\x00>\x00",
                     8),
         "text:<d>"},
        {std::string("\xFE\xFF\xD8\x00", 4),
         "refused:the data file is not UTF-8, UTF-16 or ISO-8859-1 text"},
    };
    for (const auto& [bytes, expected] : cases) EXPECT_EQ(classify(bytes), expected) << bytes;
}

}  // namespace
}  // namespace ts::engine
