/*
 * Checks name joining, rename planning and the limits of the field walks on small forms built as
 * PDF text. form_document supplies objects 1 to 3, and each test adds its fields under higher
 * numbers. The expected results depend on the order in which roots and kids are visited, because
 * the first field to claim a name keeps it.
 */
#include "organize/field_names.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "organize/testing/fixture.hpp"

namespace ts::organize {
namespace {

using Pairs = std::vector<FieldNamePair>;

std::string field(const std::string& t, const std::string& rest = "") {
    // An empty `t` leaves /T out altogether instead of writing an empty string, and `rest` is
    // inserted as raw dictionary entries.
    return "<< /FT /Tx " + (t.empty() ? std::string() : "/T (" + t + ") ") + rest + " >>";
}

// A catalog whose form lists `fields`, one page whose /Annots are `annots`.
testing::Objects form_document(const std::string& fields, const std::string& annots) {
    return {{1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + fields + "] >> >>"},
            {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
            {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Annots [" + annots + "] >>"}};
}

TEST(FieldNames, JoinFieldName) {
    EXPECT_EQ(join_field_name("", "a"), "a");
    EXPECT_EQ(join_field_name("a", ""), "a");
    EXPECT_EQ(join_field_name("a.b", "c"), "a.b.c");
}

TEST(FieldNames, CopiedFieldsAreRenamedAroundTheTargetsNames) {
    testing::Objects objects = form_document("10 0 R 11 0 R", "12 0 R");
    objects.insert(objects.end(), {
                                      {10, field("Name")},
                                      {11, field("Name-1")},
                                      // Reached only through a page's widget.
                                      {12, "<< /Subtype /Widget /Rect [0 0 1 1] /Parent 13 0 R >>"},
                                      {13, "<< /T (Widgeted) /Kids [12 0 R] >>"},
                                      // The copied roots.
                                      {20, field("Name")},
                                      {21, field("Total")},
                                      {22, field("Total")},
                                      {23, "<< /T (Address) /Kids [24 0 R 25 0 R] >>"},
                                      {24, field("City", "/Parent 23 0 R")},
                                      {25, field("City", "/Parent 23 0 R")},
                                      {26, "<< /T (Widgeted) /Kids [27 0 R] >>"},
                                      {27, field("Widgeted", "/Parent 26 0 R")},
                                      {28, "<< /FT /Tx /Kids [29 0 R] >>"},
                                      {29, field("Total", "/Parent 28 0 R")},
                                      {30, "<< /FT /Tx /T /Name /Kids [31 0 R] >>"},
                                      {31, field("Widgeted", "/Parent 30 0 R")},
                                  });
    // Fields 20 to 31 appear in neither /Fields nor /Annots, so they don't count among the
    // target's own names, which are Name, Name-1 and Widgeted.
    cos::Document target = testing::open_objects(objects);
    const std::vector<cos::Reference> copied = {{20, 0}, {21, 0}, {22, 0}, {23, 0},
                                                {26, 0}, {28, 0}, {30, 0}};
    auto renamed = rename_copied_fields(target, copied);
    ASSERT_TRUE(renamed.has_value()) << renamed.error().message();
    // Name-1 is taken, so field 20 becomes Name-2. Field 21 claims Total, field 22 gets Total-1,
    // and field 29, under an unnamed parent, continues with Total-2. The two City kids clash only
    // under Address. Field 30 has a name object as its /T, which counts as unnamed, so its kid 31
    // clashes as plain Widgeted and takes the suffix after the one given to field 26.
    EXPECT_EQ(*renamed, (Pairs{{"Name", "Name-2"},
                               {"Total", "Total-1"},
                               {"Address.City", "Address.City-1"},
                               {"Widgeted", "Widgeted-1"},
                               {"Total", "Total-2"},
                               {"Widgeted", "Widgeted-2"}}));
    // Reads /T from the target itself, which shows that the renames were written and not only
    // reported.
    const auto t_of = [&](std::uint32_t number) {
        return cos::dict_string_bytes(target, *cos::get_object(target, number)->as_dict(), "T");
    };
    EXPECT_EQ(t_of(20), "Name-2");
    EXPECT_EQ(t_of(21), "Total");
    EXPECT_EQ(t_of(25), "City-1");
    // The kid of a renamed root follows it and keeps its own name.
    EXPECT_EQ(t_of(27), "Widgeted");
    EXPECT_EQ(t_of(29), "Total-2");
    EXPECT_EQ(t_of(10), "Name");
}

TEST(FieldNames, CombinePlansRenamesAcrossDocumentsInOrder) {
    testing::Objects a = form_document("10 0 R", "");
    a.emplace_back(10, field("Name"));
    testing::Objects b = form_document("10 0 R 11 0 R", "");
    b.emplace_back(10, field("Name"));
    b.emplace_back(11, field("Name-1"));
    const cos::Document first = testing::open_objects(a);
    const cos::Document second = testing::open_objects(b);
    // This document has no page tree. It sits between the other two to show that it gets an empty
    // list and does not disturb the names carried past it.
    const cos::Document no_pages = testing::open_objects({{1, "<< /Type /Catalog >>"}});
    const std::vector<const cos::Document*> documents = {&first, &no_pages, &second};
    // Fields are handled strictly in order, without looking ahead. The second document's Name
    // takes Name-1, which is still free at that moment, so its own field Name-1 then clashes and
    // becomes Name-1-1.
    EXPECT_EQ(rename_clashing_fields(documents),
              (std::vector<Pairs>{{}, {}, {{"Name", "Name-1"}, {"Name-1", "Name-1-1"}}}));
}

TEST(FieldNames, CyclesDepthAndWidgetClimbAreBounded) {
    // Fields 100..134 nested in a chain, the last one pointing back at the first.
    testing::Objects objects = form_document("100 0 R", "200 0 R");
    for (std::uint32_t i = 0; i < 35; ++i) {
        // Field 100 + i has 101 + i as its kid, and the last, 134, leads back to 100. As parent
        // each names the field before it, while 100 names itself, so the parent chain has no real
        // top either.
        const std::uint32_t kid = i + 1 < 35 ? 101 + i : 100;
        objects.emplace_back(100 + i, "<< /T (f" + std::to_string(i) + ") /Kids [" +
                                          std::to_string(kid) + " 0 R] /Parent " +
                                          std::to_string(i == 0 ? 100 : 99 + i) + " 0 R >>");
    }
    // A widget whose parent chain is the 35 fields: the climb stops at the
    // 32nd ancestor.
    objects.emplace_back(200, "<< /Subtype /Widget /Rect [0 0 1 1] /Parent 134 0 R >>");
    const cos::Document document = testing::open_objects(objects);
    NameSet names;
    VisitedFields visited;
    collect_field_names(document, {100, 0}, "", visited, 0, names);
    // Depths 0 to 32 are entered, which gives f0 to f32. The deepest full name joins 33 parts, and
    // f33 and f34 are not reached.
    EXPECT_EQ(names.size(), 33u);
    std::string deepest = "f0";
    for (int i = 1; i < 33; ++i) deepest += ".f" + std::to_string(i);
    EXPECT_TRUE(names.contains(deepest));

    auto roots = collect_field_roots(document);
    ASSERT_TRUE(roots.has_value());
    // The form's /Fields gives 100. The climb from widget 200 reaches 134 on its first step and
    // one number lower on each step after that, so the 32nd ends at 135 - 32 = 103.
    EXPECT_EQ(*roots, (std::vector<cos::Reference>{{100, 0}, {103, 0}}));
}

}  // namespace
}  // namespace ts::organize
