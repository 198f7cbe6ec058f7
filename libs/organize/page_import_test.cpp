/*
 * Exercises inserting pages from one document into another, reading a source's bookmarks, and
 * duplicating pages within a document. The documents are built in memory with one letter per page,
 * so a page order can be checked as a string such as ABXYCDE. Bookmarks are compared through short
 * strings that join a title to a zero-based page index. In these fixtures the catalog is object 1
 * and the pages are numbered from 3 on, and the hand-written destinations depend on that
 * numbering.
 */
#include "organize/page_import.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "organize/outline_entries.hpp"
#include "organize/page_duplication.hpp"
#include "organize/testing/fixture.hpp"

namespace ts::organize {
namespace {

using testing::lettered_with;
using testing::Objects;
using testing::open_objects;
using testing::page_letters;
using testing::save_and_compare;

// Target ABCDE with top-level bookmarks on A, C and E.
cos::Document target_with_bookmarks() {
    // Pages are numbered from 3, so 3, 5 and 7 are A, C and E. The outline objects start at 20 to
    // stay clear of them.
    return lettered_with(
        "ABCDE", "/Outlines 20 0 R",
        {{20, "<< /Type /Outlines /First 21 0 R /Last 23 0 R /Count 3 >>"},
         {21, "<< /Title (a) /Parent 20 0 R /Next 22 0 R /Dest [3 0 R /Fit] >>"},
         {22, "<< /Title (c) /Parent 20 0 R /Prev 21 0 R /Next 23 0 R /Dest [5 0 R /Fit] >>"},
         {23, "<< /Title (e) /Parent 20 0 R /Prev 22 0 R /Dest [7 0 R /Fit] >>"}});
}

// Source XY with bookmarks: a GoTo to Y with a child naming X, a web link,
// and one to a page that is not copied when only Y is.
cos::Document source_with_bookmarks() {
    // The web link sits between two bookmarks that are kept, so dropping it must still leave its
    // neighbours joined. Bookmark 24 gives a name, which the catalog's /Dests maps to page X.
    // Bookmark 23 points its /Next back to 21, a loop that the reading has to end by itself.
    return lettered_with(
        "XY", "/Outlines 20 0 R /Dests << /x [3 0 R /Fit] >>",
        {{20, "<< /Type /Outlines /First 21 0 R /Last 23 0 R /Count 3 >>"},
         {21,
          "<< /Title (goY) /Parent 20 0 R /Next 22 0 R /First 24 0 R /Last 24 0 R /Count 1 "
          "/C [1 0 0] /A << /S /GoTo /D [4 0 R /Fit] >> >>"},
         {22,
          "<< /Title (web) /Parent 20 0 R /Prev 21 0 R /Next 23 0 R /F 2 /A << /S /URI /URI "
          "(http://x) >> >>"},
         {23,
          "<< /Title (toX) /Parent 20 0 R /Prev 22 0 R /Next 21 0 R /Dest [3 0 R /XYZ 0 0 0] >>"},
         {24, "<< /Title (named) /Parent 21 0 R /Dest /x >>"}});
}

std::string top_titles(const cos::Document& document) {
    std::string out;
    // The 0 keeps the listing to the top level; the tests that look at nested bookmarks pass 5
    // instead.
    for (const OutlineEntry& entry : read_outline_entries(document, 0).entries) {
        // The page index follows the title without a space: bookmark a on the first page gives a0,
        // and a bookmark without a page gives its title and a dash.
        out += (out.empty() ? "" : " ") + entry.title +
               (entry.page ? std::to_string(*entry.page) : "-");
    }
    return out;
}

TEST(InsertPages, CarriesTheSourceBookmarksUnderOneClosedBookmark) {
    cos::Document target = target_with_bookmarks();
    const cos::Document source = source_with_bookmarks();
    // Both source pages go in before index 2, so X and Y take indices 2 and 3 and C moves from 2
    // to 4.
    auto inserted = insert_pages_from_document(target, source, "report",
                                               std::vector<std::uint64_t>{0, 1}, 2, false);
    ASSERT_TRUE(inserted) << inserted.error().message();
    EXPECT_EQ(page_letters(target), "ABXYCDE");
    EXPECT_EQ(inserted->new_pages.size(), 2u);
    // Between a and c: the old third page now lies after the inserted run.
    EXPECT_EQ(top_titles(target), "a0 report2 c4 e6");
    const OutlineListing all = read_outline_entries(target, 5);
    // In reading order: a, report, goY, named, toX, c, e.
    ASSERT_EQ(all.entries.size(), 7u);
    EXPECT_FALSE(all.entries[1].open);
    EXPECT_EQ(all.entries[2].title, "goY");
    EXPECT_EQ(all.entries[2].page, 3u);
    EXPECT_EQ(all.entries[3].title, "named");
    // The name x is defined in the source's catalog and not in the target's, so the bookmark
    // reaches X only if the name was resolved while copying.
    EXPECT_EQ(all.entries[3].page, 2u);
    // The web link leads to no copied page and stays behind.
    EXPECT_EQ(all.entries[4].title, "toX");  // the /Next back to goY ends the list
    const cos::Dictionary& go_y = *cos::get_object(target, all.entries[2].item.number)->as_dict();
    // The GoTo action was turned into a plain destination, so no /A is left, while the colour is
    // carried over as it was.
    EXPECT_FALSE(cos::dict_contains(go_y, "A"));
    EXPECT_EQ(cos::testing::written(*cos::dict_get(go_y, "C")), "[1 0 0]");
    const cos::Dictionary& carrying =
        *cos::get_object(target, all.entries[1].item.number)->as_dict();
    // Closed; goY is open, so its child counts too.
    EXPECT_EQ(cos::testing::written(*cos::dict_get(carrying, "Count")), "-3");
    // The root counts what is visible: a, report, c and e. The three bookmarks under the closed
    // report add nothing here.
    const cos::Dictionary& root = *cos::get_object(target, 20)->as_dict();
    EXPECT_EQ(cos::testing::written(*cos::dict_get(root, "Count")), "4");
    save_and_compare(target);
}

// Catalog entries of the target that name objects that are gone (a deleted
// bookmark list, page labels, a form) do not stop the insertion; the
// carrying bookmark goes into a new bookmark list.
TEST(InsertPages, DanglingCatalogReferencesInTheTargetAreSkipped) {
    // The fixture defines no objects 67 to 70, so these four entries resolve to nothing.
    cos::Document target =
        lettered_with("AB", "/Outlines 67 0 R /PageLabels 68 0 R /AcroForm 69 0 R /Names 70 0 R");
    const cos::Document source = source_with_bookmarks();
    auto inserted = insert_pages_from_document(target, source, "report",
                                               std::vector<std::uint64_t>{0, 1}, 1, false);
    ASSERT_TRUE(inserted) << inserted.error().message();
    EXPECT_EQ(page_letters(target), "AXYB");
    // The unreadable old list contributes nothing, so the carrying bookmark stands alone, on X at
    // index 1.
    EXPECT_EQ(top_titles(target), "report1");
    save_and_compare(target);
}

TEST(InsertPages, PlacesAndLeavesOutBookmarksAsTheCaseAsks) {
    struct Case {
        const char* name;
        bool source_outline;
        std::vector<std::uint64_t> pages;
        std::uint64_t position;
        std::string titles;
    };
    // Position 99 lies past the five target pages and means the end, so Y lands at index 5. A page
    // put in front moves the old bookmarks by one, from a0 c2 e4 to a1 c3 e5, whether or not a
    // carrying bookmark comes with it.
    const Case cases[] = {
        {"appending puts it last", true, {1}, 99, "a0 c2 e4 report5"},
        {"no page inserted, no bookmark", true, {}, 0, "a0 c2 e4"},
        {"a source without bookmarks adds none", false, {0}, 0, "a1 c3 e5"},
        {"before every page", true, {0}, 0, "report0 a1 c3 e5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The insertion changes the target, so each case starts from a fresh one.
        cos::Document target = target_with_bookmarks();
        const cos::Document source =
            c.source_outline ? source_with_bookmarks() : lettered_with("XY", "");
        ASSERT_TRUE(
            insert_pages_from_document(target, source, "report", c.pages, c.position, false));
        EXPECT_EQ(top_titles(target), c.titles);
    }
    // Without an outline in either file no root is made.
    cos::Document bare = lettered_with("AB", "");
    ASSERT_TRUE(insert_pages_from_document(bare, lettered_with("X", ""), "x",
                                           std::vector<std::uint64_t>{0}, 0, false));
    EXPECT_FALSE(cos::dict_contains(*cos::get_object(bare, 1)->as_dict(), "Outlines"));
}

// A source whose many bookmarks lead elsewhere: a pasted page brings only
// those that lead to it, a bookmark leading elsewhere handing its place to
// a child that leads to the page.
TEST(InsertPages, BringsOnlyTheBookmarksThatLeadToACopiedPage) {
    Objects objects{{20, "<< /Type /Outlines /First 21 0 R /Last 30 0 R /Count 10 >>"}};
    for (std::uint32_t n = 21; n <= 30; ++n) {
        // The first sibling has no /Prev and the last no /Next, which gives a well-formed chain
        // from 21 to 30.
        const std::string links = (n > 21 ? fmt::format("/Prev {} 0 R ", n - 1) : "") +
                                  (n < 30 ? fmt::format("/Next {} 0 R ", n + 1) : "");
        // Bookmarks 21 to 28 lead nowhere, 29 to page X, 30 to page Y.
        const std::string dest = n == 29   ? "/Dest [3 0 R /Fit]"
                                 : n == 30 ? "/Dest [4 0 R /Fit]"
                                           : "";
        // Bookmark 28 leads nowhere itself but has a child on page Y, which makes it the one that
        // must hand over its place.
        const std::string child = n == 28 ? "/First 31 0 R /Last 31 0 R /Count 1 " : "";
        objects.push_back(
            {n, fmt::format("<< /Title (b{}) /Parent 20 0 R {}{}{} >>", n, links, child, dest)});
    }
    objects.push_back({31, "<< /Title (inner) /Parent 28 0 R /Dest [4 0 R /XYZ 0 0 0] >>"});
    const cos::Document source = lettered_with("XY", "/Outlines 20 0 R", objects);
    cos::Document target = target_with_bookmarks();
    ASSERT_TRUE(insert_pages_from_document(target, source, "report", std::vector<std::uint64_t>{1},
                                           5, false));
    std::string titles;
    for (const OutlineEntry& entry : read_outline_entries(target, 5).entries)
        titles += (titles.empty() ? "" : " ") + entry.title +
                  (entry.page ? std::to_string(*entry.page) : "-");
    // Y is appended at index 5, so b305 reads as title b30 on page 5. The child inner stands where
    // b28 would have been, and b29 is left out because it leads to X, which is not copied.
    EXPECT_EQ(titles, "a0 c2 e4 report5 inner5 b305");
    save_and_compare(target);

    // Pages no bookmark leads to bring no bookmark at all.
    cos::Document other = target_with_bookmarks();
    // The one bookmark leads to X while the page copied is Y, so not even the carrying bookmark
    // may appear.
    const cos::Document unrelated =
        lettered_with("XY", "/Outlines 20 0 R",
                      {{20, "<< /Type /Outlines /First 21 0 R /Last 21 0 R /Count 1 >>"},
                       {21, "<< /Title (toX) /Parent 20 0 R /Dest [3 0 R /Fit] >>"}});
    ASSERT_TRUE(insert_pages_from_document(other, unrelated, "report",
                                           std::vector<std::uint64_t>{1}, 5, false));
    EXPECT_EQ(top_titles(other), "a0 c2 e4");
}

TEST(InsertPages, AFailedCopyLeavesEveryNewObjectDeleted) {
    // A chain of objects deeper than a copy follows.
    Objects chain;
    // Objects 100 to 399 each name the next one, 300 links that end at the empty object 400.
    for (std::uint32_t n = 100; n < 400; ++n) {
        chain.emplace_back(n, "<< /N " + std::to_string(n + 1) + " 0 R >>");
    }
    chain.emplace_back(400, "<< >>");
    cos::Document source = lettered_with("X", "", chain);
    cos::Dictionary page = *cos::get_object(source, 3)->as_dict();
    // With the chain hanging from the page dictionary, copying the page has to follow it.
    cos::dict_set(page, "Chain", cos::Reference{100, 0});
    cos::set_object(source, 3, 0, std::move(page));
    for (const bool with_bookmarks : {false, true}) {
        SCOPED_TRACE(with_bookmarks ? "insert_pages_from_document" : "import_pages");
        cos::Document target = lettered_with("AB", "");
        // One past the highest number in use, so whatever the import creates is numbered from here
        // on.
        const std::uint32_t first_new = cos::object_numbers(target).back() + 1;
        const std::vector<std::uint64_t> pages{0};
        auto imported = with_bookmarks
                            ? insert_pages_from_document(target, source, "s", pages, 0, false)
                            : import_pages(target, source, pages, 0, false);
        ASSERT_FALSE(imported);
        EXPECT_NE(imported.error().message().find("nested more than"), std::string::npos);
        // Deleted objects are not listed, so the highest listed number is back below the first new
        // one.
        EXPECT_LT(cos::object_numbers(target).back(), first_new);
        std::size_t deleted = 0;
        // The new objects remain in the change record, now as deleted entries whose generation has
        // gone from 0 to 1.
        for (const auto& [number, changed] : target.changed_objects) {
            if (number < first_new) continue;
            EXPECT_EQ(changed.kind, cos::ChangedEntry::Kind::Deleted) << number;
            EXPECT_EQ(changed.generation, 1) << number;
            ++deleted;
        }
        // Guards against a loop that passes because it met nothing: the copy must have made
        // objects before it failed.
        EXPECT_GT(deleted, 0u);
    }
}

TEST(SourceOutline, KeepsWithinItsLimits) {
    // 40 levels deep: levels 0..32 are read.
    Objects deep{{20, "<< /First 21 0 R >>"}};
    // Objects 21 to 60 are forty bookmarks, one per level, the last without a child.
    for (std::uint32_t n = 21; n < 61; ++n) {
        deep.emplace_back(
            n, "<< /Title (d) " +
                   (n < 60 ? "/First " + std::to_string(n + 1) + " 0 R" : std::string()) + " >>");
    }
    const cos::Document nested = lettered_with("X", "/Outlines 20 0 R", deep);
    // The bookmarks have no destination and the page map is empty, yet they are returned. Leaving
    // out bookmarks that lead to no copied page is therefore not part of this reading.
    std::vector<OutlineItem> items = read_source_outline(nested, {});
    std::size_t levels = 0;
    // Each level holds a single bookmark, so following the first child down to an empty list
    // counts the levels.
    for (const std::vector<OutlineItem>* level = &items; !level->empty();
         level = &level->front().children) {
        ++levels;
    }
    EXPECT_EQ(levels, kMaxSourceOutlineLevels);
    // 10,001 siblings: the first 10,000 are read.
    Objects wide{{20, "<< /First 100 0 R >>"}};
    // Numbers 100 to 10100 make 10,001 bookmarks. The last one names 10101, which does not exist,
    // but the limit is reached before that matters.
    for (std::uint32_t n = 100; n < 10101; ++n) {
        wide.emplace_back(n, "<< /Title (w) /Next " + std::to_string(n + 1) + " 0 R >>");
    }
    const cos::Document many = lettered_with("X", "/Outlines 20 0 R", wide);
    EXPECT_EQ(read_source_outline(many, {}).size(), kMaxSourceOutlineItems);
}

TEST(DuplicatePages, PutsCopiesWhereAsked) {
    struct Case {
        std::vector<std::uint64_t> pages;
        std::optional<std::uint64_t> position;
        std::string letters;
    };
    // Copies come out in page order whatever the order asked for, and a page named twice is copied
    // once. Without a position they follow the last page chosen: {2, 0} puts A and C after C, and
    // {1, 1} puts one B after B. Position 1 puts A and C before the old B.
    const Case cases[] = {
        {{2, 0}, std::nullopt, "ABCAC"},
        {{2, 0}, 1, "AACBC"},
        {{1, 1}, std::nullopt, "ABBC"},
        {{}, std::nullopt, "ABC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letters);
        cos::Document document = lettered_with("ABC", "");
        ASSERT_TRUE(duplicate_pages(document, c.pages, c.position));
        EXPECT_EQ(page_letters(document), c.letters);
        save_and_compare(document);
    }
    // Indices count from zero and the message from one, so index 3 in a three-page document is
    // reported as page 4.
    cos::Document document = lettered_with("ABC", "");
    EXPECT_EQ(
        duplicate_pages(document, std::vector<std::uint64_t>{3}, std::nullopt).error().message(),
        "page 4 does not exist");
}

TEST(DuplicatePages, CopiedFieldsKeepTheirNames) {
    cos::Document document = lettered_with(
        "AB", "/AcroForm << /Fields [30 0 R] >>",
        {{30, "<< /FT /Tx /T (name) /Type /Annot /Subtype /Widget /Rect [0 0 5 5] /P 3 0 R >>"}});
    // The field names page 3 through /P, but the page must list it in /Annots as well. The
    // dictionary is edited as a copy and takes effect once it is stored back.
    cos::Dictionary page = *cos::get_object(document, 3)->as_dict();
    cos::dict_set(page, "Annots", cos::Array{cos::Reference{30, 0}});
    cos::set_object(document, 3, 0, std::move(page));
    ASSERT_TRUE(duplicate_pages(document, std::vector<std::uint64_t>{0}, std::nullopt));
    const cos::Dictionary& catalog = *cos::get_object(document, 1)->as_dict();
    const std::optional<cos::Dictionary> form =
        cos::resolve_dict(document, *cos::dict_get(catalog, "AcroForm"));
    ASSERT_TRUE(form);
    const cos::SharedObject fields = cos::resolve_object(document, *cos::dict_get(*form, "Fields"));
    ASSERT_TRUE(fields->as_array()) << cos::testing::written(*fields);
    // The original field and its copy must both be listed in the form.
    ASSERT_EQ(fields->as_array()->size(), 2u);
    for (const cos::Object& field : *fields->as_array()) {
        // Each entry has to be a reference, and both fields keep the same name: duplicating within
        // one document does not rename.
        const cos::Dictionary& dict = *cos::get_object(document, field.as_ref()->number)->as_dict();
        EXPECT_EQ(cos::testing::written(*cos::dict_get(dict, "T")), "(name)");
    }
    save_and_compare(document);
}

}  // namespace
}  // namespace ts::organize
