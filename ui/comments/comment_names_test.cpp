/*
 * Checks the display names, colour keys, initials and right-to-left text of comments, mostly
 * through tables of inputs and expected strings. The cases centre on the edges: letter case,
 * missing values, channels out of range and characters of several bytes.
 */
#include "ui/comments/comment_names.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ts::ui {
namespace {

annot::CommentRecord record(std::string subtype, std::optional<std::string> intent = {}) {
    annot::CommentRecord r;
    r.subtype = std::move(subtype);
    r.intent = std::move(intent);
    return r;
}

TEST(CommentNames, KindNamesFromSubtypeAndIntent) {
    struct Case {
        const char* subtype;
        std::optional<std::string> intent;
        const char* name;
    };
    const Case cases[] = {
        {"FreeText", "FreeTextTypeWriter", "Typewriter"},
        {"FreeText", "FreeTextCallout", "Callout"},
        {"FreeText", std::nullopt, "Text box"},
        {"Polygon", "PolygonCloud", "Cloud"},
        {"Square", "PolygonCloud", "Cloud"},  // the intent decides whatever the subtype
        {"FreeText", "freetextcallout", "Text box"},
        {"Line", std::nullopt, "Line"},
        {"Stamp", std::nullopt, "Stamp"},
        {"Ink", std::nullopt, "Drawing"},
        {"ink", std::nullopt, "ink"},  // other letter case keeps its spelling
        {"Text", std::nullopt, "Note"},
        {"StrikeOut", std::nullopt, "Strikethrough"},
        {"FileAttachment", std::nullopt, "Attachment"},
        {"Highlight", std::nullopt, "Highlight"},
    };
    for (const Case& c : cases) {
        // The name may view the subtype inside the temporary record, which lives only to the end
        // of the full expression, so it is compared in place and not stored.
        EXPECT_EQ(comment_kind_name(record(c.subtype, c.intent)), c.name) << c.subtype;
    }
    EXPECT_EQ(comment_type_label("Caret"), "Insert text");
    EXPECT_EQ(comment_type_label("PolyLine"), "Polyline");
    EXPECT_EQ(comment_type_label("Circle"), "Oval");
}

TEST(CommentNames, ColourKeysTruncateEachChannel) {
    using C = std::optional<std::array<float, 3>>;
    // 0.5 times 255 is 127.5 and is cut to 7F; rounding would give 80.
    EXPECT_EQ(colour_key(C{{1.0f, 0.5f, 0.0f}}), "FF7F00");
    EXPECT_EQ(colour_key(C{{1.0f, 0.0f, 0.0f}}), "FF0000");
    EXPECT_EQ(colour_key(C{{0.5f, 0.5f, 0.5f}}), "7F7F7F");
    // Below 0 clamps to 00 and above 1 to FF, while 0.0039 times 255 is about 0.99 and is cut to
    // 00.
    EXPECT_EQ(colour_key(C{{-1.0f, 2.0f, 0.0039f}}), "00FF00");
    EXPECT_EQ(colour_key(C{{NAN, 0.0f, 0.0f}}), "000000");
    EXPECT_EQ(colour_key(std::nullopt), "");
}

TEST(CommentNames, InitialsOfTheFirstTwoWords) {
    struct Case {
        std::optional<std::string> author;
        const char* initials;
    };
    // The third word of a name is ignored, and a tab parts words as a space does. The sharp s
    // literal is split in two because the "a" after it would otherwise be read as part of the
    // hexadecimal escape.
    const Case cases[] = {
        {"anna maria smith", "AM"},
        {"   ", "?"},
        {std::nullopt, "?"},
        {"", "?"},
        {"\xc3\xa9lise", "\xc3\x89"},  // é becomes É
        {"\xc3\x9f"
         "ara bell",
         "SSB"},  // ß becomes SS
        {"  Bo\tLund ", "BL"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(author_initials(c.author), c.initials) << c.author.value_or("(none)");
    }
}

TEST(CommentNames, DisplayTextOfRightToLeftAuthors) {
    // Hebrew shin, lamed, vav, mem: a display line keeps a right-to-left
    // run in logical order for the text layer.
    const std::string shalom = "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d";
    // The leading spaces and the final "\r\n" vanish, and no line feed is left at the end.
    EXPECT_EQ(bidi_display_text("  " + shalom + "\r\n"), shalom);
    // The "\r\n" gives a single line feed. The second paragraph starts with Hebrew, so its base
    // direction is right to left and the Latin "ab" moves to the left end.
    EXPECT_EQ(bidi_display_text(shalom + "\r\n" + shalom + " ab"), shalom + "\n" + "ab " + shalom);
    // Latin text comes back exactly as it is.
    EXPECT_EQ(bidi_display_text("  Ann\r\nLee "), "  Ann\r\nLee ");
    // A paragraph of only spaces gives an empty line.
    EXPECT_EQ(bidi_display_text(shalom + "\n  \n" + shalom), shalom + "\n\n" + shalom);
}

}  // namespace
}  // namespace ts::ui
