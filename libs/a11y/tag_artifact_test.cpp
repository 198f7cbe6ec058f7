/*
 * Runs tag_to_artifact on small tagged PDFs and checks both outcomes: content and tag tree
 * rewritten together, or a refusal that changes nothing. artifact_file builds the shared document,
 * and each test varies the page content, the element stored as object 7 or the parent's kids, or
 * patches single objects before opening. Tree changes are read from the document in memory, while
 * page content is saved first and read back through mutool.
 */
#include "a11y/tag_artifact.hpp"

#include <gtest/gtest.h>

#include "a11y/testing/tagged_files.hpp"

namespace ts::a11y {
namespace {

using testing::FileObject;

// MCIDs 0 and 1 belong to tag 7 and MCID 2 to tag 9, while the /Span sequence has no MCID. A
// rewrite that picked sequences by order or by tag name instead of by id would show up in the last
// two.
constexpr std::string_view kTwoSequences =
    "/P <</MCID 0>> BDC BT (a) Tj ET EMC /Span BMC EMC /P <</MCID 1>> BDC BT (b) Tj ET EMC "
    "/P <</MCID 2>> BDC EMC";

// Page 10 (content 11, /StructParents 0), root 4 > Document 5 > [P 7, P 9].
std::vector<FileObject> artifact_file(std::string content, std::string element,
                                      std::string parent_kids = "[7 0 R 9 0 R]") {
    // Tests patch this list by position, so keep the order: [0] is the catalog, [3] the Document
    // element, [7] the page and [8] its content stream. Document 5 holds the only /Pg, and /MC1 in
    // the page resources is a property list that carries MCID 1.
    return {
        {1, "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 4 0 R >>"},
        {2, "<< /Type /Pages /Kids [10 0 R] /Count 1 >>"},
        {4, "<< /Type /StructTreeRoot /K [5 0 R] /ParentTree 6 0 R >>"},
        {5, "<< /S /Document /Pg 10 0 R /K " + parent_kids + " >>"},
        {6, "<< /Nums [0 [7 0 R 7 0 R 9 0 R]] >>"},
        {7, element},
        {9, "<< /S /P /P 5 0 R /K 2 >>"},
        {10,
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 11 0 R /StructParents 0 "
         "/Resources << /Properties << /MC1 << /MCID 1 >> >> >> >>"},
        {11, "", std::string(content)},
        {12, "<< /S /Span >>"},
    };
}

TEST(TagToArtifact, RewritesTheMarkedContentAndUnlinksTheTag) {
    cos::Document document = testing::open_file(
        artifact_file(std::string(kTwoSequences), "<< /S /P /P 5 0 R /K [0 1] >>"));
    ASSERT_TRUE(tag_to_artifact(document, 7, 0));
    // The tag has to vanish from three places: its parent's /K, its own /P and the parent tree.
    EXPECT_EQ(testing::entry_text(document, 5, "K"), "[9 0 R]");
    EXPECT_EQ(testing::entry_text(document, 7, "P"), "(none)");
    // Parent tree slots are indexed by MCID, so the two freed slots become null instead of being
    // dropped. Removing them would shift 9 0 R from slot 2 to slot 0, and MCID 2 would no longer
    // lead to its tag.
    EXPECT_EQ(testing::entry_text(document, 6, "Nums"), "[0 [null null 9 0 R]]");
    EXPECT_NE(testing::entry_text(document, 10, "Contents"), "11 0 R");

    const cos::Bytes bytes = testing::saved(document);
    EXPECT_QPDF_ACCEPTS(bytes);
    // Only the sequences with MCID 0 and 1 turn into /Artifact BMC, losing their property list.
    // The /Span and MCID 2 sequences keep their operators.
    EXPECT_EQ(testing::mutool_page_content(bytes, 0),
              "/Artifact BMC\nBT\n(a) Tj\nET\nEMC\n/Span BMC\nEMC\n/Artifact BMC\nBT\n(b) Tj\nET\n"
              "EMC\n/P <</MCID 2>> BDC\nEMC\n");
}

TEST(TagToArtifact, JoinsAContentArrayIntoOneStream) {
    std::vector<FileObject> file = artifact_file("", "<< /S /P /P 5 0 R /K 0 >>");
    // The 16 characters replaced are exactly the length of "/Contents 11 0 R".
    file[7].body.replace(file[7].body.find("/Contents 11 0 R"), 16,
                         "/Contents [11 0 R 13 0 R 14 0 R]");
    // BDC stands in stream 11 and its EMC in stream 14, so the sequence can be matched only when
    // the array is read as one run of content.
    file[8] = FileObject(11, "", "/P <</MCID 0>> BDC");
    file.push_back({13, "/Filter /FlateDecode", ""});
    file.push_back({14, "", "EMC"});
    // An empty Flate stream is damage a strict decoder refuses: use plain data.
    file[file.size() - 2] = FileObject(13, "", "0 0 1 1 re f");
    cos::Document document = testing::open_file(file);
    ASSERT_TRUE(tag_to_artifact(document, 7, 0));
    EXPECT_EQ(testing::mutool_page_content(testing::saved(document), 0),
              "/Artifact BMC\n0 0 1 1 re\nf\nEMC\n");
}

TEST(TagToArtifact, RefusesWithoutChangingAnything) {
    std::vector<FileObject> undecodable = artifact_file("", "<< /S /P /P 5 0 R /K 0 >>");
    undecodable[7].body.replace(undecodable[7].body.find("/Contents 11 0 R"), 16,
                                "/Contents [11 0 R 13 0 R]");
    undecodable[8] = FileObject(11, "", "/P <</MCID 0>> BDC EMC");
    undecodable.push_back({13, "/Filter /FlateDecode", "this is no flate data"});
    // Tag 7 has no /P and the Document lists only 9, so no path from the root reaches it, although
    // the parent tree still names it.
    std::vector<FileObject> orphan = artifact_file(std::string(kTwoSequences), "<< /S /P /K 0 >>");
    orphan[3].body = "<< /S /Document /K [9 0 R] >>";
    std::vector<FileObject> no_root = artifact_file("", "<< /S /P >>");
    no_root[0].body = "<< /Type /Catalog /Pages 2 0 R >>";
    // Each case pairs a file with the start of its message. The nested /K case hides a direct
    // child dictionary two arrays deep. In the /Pg 99 0 R case the tag names an object the file
    // does not define, and the parent's valid /Pg does not stand in for it. In the /MC1 case MCID
    // 0 is found inline but MCID 1 appears only through the named property list, and one missing
    // id refuses the whole edit.
    const std::vector<std::pair<std::vector<FileObject>, std::string>> cases = {
        {no_root, "the document has no tags"},
        {orphan, "object 7 is not a reachable indirect structure tag"},
        {artifact_file(std::string(kTwoSequences), "<< /S /P /P 5 0 R /K [0 12 0 R] >>"),
         "the tag has child structure elements; mark a leaf tag instead"},
        {artifact_file(std::string(kTwoSequences),
                       "<< /S /P /P 5 0 R /K [[0 [<< /S /Span >>]]] >>"),
         "the tag has child structure elements; mark a leaf tag instead"},
        {artifact_file(std::string(kTwoSequences),
                       "<< /S /P /P 5 0 R /K << /Type /OBJR /Obj 12 0 R >> >>"),
         "the tag has no direct marked content"},
        {artifact_file(std::string(kTwoSequences), "<< /S /P /P 5 0 R /K [0 1] /Pg 99 0 R >>"),
         "the tag has no page"},
        {artifact_file("/P <</MCID 0>> BDC EMC /P /MC1 BDC EMC", "<< /S /P /P 5 0 R /K [0 1] >>"),
         "the tag's marked content was not found on its page"},
        {undecodable, "stream data could not be decoded: "},
    };
    for (const auto& [file, message] : cases) {
        cos::Document document = testing::open_file(file);
        auto refused = tag_to_artifact(document, 7, 0);
        ASSERT_FALSE(refused) << message;
        // Compared as a prefix because the undecodable case ends with detail from the decoder.
        EXPECT_TRUE(display_tag_artifact_error(refused.error()).starts_with(message))
            << refused.error().message();
        EXPECT_TRUE(document.changed_objects.empty()) << message;
    }
}

TEST(TagToArtifact, NeedsAParentThatListsTheTagOnce) {
    // Each case gives the element, the parent's kids and the message, where an empty message means
    // success. In the last case /P is a direct dictionary, so there is no parent object to unlink
    // the tag from.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"<< /S /P /P 5 0 R /K 0 >>", "7 0 R", ""},
        {"<< /S /P /P 5 0 R /K 0 >>", "[7 0 R 9 0 R 7 0 R]",
         "the parent must list the tag exactly once"},
        {"<< /S /P /P 5 0 R /K 0 >>", "[7 0 R 9 0 R 7 0 R]",
         "the parent must list the tag exactly once"},
        {"<< /S /P /P << /S /Div >> /K 0 >>", "[7 0 R]",
         "the tag has no removable structure-tree parent"},
    };
    for (const auto& [element, kids, message] : cases) {
        cos::Document document =
            testing::open_file(artifact_file("/P <</MCID 0>> BDC EMC", element, kids));
        auto result = tag_to_artifact(document, 7, 0);
        if (message.empty()) {
            ASSERT_TRUE(result) << result.error().message();
            // A /K that held the tag as a single reference is left as an empty array.
            EXPECT_EQ(testing::entry_text(document, 5, "K"), "[]");
        } else {
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error().message(), message);
        }
    }
}

}  // namespace
}  // namespace ts::a11y
