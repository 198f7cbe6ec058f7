#include "redact/remove_marks.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cos/full_save.hpp"
#include "cos/page_tree.hpp"
#include "redact/redaction_marks.hpp"
#include "redact/testing/mark_files.hpp"

namespace ts::redact {
namespace {

using Names = std::vector<std::vector<std::string>>;

// Pages 0..4. Marks A and B on page 0 with A's pop-up, a Square and a direct
// Redact dictionary; page 1 holds the Square's pop-up; page 2 lists mark C
// through a referenced array (object 30); page 3 holds C's pop-up; page 4
// lists C again.
cos::Document marked_document() {
    return testing::open_annotated(
        {"[20 0 R 21 0 R 22 0 R 23 0 R << /Subtype /Redact /Rect [0 0 5 5] /NM (direct) >>]",
         "[24 0 R]", "30 0 R", "[27 0 R]", "[25 0 R]"},
        {{20, "<< /Subtype /Redact /Rect [0 0 10 10] /NM (A) >>"},
         {21, "<< /Subtype /Square /Rect [0 0 10 10] /NM (square) >>"},
         {22, "<< /Subtype /Redact /QuadPoints [0 0 1 0 0 1 1 1] /NM (B) >>"},
         {23, "<< /Subtype /Popup /Parent 20 0 R /NM (popup A) >>"},
         {24, "<< /Subtype /Popup /Parent 21 0 R /NM (popup square) >>"},
         {25, "<< /Subtype /Redact /Rect [5 5 9 9] /NM (C) >>"},
         {26, "<< /Subtype /Text /Rect [0 0 1 1] /NM (note) >>"},
         {27, "<< /Subtype /Popup /Parent 25 0 R /NM (popup C) >>"},
         {30, "[25 0 R 26 0 R]"}});
}

// The /NM of every annotation of every page, in /Annots order.
Names annotation_names(const cos::Document& document) {
    Names names;
    for (const cos::PageEntry& page : cos::collect_pages(document)) {
        names.emplace_back();
        for (const cos::Object& entry : page_annotations(document, page.dict)) {
            std::optional<cos::Dictionary> dict = cos::resolve_dict(document, entry);
            names.back().push_back(dict ? cos::dict_string_bytes(document, *dict, "NM") : "?");
        }
    }
    return names;
}

// The /NM of every annotation of every page as qpdf, an independent reader,
// sees them in its JSON form of the file.
Names qpdf_annotation_names(const std::filesystem::path& path) {
    const std::string command =
        "qpdf --json --json-key=pages --json-key=qpdf '" + path.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    if (pipe == nullptr) return {};
    std::string out;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, got);
    ::pclose(pipe);
    const auto json = nlohmann::json::parse(out, nullptr, false);
    EXPECT_FALSE(json.is_discarded());
    if (json.is_discarded()) return {};
    const auto& objects = json["qpdf"][1];
    Names names;
    for (const auto& page : json["pages"]) {
        names.emplace_back();
        const auto& value = objects["obj:" + page["object"].get<std::string>()]["value"];
        if (!value.contains("/Annots")) continue;
        for (const auto& entry : value["/Annots"]) {
            const auto& annot =
                entry.is_string() ? objects["obj:" + entry.get<std::string>()]["value"] : entry;
            std::string nm = annot.value("/NM", std::string("?"));
            names.back().push_back(nm.starts_with("u:") ? nm.substr(2) : nm);
        }
    }
    return names;
}

// Saves the document whole, checks it with qpdf and opens it again; `expected`
// is what qpdf must find in each page's /Annots.
cos::Document saved_and_reopened(const cos::Document& document, const Names& expected) {
    auto bytes = cos::save_document(document, {});
    EXPECT_TRUE(bytes.has_value());
    std::string file(bytes->begin(), bytes->end());
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("ts-redact-" + std::to_string(::getpid()) + ".pdf");
    std::ofstream(path, std::ios::binary) << file;
    EXPECT_EQ(std::system(("qpdf --check '" + path.string() + "' >/dev/null 2>&1").c_str()), 0);
    EXPECT_EQ(qpdf_annotation_names(path), expected);
    std::filesystem::remove(path);
    auto reopened = cos::testing::open_text(file);
    EXPECT_TRUE(reopened.has_value());
    return std::move(*reopened);
}

TEST(RemoveRedactionMarks, TakesEveryMarkAndItsPopUpOffEveryPage) {
    cos::Document document = marked_document();
    auto removed = remove_redaction_marks(document, std::nullopt);
    ASSERT_TRUE(removed.has_value());
    // A, B, and C once for each of the two pages that list it.
    EXPECT_EQ(*removed, 4u);
    const Names expected = {{"square", "direct"}, {"popup square"}, {"note"}, {}, {}};
    EXPECT_EQ(annotation_names(document), expected);
    EXPECT_TRUE(read_redaction_marks(document).empty());

    // Page 2 gets a direct array; the array object it used to name is left as it was.
    auto page2 = cos::collect_pages(document)[2];
    ASSERT_NE(cos::dict_get(page2.dict, "Annots"), nullptr);
    EXPECT_NE(cos::dict_get(page2.dict, "Annots")->as_array(), nullptr);
    EXPECT_EQ(cos::get_object(document, 30)->as_array()->size(), 2u);
    // A page left with no annotation keeps an empty /Annots.
    auto page3 = cos::collect_pages(document)[3];
    ASSERT_NE(cos::dict_get(page3.dict, "Annots"), nullptr);
    EXPECT_TRUE(cos::dict_get(page3.dict, "Annots")->as_array()->empty());

    EXPECT_EQ(annotation_names(saved_and_reopened(document, expected)), expected);
}

TEST(RemoveRedactionMarks, WithAPageListRemovesTheSelectedMarksWhereverListed) {
    cos::Document document = marked_document();
    const std::uint64_t pages[] = {2, 2};
    auto removed = remove_redaction_marks(document, std::span<const std::uint64_t>(pages));
    ASSERT_TRUE(removed.has_value());
    EXPECT_EQ(*removed, 1u);
    const Names expected = {
        {"A", "square", "B", "popup A", "direct"}, {"popup square"}, {"note"}, {}, {}};
    EXPECT_EQ(annotation_names(document), expected);
    EXPECT_EQ(annotation_names(saved_and_reopened(document, expected)), expected);
}

TEST(RemoveRedactionMarks, RefusesWhenNoMarkIsSelectedAndChangesNothing) {
    const std::uint64_t unmarked[] = {1, 3, 99};
    for (bool whole_file_unmarked : {false, true}) {
        SCOPED_TRACE(whole_file_unmarked);
        cos::Document document =
            whole_file_unmarked
                ? testing::open_annotated({"[21 0 R]"},
                                          {{21, "<< /Subtype /Square /Rect [0 0 1 1] >>"}})
                : marked_document();
        auto removed =
            whole_file_unmarked
                ? remove_redaction_marks(document, std::nullopt)
                : remove_redaction_marks(document, std::span<const std::uint64_t>(unmarked));
        ASSERT_FALSE(removed.has_value());
        EXPECT_EQ(removed.error(), RedactError(RedactError::NoMarks{}));
        EXPECT_TRUE(cos::changed_object_numbers(document).empty());
    }
}

}  // namespace
}  // namespace ts::redact
