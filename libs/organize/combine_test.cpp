/*
 * Combines two small lettered files and checks page order, bookmarks, attachments and output
 * intents of the result. file_x and file_y use the same object numbers for different things and
 * share the name a.txt, so a mistake in renumbering or naming shows up. The CombineSources tests
 * go through a plan, and the Combiner test appends whole files one after the other. Some checks
 * save the result and read it with qpdf; the last test writes attachment names without any source.
 */
#include "organize/combine.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "organize/dictionary_like.hpp"
#include "organize/outline_entries.hpp"
#include "organize/testing/fixture.hpp"

namespace ts::organize {
namespace {

using testing::lettered_with;
using testing::page_letters;
using testing::stream_text;

// One output intent (40) whose profile (41) holds `profile`.
testing::Objects intent_objects(const std::string& profile) {
    // Both files use these numbers and the same condition, so they agree or differ only by the
    // profile's bytes.
    return {{40,
             "<< /Type /OutputIntent /S /GTS_PDFX /OutputConditionIdentifier (FOGRA39) "
             "/DestOutputProfile 41 0 R >>"},
            {41, stream_text("/N 4", profile)}};
}

testing::Objects with(testing::Objects objects, const testing::Objects& more) {
    objects.insert(objects.end(), more.begin(), more.end());
    return objects;
}

// ABCDE with one bookmark on A and the attachment a.txt.
cos::Document file_x(const std::string& profile = "profile") {
    // The bookmark points to object 3, the page lettered A. Its item sits one level down in the
    // result, under the bookmark made for the file.
    return lettered_with(
        "ABCDE", "/Outlines 20 0 R /Names << /EmbeddedFiles 30 0 R >> /OutputIntents [40 0 R]",
        with({{20, "<< /Type /Outlines /First 21 0 R /Last 21 0 R /Count 1 >>"},
              {21, "<< /Title (x-one) /Parent 20 0 R /Dest [3 0 R /Fit] /C [1 0 0] >>"},
              {30, "<< /Names [(a.txt) 31 0 R] >>"},
              {31, "<< /Type /Filespec /F (a.txt) /EF << /F 32 0 R >> >>"},
              {32, stream_text("/Type /EmbeddedFile", "from x")}},
             intent_objects(profile)));
}

// FG without bookmarks, with a.txt and b.txt in a tree with kids.
cos::Document file_y(const std::string& profile = "profile") {
    // The names are deliberately out of order and one level below the root, so a result that is
    // flat and sorted cannot come from copying the tree as it is.
    return lettered_with(
        "FG", "/Names << /EmbeddedFiles 30 0 R >> /OutputIntents [40 0 R]",
        with({{30, "<< /Kids [33 0 R] >>"},
              {33, "<< /Names [(b.txt) 34 0 R (a.txt) 31 0 R] /Limits [(a.txt) (b.txt)] >>"},
              {31, "<< /Type /Filespec /F (a.txt) /EF << /F 32 0 R >> >>"},
              {32, stream_text("/Type /EmbeddedFile", "from y")},
              {34, "<< /Type /Filespec /F (b.txt) /EF << /F 35 0 R >> >>"},
              {35, stream_text("/Type /EmbeddedFile", "b")}},
             intent_objects(profile)));
}

// Returns a copy, and needs a document whose trailer names a root.
cos::Dictionary combined_catalog(const cos::Document& document) {
    return *dictionary_of(
        *cos::get_object(document, cos::trailer_root_ref(document.trailer)->number));
}

// "title@page depth open" for every bookmark, in tree order.
std::vector<std::string> outline_of(const cos::Document& document) {
    // The page is an index from zero, or "-" when the bookmark leads to none. The depth is the
    // length of the entry's path, 1 for a top-level bookmark.
    std::vector<std::string> out;
    for (const OutlineEntry& entry : read_outline_entries(document, 5).entries) {
        out.push_back(entry.title + "@" + (entry.page ? std::to_string(*entry.page) : "-") + " " +
                      std::to_string(entry.path.size()) + (entry.open ? " open" : " closed"));
    }
    return out;
}

// Needs the qpdf program, which reads the bytes from a temporary file that goes away with this
// function.
std::string attachment_list(const cos::Bytes& bytes) {
    cos::testing::TempFile file(bytes);
    return cos::testing::run_command("qpdf --list-attachments " + file.path().string()).output;
}

CombinedDocument combined(const std::vector<CombinePart>& parts) {
    // The false keeps field renaming on. A failed plan is recorded and gives an empty document,
    // since ASSERT cannot be used in a function that returns a value.
    auto result = combine_sources(parts, false);
    EXPECT_TRUE(result.has_value()) << (result ? "" : result.error().message());
    return result ? std::move(*result) : CombinedDocument{};
}

TEST(CombineSources, PagesBookmarksAttachmentsAndIdentityOfAPlan) {
    // The parts hold plain pointers, so both documents have to stay alive until the plan is done.
    const cos::Document x = file_x();
    const cos::Document y = file_y();
    // The first and last parts share key 0, which makes them one source with pages 0, 1 and 4. E
    // still has to come after Y's pages.
    const std::vector<CombinePart> parts = {{"X", &x, 0, std::vector<std::uint64_t>{0, 1}},
                                            {"Y", &y, 1, std::nullopt},
                                            {"X again", &x, 0, std::vector<std::uint64_t>{4}}};
    const CombinedDocument result = combined(parts);
    EXPECT_EQ(page_letters(result.document), "ABFGE");
    // Y starts at index 2, after A and B. "X again" gives no bookmark, because its source already
    // has one under the first title.
    EXPECT_EQ(outline_of(result.document),
              (std::vector<std::string>{"X@0 1 closed", "x-one@0 2 closed", "Y@2 1 closed"}));
    const cos::Dictionary catalog = combined_catalog(result.document);
    // The files have equal intents, so the identity is carried over.
    EXPECT_TRUE(cos::dict_contains(catalog, "OutputIntents"));

    const cos::Bytes saved = testing::save_and_compare(result.document);
    const std::string json = testing::qpdf_json(saved, "qpdf");
    EXPECT_NE(json.find("\"/PageMode\": \"/UseOutlines\""), std::string::npos) << json;
    const std::string listed = attachment_list(saved);
    // The arrow is part of the search text so that "a.txt ->" cannot match the numbered name.
    const std::size_t a = listed.find("a.txt ->");
    const std::size_t a2 = listed.find("a.txt (2) ->");
    const std::size_t b = listed.find("b.txt ->");
    ASSERT_NE(a, std::string::npos) << listed;
    ASSERT_NE(a2, std::string::npos) << listed;
    ASSERT_NE(b, std::string::npos) << listed;
    EXPECT_LT(a, a2);
    EXPECT_LT(a2, b);
    // One flat tree: the names are listed in the tree's root.
    const cos::Dictionary names = *cos::dict_get(catalog, "Names")->as_dict();
    const cos::SharedObject tree =
        cos::resolve_object(result.document, *cos::dict_get(names, "EmbeddedFiles"));
    EXPECT_FALSE(cos::dict_contains(*dictionary_of(*tree), "Kids"));
    // Three attachments, each a name followed by its file specification, make six elements.
    EXPECT_EQ(cos::dict_get(*dictionary_of(*tree), "Names")->as_array()->size(), 6u);
}

TEST(CombineSources, SourcesThatDisagreeCarryNoIdentity) {
    // The profiles differ in their last letter and nothing else, which is enough to drop the
    // intents while every page is still combined.
    const cos::Document x = file_x("profile");
    const cos::Document y = file_y("profilf");
    const CombinedDocument result = combined({{"X", &x, 0, {}}, {"Y", &y, 1, {}}});
    EXPECT_EQ(page_letters(result.document), "ABCDEFG");
    EXPECT_FALSE(cos::dict_contains(combined_catalog(result.document), "OutputIntents"));
}

TEST(CombineSources, EdgePlans) {
    const cos::Document x = file_x();
    {
        SCOPED_TRACE("an empty plan");
        // With no source there is no bookmark, no attachment and no record, so finish has almost
        // nothing to write.
        const CombinedDocument result = combined({});
        EXPECT_EQ(page_letters(result.document), "");
        EXPECT_FALSE(cos::dict_contains(combined_catalog(result.document), "Outlines"));
        EXPECT_FALSE(cos::dict_contains(combined_catalog(result.document), "Names"));
    }
    {
        SCOPED_TRACE("a source without pages still gives its attachments");
        // An explicit empty list asks for no page; the bare {} in the test above leaves the list
        // out and asks for all of them.
        const CombinedDocument result = combined({{"X", &x, 0, std::vector<std::uint64_t>{}}});
        EXPECT_EQ(page_letters(result.document), "");
        EXPECT_FALSE(cos::dict_contains(combined_catalog(result.document), "Outlines"));
        EXPECT_TRUE(cos::dict_contains(combined_catalog(result.document), "Names"));
    }
    {
        SCOPED_TRACE("one page twice");
        const CombinedDocument result = combined({{"X", &x, 0, std::vector<std::uint64_t>{1, 1}}});
        EXPECT_EQ(page_letters(result.document), "BB");
        auto pages = collect_page_refs(result.document);
        ASSERT_TRUE(pages);
        // Each copy is a page object of its own, so the two places in the tree do not share one
        // reference.
        EXPECT_NE((*pages)[0].reference, (*pages)[1].reference);
    }
    // Index 0 is valid but 8 is not, as the file has pages 0 to 4. The message counts from one, so
    // index 8 is reported as page 9.
    auto missing = combine_sources(
        std::vector<CombinePart>{{"X", &x, 0, std::vector<std::uint64_t>{0, 8}}}, false);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "page 9 does not exist");
}

TEST(Combiner, AppendsWholeFilesAndKeepsTheFirstSourceForItsIntents) {
    Combiner combiner(false);
    {
        // The inner scope destroys this document right after its pages are appended, so the
        // intents can come only from the copy inside the combiner.
        const cos::Document x = file_x();
        ASSERT_TRUE(append_document_pages(combiner, "X", x, std::nullopt));
    }  // The first source is gone before the intents are copied.
    const cos::Document y = file_y();
    ASSERT_TRUE(append_document_pages(combiner, "Y", y, std::nullopt));
    auto finished = finish_combined_document(std::move(combiner));
    ASSERT_TRUE(finished) << finished.error().message();
    EXPECT_EQ(page_letters(*finished), "ABCDEFG");
    // All five pages of X come first, so Y's bookmark leads to index 5.
    EXPECT_EQ(outline_of(*finished),
              (std::vector<std::string>{"X@0 1 closed", "x-one@0 2 closed", "Y@5 1 closed"}));
    EXPECT_TRUE(cos::dict_contains(combined_catalog(*finished), "OutputIntents"));
    testing::save_and_compare(*finished);
}

TEST(WriteEmbeddedFiles, RepeatedNamesAreNumberedAndSortedByBytes) {
    cos::Document document = testing::lettered_with("A", "");
    std::vector<EmbeddedFileEntry> entries;
    for (const char* name : {"b.txt", "a.txt", "a.txt", "B.txt", "a.txt"}) {
        // Only the names matter here, so a null object stands in for each file specification.
        entries.emplace_back(name, cos::Object::null());
    }
    ASSERT_TRUE(write_embedded_files(document, entries));
    const cos::Dictionary names = *cos::dict_get(combined_catalog(document), "Names")->as_dict();
    const cos::SharedObject tree =
        cos::resolve_object(document, *cos::dict_get(names, "EmbeddedFiles"));
    std::vector<std::string> keys;
    const cos::Array& pairs = *cos::dict_get(*dictionary_of(*tree), "Names")->as_array();
    // Names and values alternate in the array, so the names are at the even positions.
    for (std::size_t i = 0; i < pairs.size(); i += 2) keys.push_back(pairs[i].as_string()->bytes);
    // Capital B (0x42) sorts before small a (0x61) by byte value. The first a.txt keeps its name,
    // and the next two become (2) and (3).
    EXPECT_EQ(keys,
              (std::vector<std::string>{"B.txt", "a.txt", "a.txt (2)", "a.txt (3)", "b.txt"}));
}

}  // namespace
}  // namespace ts::organize
