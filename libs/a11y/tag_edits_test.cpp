/*
 * Checks the tag listing and both tag edits against one small tagged PDF. tags_file builds a tree
 * with deliberately odd entries, such as a type stored as a string, a language stored as a number
 * and an element no parent lists. The two edit tests run tables in which each case opens a fresh
 * document, so no case sees another's changes. A refused case must give the expected message and
 * leave changed_objects empty.
 */
#include "a11y/tag_edits.hpp"

#include <gtest/gtest.h>

#include "a11y/testing/tagged_files.hpp"

namespace ts::a11y {
namespace {

using testing::FileObject;

// Root 4 > Document 5 (Pg page 10) > [P 6, Sect 7 > [H1 8], P 9]; 12 is an
// orphan element.
std::vector<FileObject> tags_file(std::string document_kids = "[6 0 R 7 0 R 9 0 R]") {
    // Page 3 comes first in /Kids and page 10 second, so they have page indexes 0 and 1. The move
    // test replaces the root through position [4], so keep the order of this list.
    return {
        {1, "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 4 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R 10 0 R] /Count 2 >>"},
        {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"},
        {10, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"},
        {4, "<< /Type /StructTreeRoot /K 5 0 R >>"},
        {5, "<< /S /Document /Pg 10 0 R /K " + document_kids + " >>"},
        {6, "<< /S /P /P 5 0 R /T (First) /Alt 11 0 R /Lang 3 /K 0 >>"},
        {7, "<< /S /Sect /P 5 0 R /Pg 3 0 R /K [8 0 R] /ActualText <FEFF00E9> >>"},
        {8, "<< /S /H1 /P 7 0 R >>"},
        {9, "<< /S (P) /P 5 0 R >>"},
        {11, "(indirect alt)"},
        {12, "<< /S /P /P 5 0 R >>"},
    };
}

TEST(ReadTagTree, ListsTheReachableElementsInReadingOrder) {
    const std::vector<TagEntry> tags = read_tag_tree(testing::open_file(tags_file()));
    // Element 12 is missing as well: it names 5 as its parent, but no /K lists it, and the walk
    // goes down through /K.
    ASSERT_EQ(tags.size(), 4u);  // 9 has a string type
    EXPECT_EQ(tags[0].tag_type, "Document");
    EXPECT_EQ(tags[0].page_index, 1u);
    // The structure tree root is not an element, so the topmost tag has no parent.
    EXPECT_FALSE(tags[0].parent);
    EXPECT_EQ(tags[1].number, 6u);
    EXPECT_EQ(tags[1].title, "First");
    EXPECT_EQ(tags[1].alt, "indirect alt");
    // /Lang holds the number 3, which is not a string and so reads as absent.
    EXPECT_FALSE(tags[1].lang);
    EXPECT_EQ(tags[1].depth, 1u);
    // The stored bytes FE FF 00 E9 are a byte-order mark and one UTF-16 unit, which decode to a
    // single accented letter.
    EXPECT_EQ(tags[2].actual_text, "\u00e9");
    EXPECT_EQ(tags[3].tag_type, "H1");
    // H1 has no /Pg of its own and takes page 3 from its Sect parent, not page 10 from the
    // Document further up.
    EXPECT_EQ(tags[3].page_index, 0u);
    EXPECT_EQ(tags[3].parent, (cos::Reference{7, 0}));
    EXPECT_EQ(tags[3].depth, 2u);

    const cos::Document untagged = testing::open_file(
        {{1, "<< /Type /Catalog /Pages 2 0 R >>"}, {2, "<< /Type /Pages /Kids [] /Count 0 >>"}});
    EXPECT_TRUE(read_tag_tree(untagged).empty());
}

TEST(SetTagProperty, ChecksTypesAndTextLengths) {
    struct Case {
        TagProperty property;
        std::optional<std::string> value;
        std::string key;
        std::optional<std::string> written;  // nothing: refused
    };
    const std::string invalid_type =
        "a tag type must be a nonempty PDF name using letters, digits, colon, period, underscore "
        "or "
        "hyphen";
    // The long values sit on both sides of each limit: 127 and 128 bytes for a type, 65,536 and
    // 65,537 for a text. An empty or absent value removes Alt or Lang but is refused for a type.
    const std::vector<Case> cases = {
        {TagProperty::Type, std::string(127, 'A'), "S", "/" + std::string(127, 'A')},
        {TagProperty::Type, std::string(128, 'A'), "S", std::nullopt},
        {TagProperty::Type, "Note:Side_1.2-x", "S", "/Note:Side_1.2-x"},
        {TagProperty::Type, "H 1", "S", std::nullopt},
        {TagProperty::Type, "\u00c9t", "S", std::nullopt},
        {TagProperty::Type, "", "S", std::nullopt},
        {TagProperty::Type, std::nullopt, "S", std::nullopt},
        {TagProperty::Title, std::string(65'536, 'x'), "T", "(" + std::string(65'536, 'x') + ")"},
        {TagProperty::Title, std::string(65'537, 'x'), "T", std::nullopt},
        {TagProperty::Type, std::string(65'537, 'x'), "S", std::nullopt},
        {TagProperty::Alt, "", "Alt", "(none)"},
        {TagProperty::Lang, std::nullopt, "Lang", "(none)"},
        {TagProperty::ActualText, "plain", "ActualText", "(plain)"},
    };
    for (const Case& c : cases) {
        cos::Document document = testing::open_file(tags_file());
        auto result = set_tag_property(document, 6, 0, c.property, c.value);
        // Cut to 20 bytes so that a failure does not print a value of 65,537 characters.
        const std::string shown = c.value ? c.value->substr(0, 20) : "(absent)";
        if (!c.written) {
            ASSERT_FALSE(result) << shown;
            // The expected message depends on size alone, even for a type, because the general
            // text limit is checked before the type rules.
            EXPECT_EQ(result.error().message(),
                      c.value && c.value->size() > 65'536
                          ? "tag property text is too long (maximum 65536 bytes)"
                          : invalid_type)
                << shown;
            EXPECT_TRUE(document.changed_objects.empty());
            continue;
        }
        ASSERT_TRUE(result) << shown << ": " << result.error().message();
        EXPECT_EQ(testing::entry_text(document, 6, c.key), *c.written) << shown;
    }
    // Accented text is stored as UTF-16 with a byte-order mark.
    cos::Document document = testing::open_file(tags_file());
    ASSERT_TRUE(set_tag_property(document, 6, 0, TagProperty::ActualText, "caf\u00e9"));
    cos::SharedObject holder;
    const cos::Object* stored = cos::dict_get(testing::dict_at(document, 6, holder), "ActualText");
    ASSERT_TRUE(stored && stored->as_string());
    // The length is given because the literal contains zero bytes, at which a plain C string would
    // end. The 10 bytes are 2 for the mark and 2 for each of the 4 letters.
    EXPECT_EQ(stored->as_string()->bytes, std::string("\xFE\xFF\0c\0a\0f\0\xE9", 10));

    // Object 12 exists and is a well-formed element, so this refusal comes from the reachability
    // check and not from a failed lookup.
    auto refused = set_tag_property(document, 12, 0, TagProperty::Title, "x");
    ASSERT_FALSE(refused);
    EXPECT_EQ(display_tag_edit_error(refused.error()),
              "object 12 0 R is not a reachable indirect structure tag");
}

TEST(MoveTag, ReordersOnlyTheParentsKids) {
    struct Case {
        std::string kids;
        cos::Reference tag, sibling;
        bool after;
        std::string result;  // the new /K, or the refusal
    };
    const std::string not_siblings =
        "both tags must be distinct, reachable, direct children of the same structure parent";
    // The bare 0 in the first three cases is a marked-content id, which must keep its place among
    // the references. Both "already at" cases ask for the order that is already there, once from
    // each side. For the sibling refusals, 8 has a different parent, while 12 names the same
    // parent but is not reachable.
    const std::vector<Case> cases = {
        {"[6 0 R 0 7 0 R 9 0 R]", {9, 0}, {6, 0}, false, "[9 0 R 6 0 R 0 7 0 R]"},
        {"[6 0 R 0 7 0 R 9 0 R]", {6, 0}, {9, 0}, true, "[0 7 0 R 9 0 R 6 0 R]"},
        {"[6 0 R 0 7 0 R 9 0 R]", {6, 0}, {7, 0}, true, "[0 7 0 R 6 0 R 9 0 R]"},
        {"[6 0 R 7 0 R 9 0 R]",
         {7, 0},
         {6, 0},
         true,
         "the tag is already at the requested position"},
        {"[6 0 R 7 0 R 9 0 R]",
         {6, 0},
         {7, 0},
         false,
         "the tag is already at the requested position"},
        {"[6 0 R 7 0 R 9 0 R]", {6, 0}, {6, 0}, false, not_siblings},
        {"[6 0 R 7 0 R 9 0 R]", {6, 0}, {8, 0}, false, not_siblings},
        {"[6 0 R 7 0 R 9 0 R]", {6, 0}, {12, 0}, false, not_siblings},
        {"[6 0 R 7 0 R 9 0 R 6 0 R]",
         {6, 0},
         {7, 0},
         true,
         "the parent must list each tag exactly once in its /K array"},
        {"13 0 R",
         {6, 0},
         {7, 0},
         true,
         "the parent must list each tag exactly once in its /K array"},
    };
    for (const Case& c : cases) {
        std::vector<FileObject> file = tags_file(c.kids);
        file.push_back({13, "[6 0 R 7 0 R 9 0 R]"});
        // Kids reached through an array object count only when the root
        // lists them as well.
        if (c.kids == "13 0 R") file[4].body = "<< /Type /StructTreeRoot /K [5 0 R 6 0 R 7 0 R] >>";
        cos::Document document = testing::open_file(file);
        auto moved = move_tag(document, c.tag, c.sibling, c.after);
        // A result that starts with a bracket is the new /K of object 5; any other text is the
        // expected refusal.
        if (c.result.starts_with("[")) {
            ASSERT_TRUE(moved) << c.kids << ": " << moved.error().message();
            EXPECT_EQ(testing::entry_text(document, 5, "K"), c.result) << c.kids;
            // A move stays within one parent, so the tag's own /P must be unchanged.
            EXPECT_EQ(testing::entry_text(document, c.tag.number, "P"), "5 0 R");
        } else {
            ASSERT_FALSE(moved) << c.kids;
            EXPECT_EQ(moved.error().message(), c.result) << c.kids;
            EXPECT_TRUE(document.changed_objects.empty());
        }
    }
}

}  // namespace
}  // namespace ts::a11y
