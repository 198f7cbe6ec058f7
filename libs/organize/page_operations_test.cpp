/*
 * Runs the page edits on small documents built in memory and checks both what they change and what
 * they refuse. Tables of cases get a fresh document per row, so one edit cannot influence the
 * next. Results are read back from the raw dictionaries, from effective_page_rotation or from a
 * newly collected page list, and an edited document goes through save_and_compare last. Refused
 * edits must give the expected error and leave changed_objects empty.
 */
#include "organize/page_operations.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "organize/testing/fixture.hpp"

namespace ts::organize {
namespace {

using testing::lettered_pages;
using testing::page_letters;
using testing::save_and_compare;

// Looks only in the dictionary of object `number`, never in its ancestors, so a turn that was
// merely inherited shows as "(none)". The object must exist and be a dictionary, since both are
// dereferenced unchecked.
std::string own_rotate(const cos::Document& document, std::uint32_t number) {
    const cos::Object* rotate =
        cos::dict_get(*cos::get_object(document, number)->as_dict(), "Rotate");
    return rotate ? cos::testing::written(*rotate) : "(none)";
}

TEST(RotatePages, AddsTheTurnToTheEffectiveRotation) {
    struct Case {
        const char* name;
        std::string root_entries;
        std::string page_entries;
        std::vector<std::uint64_t> pages;
        std::int64_t degrees;
        std::string written;
    };
    // The sum is taken from the effective rotation and brought back into 0 to 270: 270 + 450 = 720
    // gives 0. The two huge turns rest on 2^63 leaving 8 when divided by 360: min + 8 is a whole
    // number of circles, and max - 97 is 2^63 - 98, which is 90 short of one, hence 0 and 270.
    const Case cases[] = {
        {"minus 90 on none", "", "", {0}, -90, "270"},
        {"450 on 270", "", "/Rotate 270", {0}, 450, "0"},
        {"inherited 90 by 90", "/Rotate 90", "", {0}, 90, "180"},
        {"twice listed", "", "", {0, 0}, 90, "180"},
        {"45 snaps first", "", "/Rotate 45", {0}, 90, "180"},
        {"44 snaps down", "", "/Rotate 44", {0}, 90, "90"},
        {"real 90.0", "", "/Rotate 90.0", {0}, 90, "180"},
        {"real 90.5 reads 0", "", "/Rotate 90.5", {0}, 90, "90"},
        {"name reads 0", "", "/Rotate /Ninety", {0}, 180, "180"},
        {"huge negative turn", "", "", {0}, std::numeric_limits<std::int64_t>::min() + 8, "0"},
        {"huge positive turn", "", "", {0}, std::numeric_limits<std::int64_t>::max() - 97, "270"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cos::Document document =
            lettered_pages("A", "/MediaBox [0 0 612 792] " + c.root_entries, c.page_entries);
        ASSERT_TRUE(rotate_pages(document, c.pages, c.degrees));
        EXPECT_EQ(own_rotate(document, 3), c.written);
        // The node's own /Rotate must survive, because other pages below it could still inherit
        // it; the new value belongs on the page alone.
        if (!c.root_entries.empty()) {
            EXPECT_NE(cos::testing::written(*cos::get_object(document, 2)).find("/Rotate 90"),
                      std::string::npos);
        }
        save_and_compare(document);
    }
}

TEST(RotatePages, RefusesBeforeChangingAnything) {
    struct Case {
        std::vector<std::uint64_t> pages;
        std::int64_t degrees;
        std::string message;
    };
    // The second row has both a bad angle and a bad index, which fixes the order of the checks:
    // the angle is judged first. In the third row the valid page 0 comes before the bad index and
    // must still stay unturned. Messages count from 1, so index 7 is page 8.
    const Case cases[] = {
        {{0}, 45, "rotation must be a multiple of 90 degrees"},
        {{9}, 45, "rotation must be a multiple of 90 degrees"},
        {{0, 7}, 90, "page 8 does not exist"},
    };
    for (const Case& c : cases) {
        cos::Document document = lettered_pages("ABCDE");
        EXPECT_EQ(rotate_pages(document, c.pages, c.degrees).error().message(), c.message);
        EXPECT_TRUE(document.changed_objects.empty());
    }
}

// A page written inside /Kids has reference number 0, so there is no object to store the rotation
// in until it gets one. The new number is not known here, so the result is read back by index; -1
// can never be a rotation, so an error fails the comparison too.
TEST(RotatePages, ADirectPageGetsItsOwnObjectFirst) {
    cos::Document document = testing::open_objects({
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [<< /Type /Page /L (A) >>] /MediaBox [0 0 10 20] >>"},
    });
    const std::uint64_t first[] = {0};
    ASSERT_TRUE(rotate_pages(document, first, 90));
    EXPECT_EQ(effective_page_rotation(document, 0).value_or(-1), 90);
    save_and_compare(document);
}

TEST(EffectivePageRotation, ReadsTheNearestQuarterTurn) {
    struct Case {
        std::string root_entries;
        std::string page_entries;
        std::int64_t rotation;
    };
    // Halfway values round up: 45 gives 90, and 315 gives 360, which is 0, while 314 is still
    // nearer to 270. Negative values wrap, and the page's own entry beats the root's. A real with
    // a fraction is not rounded but reads as 0.
    const Case cases[] = {
        {"", "", 0},
        {"", "/Rotate 90.5", 0},
        {"", "/Rotate -90", 270},
        {"/Rotate 180", "", 180},
        {"/Rotate 180", "/Rotate 90", 90},
        {"", "/Rotate 45", 90},
        {"", "/Rotate 314", 270},
        {"", "/Rotate 315", 0},
    };
    for (const Case& c : cases) {
        const cos::Document document = lettered_pages("A", c.root_entries, c.page_entries);
        EXPECT_EQ(effective_page_rotation(document, 0).value_or(-1), c.rotation) << c.page_entries;
    }
    const cos::Document document = lettered_pages("A");
    EXPECT_EQ(effective_page_rotation(document, 1).error().message(), "page 2 does not exist");
}

TEST(MoveAndReversePages, ReorderAsAskedAndLeaveAFlatTree) {
    struct Case {
        const char* name;
        bool reverse;
        std::vector<std::uint64_t> pages;
        std::uint64_t target;
        std::string order;
    };
    // The target counts only the pages that stay. For {2, 2, 0} with target 1, the repeat is
    // dropped, A and C form the block, B D E stay, and the block goes before D: BACDE. A target
    // past the end appends. Reversing {3, 1, 3} swaps just positions 1 and 3.
    const Case cases[] = {
        {"move 3 and 1 to the front", false, {3, 1}, 0, "BDACE"},
        {"move first past the end", false, {0}, 99, "BCDEA"},
        {"move last to the front", false, {4}, 0, "EABCD"},
        {"move repeated", false, {2, 2, 0}, 1, "BACDE"},
        {"move nothing", false, {}, 0, "ABCDE"},
        {"reverse alternate", true, {0, 2, 4}, 0, "EBCDA"},
        {"reverse all", true, {4, 3, 2, 1, 0}, 0, "EDCBA"},
        {"reverse two with repeats", true, {3, 1, 3}, 0, "ADCBE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pages under an intermediate node that holds their box.
        cos::Document document = testing::open_objects({
            {1, "<< /Type /Catalog /Pages 2 0 R >>"},
            {2, "<< /Type /Pages /Kids [8 0 R 7 0 R] /MediaBox [0 0 400 500] >>"},
            {8, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Rotate 90 /Parent 2 0 R >>"},
            {7, "<< /Type /Pages /Kids [6 0 R 9 0 R] /Parent 2 0 R >>"},
            {3, "<< /Type /Page /L (A) >>"},
            {4, "<< /Type /Page /L (B) >>"},
            {5, "<< /Type /Page /L (C) >>"},
            {6, "<< /Type /Page /L (D) >>"},
            {9, "<< /Type /Page /L (E) /MediaBox [0 0 100 100] >>"},
        });
        auto done =
            c.reverse ? reverse_pages(document, c.pages) : move_pages(document, c.pages, c.target);
        ASSERT_TRUE(done) << done.error().message();
        EXPECT_EQ(page_letters(document), c.order);
        const cos::Dictionary root = *cos::get_object(document, 2)->as_dict();
        // Holds for "move nothing" as well: even an empty move writes the tree back flat, with the
        // root's box pushed into the pages.
        EXPECT_EQ(cos::dict_get(root, "MediaBox"), nullptr);
        const auto pages = collect_page_refs(document);
        ASSERT_TRUE(pages);
        for (const PageRef& page : *pages) {
            const cos::Dictionary dict =
                *cos::get_object(document, page.reference.number)->as_dict();
            // The pages began under nodes 8 and 7; in the flat tree each must name the root, or a
            // reader walking upwards would reach a node that no longer lists it.
            EXPECT_EQ(cos::dict_get_ref(dict, "Parent"), (cos::Reference{2, 0}));
            EXPECT_TRUE(cos::dict_contains(dict, "MediaBox"));
        }
        save_and_compare(document);
    }
}

TEST(MoveAndReversePages, RefuseBeforeChangingAnything) {
    cos::Document document = lettered_pages("ABCDE");
    const std::uint64_t one[] = {1};
    // Two entries but one distinct page, so repeats have to be dropped before the pages are
    // counted.
    const std::uint64_t same[] = {1, 1};
    const std::uint64_t beyond[] = {0, 7};
    EXPECT_EQ(reverse_pages(document, one).error().message(), "reversing needs at least two pages");
    EXPECT_EQ(reverse_pages(document, same).error().message(),
              "reversing needs at least two pages");
    EXPECT_EQ(reverse_pages(document, beyond).error().message(), "page 8 does not exist");
    // page_not_found takes the index counted from 0; only its message adds one.
    EXPECT_EQ(move_pages(document, beyond, 0).error(), OrganizeError::page_not_found(7));
    EXPECT_TRUE(document.changed_objects.empty());
}

TEST(InsertBlankPage, PutsAnEmptyPageWhereAsked) {
    struct Case {
        std::uint64_t position;
        std::size_t index;
    };
    // With three pages, position 10 is past the end and lands at index 3, while 2 puts the new
    // page between B and C.
    for (const Case c : {Case{0, 0}, Case{10, 3}, Case{2, 2}}) {
        cos::Document document = lettered_pages("ABC");
        auto added = insert_blank_page(document, c.position, 612, 792);
        ASSERT_TRUE(added);
        auto pages = collect_page_refs(document);
        ASSERT_EQ(pages->size(), 4u);
        EXPECT_EQ((*pages)[c.index].reference, *added);
        // The exact text also proves that nothing else is written, and that whole sizes appear
        // without a decimal point.
        EXPECT_EQ(cos::testing::written(*cos::get_object(document, added->number)),
                  "<</Type /Page/Parent 2 0 R/MediaBox [0 0 612 792]/Resources <<>>>>");
        save_and_compare(document);
    }
}

TEST(InsertBlankPage, RefusesASizeNoViewerShows) {
    // NaN compares false with every number, so a plain "less than 1" test would let it through;
    // infinity passes such a test as well. One bad side is enough to refuse the page.
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    for (const auto& [width, height] : std::vector<std::pair<double, double>>{
             {nan, 792}, {612, -5}, {0.5, 100}, {inf, 100}, {100, 0}}) {
        cos::Document document = lettered_pages("A");
        EXPECT_EQ(insert_blank_page(document, 0, width, height).error().message(),
                  "a blank page needs a width and height of at least 1 point");
        EXPECT_TRUE(document.changed_objects.empty());
    }
}

}  // namespace
}  // namespace ts::organize
