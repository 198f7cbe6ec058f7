// Damaged and hostile structure trees through every reader and edit: each
// returns (a result or one of its own messages), none loops or crashes.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "a11y/auto_tag.hpp"
#include "a11y/figures.hpp"
#include "a11y/form_widgets.hpp"
#include "a11y/marked_text.hpp"
#include "a11y/tag_artifact.hpp"
#include "a11y/tag_edits.hpp"
#include "a11y/testing/tagged_files.hpp"
#include "base/testing/cpu_time.hpp"

namespace ts::a11y {
namespace {

using testing::FileObject;

// The root text becomes object 4. The surroundings are damaged too: AcroForm points at the catalog
// itself, Contents names stream 11 twice and then the page, Annots includes the page, and the
// marked content has an MCID of the wrong type and surplus EMC operators. The widget's negative
// StructParent is present, so the tagger does not pick it up.
std::vector<FileObject> hostile_file(std::string root, std::vector<FileObject> more) {
    std::vector<FileObject> objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 4 0 R /AcroForm 1 0 R >>"},
        {2, "<< /Type /Pages /Kids [10 0 R] /Count 1 >>"},
        {4, root},
        {10,
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents [11 0 R 11 0 R 10 0 R] "
         "/StructParents (x) /Annots [10 0 R 12 0 R] >>"},
        {11, "", "/P <</MCID 0>> BDC /P <</MCID (0)>> BDC EMC EMC EMC EMC BT (x) Tj ET"},
        {12, "<< /Subtype /Widget /Rect [0 0 1 1] /StructParent -4 >>"},
    };
    objects.insert(objects.end(), more.begin(), more.end());
    return objects;
}

// Runs everything on one file; the element numbers are tried as tags.
void exercise(const std::vector<FileObject>& file, std::initializer_list<std::uint32_t> numbers) {
    // The readers' results are thrown away because returning at all is what is tested here.
    const cos::Document document = testing::open_file(file);
    (void)read_tag_tree(document);
    (void)tagged_headings(document);
    (void)collect_figure_tags(document);
    for (const std::uint32_t n : numbers) {
        (void)tag_marked_contents(document, n, 0);
        // Tries every ordered pair, including moving a tag into itself.
        for (const std::uint32_t other : numbers) {
            // Edits get a fresh copy, so one edit cannot repair or further damage the input of the
            // next.
            cos::Document copy = cos::copy_document(document);
            (void)move_tag(copy, {n, 0}, {other, 0}, true);
        }
        // Success is accepted as well as failure, but a failure has to carry a message.
        const auto run = [&](auto edit) {
            cos::Document copy = cos::copy_document(document);
            auto result = edit(copy);
            if (!result) {
                EXPECT_FALSE(result.error().message().empty()) << n;
            }
        };
        run([&](cos::Document& d) { return set_tag_property(d, n, 0, TagProperty::Alt, "x"); });
        run([&](cos::Document& d) { return tag_to_artifact(d, n, 0); });
        run([&](cos::Document& d) { return mark_figure_decorative(d, n, 0); });
        run([&](cos::Document& d) { return set_alternate_text(d, n, 0, "x"); });
    }
    cos::Document widgets = cos::copy_document(document);
    (void)tag_form_widgets(widgets);
    cos::Document text = cos::copy_document(document);
    // Text tagging must fail on these files, whose catalogs already name a structure tree root.
    EXPECT_FALSE(auto_tag_text(text));
}

TEST(HostileTrees, WrongKindsEverywhere) {
    // Number 5 names no object in this file, so lookups of a missing tag are covered too.
    exercise(hostile_file("<< /K (kids) /ParentTree [1 2] /RoleMap 7 >>", {}), {4, 5});
    // Here the role map sends A to B and B back to A, element 5 is its own parent, 6 contains
    // itself inside nested arrays, and the parent tree lists itself as a kid.
    exercise(hostile_file("<< /K [5 0 R << /K 6 0 R >> 6 0 R 8 0 R] /ParentTree 9 0 R "
                          "/RoleMap << /A /B /B /A /Figure /P >> >>",
                          {{5,
                            "<< /S 3 /P 5 0 R /Pg 5 0 R /K [<< /Type /MCR /MCID (1) >> 0 -1 "
                            "9223372036854775807 1e300] >>"},
                           {6, "<< /S /A /P [4 0 R] /K [[[[6 0 R]]]] /Alt 6 0 R /T 3 >>"},
                           {8, "<< /S /Figure /P 6 0 R /K 0 /Pg 10 0 R >>"},
                           {9, "<< /Nums << /0 5 0 R >> /Kids [9 0 R] >>"}}),
             {4, 5, 6, 8, 9, 10});
}

// Elements 5 and 6 are each other's parent and kid, and 7 is its own parent and kid.
TEST(HostileTrees, CyclesEndAndLeaveTheFileReadable) {
    const std::vector<FileObject> file = hostile_file(
        "<< /K 5 0 R /ParentTree 9 0 R >>", {{5, "<< /S /Sect /P 6 0 R /Pg 10 0 R /K [6 0 R 0] >>"},
                                             {6, "<< /S /H /P 5 0 R /K [5 0 R 6 0 R 7 0 R] >>"},
                                             {7, "<< /S /Figure /P 7 0 R /K [7 0 R 0] >>"},
                                             {9, "<< /Nums [0 9 0 R] >>"}});
    exercise(file, {5, 6, 7});
    const cos::Document document = testing::open_file(file);
    // Matches the three elements 5, 6 and 7, so the cycles add no repeated entries.
    EXPECT_EQ(read_tag_tree(document).size(), 3u);
}

TEST(HostileTrees, LargeRoleMapsStayLinear) {
    constexpr int kTypes = 50'000;
    std::string roles;
    std::string kids;
    std::vector<FileObject> more;
    // Builds one long chain, T0 to T1 to T2 and so on, with one element for each type. Following
    // the chain to its end for each element would take quadratic time. Numbers start at 100 to
    // stay clear of the base objects.
    for (int i = 0; i < kTypes; ++i) {
        roles += fmt::format("/T{} /T{} ", i, i + 1);
        kids += fmt::format("{} 0 R ", 100 + i);
        more.push_back(
            {static_cast<std::uint32_t>(100 + i), fmt::format("<< /S /T{} /K {} >>", i, i)});
    }
    // Closes the chain. T49989 needs eleven steps to T50000 and one more to Figure, twelve in
    // total, while T49988 needs thirteen.
    roles += fmt::format("/T{} /Figure", kTypes);
    const cos::Document document = testing::open_file(
        hostile_file("<< /K [" + kids + "] /RoleMap << " + roles + " >> >>", more));
    // Parsing is done by now, so only the two readers are timed. Thread CPU time keeps other load
    // on the machine out of the figure.
    const double start = base::testing::thread_cpu_seconds();
    const std::vector<FigureTag> figures = collect_figure_tags(document);
    (void)tagged_headings(document);
    const double seconds = base::testing::thread_cpu_seconds() - start;
    // Only the last eleven types reach Figure within twelve mappings.
    EXPECT_EQ(figures.size(), 11u);
    EXPECT_LT(seconds, 2.0);
}

}  // namespace
}  // namespace ts::a11y
