/*
 * Runs clean_structure_tree on small in-memory documents and compares the stored objects and the
 * returned count with what is expected. The documents come from structure_tagged, where element 42
 * is the one under test and can be reached from its parent, from the parent tree, or from both.
 * Separate tests cover content on the page, the limits of the /P climb, refusals, pointers into a
 * replaced form, and an untagged document. The last test calls the small tree readers directly.
 */
#include "redact/structure_tree.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cos/testing/save_oracle.hpp"
#include "redact/testing/interpreter_run.hpp"
#include "redact/testing/mark_files.hpp"

namespace ts::redact {
namespace {

using testing::ExtraObject;
using testing::open_objects;
using testing::parse_text_object;

// Matches object 3 in structure_tagged, the page whose content counts as rewritten.
constexpr ObjectId kPage{3, 0};

// Page 3 with a tag tree: root 40, parent element 41, element 42 under it
// and in the parent tree (45), and whatever `more` adds.
cos::Document structure_tagged(std::string element, std::string parent = "",
                               std::vector<ExtraObject> more = {}) {
    // The default parent has no /Pg, so an element relying on it must name its page itself. A
    // parent given without /K leaves 42 reachable only through the parent tree, where the walk
    // hands down no page.
    if (parent.empty()) parent = "<< /S /Document /P 40 0 R /K [42 0 R] >>";
    std::vector<ExtraObject> objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 40 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
        {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"},
        {40, "<< /Type /StructTreeRoot /K 41 0 R /ParentTree 45 0 R >>"},
        {41, std::move(parent)},
        {42, std::move(element)},
        {45, "<< /Nums [0 [42 0 R]] >>"},
    };
    objects.insert(objects.end(), more.begin(), more.end());
    return open_objects(objects);
}

MarkedContentChanges changes(std::unordered_set<std::int64_t> changed,
                             std::unordered_set<std::int64_t> gone) {
    return {std::move(changed), std::move(gone)};
}

// Compares parsed objects rather than text, so spacing in the expected string is irrelevant; a
// failure prints the stored object beside the expected text.
void expect_object(const cos::Document& document, std::uint32_t number, std::string_view text) {
    const cos::SharedObject stored = cos::get_object(document, number);
    EXPECT_TRUE(cos::objects_equal(*stored, parse_text_object(text)))
        << cos::testing::written(*stored) << "\nexpected " << text;
}

TEST(CleanStructureTree, PageContextStripsTextsAndDropsVanishedKids) {
    struct Case {
        std::string name;
        std::string element;
        MarkedContentChanges changes;
        std::string expected;
        std::uint64_t count;
        // Left empty, it selects the default parent in structure_tagged.
        std::string parent = "";
    };
    // The three keys that are removed from an element whose content changed.
    const std::string texts = "/Alt (a) /ActualText (b) /E (c)";
    // The first set given to changes selects elements, the second drops kids. With K [1 2],
    // changed {1} and gone {2}, MCID 1 selects the element and 2 is dropped, leaving [1] and a
    // count of 1. With K 2, changed {9} and gone {2}, nothing selects the element, so even the
    // vanished kid stays. In "reference to this page" the kid's own /Pg 3 wins over the parent's
    // /Pg 9.
    const std::vector<Case> cases = {
        {"single kid vanished", "<< /S /Span /Pg 3 0 R /K 5 " + texts + " >>", changes({5}, {5}),
         "<< /S /Span /Pg 3 0 R >>", 1},
        {"one of three vanished", "<< /S /P /Pg 3 0 R /K [0 1 2] >>", changes({1}, {1}),
         "<< /S /P /Pg 3 0 R /K [0 2] >>", 1},
        {"all three vanished", "<< /S /P /Pg 3 0 R /K [0 1 2] >>", changes({0, 1, 2}, {0, 1, 2}),
         "<< /S /P /Pg 3 0 R /K [] >>", 1},
        {"changed but still there", "<< /S /P /Pg 3 0 R /K 5 /Alt (a) >>", changes({5}, {}),
         "<< /S /P /Pg 3 0 R /K 5 >>", 1},
        {"changed, nothing to strip", "<< /S /P /Pg 3 0 R /K 5 >>", changes({5}, {}),
         "<< /S /P /Pg 3 0 R /K 5 >>", 0},
        {"unpainted kid goes with a changed one", "<< /S /P /Pg 3 0 R /K [1 2] >>",
         changes({1}, {2}), "<< /S /P /Pg 3 0 R /K [1] >>", 1},
        {"only an unpainted kid: not selected", "<< /S /P /Pg 3 0 R /K 2 /Alt (a) >>",
         changes({9}, {2}), "<< /S /P /Pg 3 0 R /K 2 /Alt (a) >>", 0},
        {"nothing changed", "<< /S /P /Pg 3 0 R /K 5 /Alt (a) >>", changes({}, {5}),
         "<< /S /P /Pg 3 0 R /K 5 /Alt (a) >>", 0},
        {"reference into a form",
         "<< /S /P /Pg 3 0 R /K << /Type /MCR /MCID 5 /Stm 50 0 R >> /Alt (a) >>",
         changes({5}, {5}),
         "<< /S /P /Pg 3 0 R /K << /Type /MCR /MCID 5 /Stm 50 0 R >> /Alt (a) >>", 0},
        {"reference to this page", "<< /S /P /K << /Type /MCR /Pg 3 0 R /MCID 5 >> /Alt (a) >>",
         changes({5}, {5}), "<< /S /P >>", 1, "<< /S /Document /P 40 0 R /K [42 0 R] /Pg 9 0 R >>"},
        {"another page", "<< /S /P /Pg 9 0 R /K 5 /Alt (a) >>", changes({5}, {5}),
         "<< /S /P /Pg 9 0 R /K 5 /Alt (a) >>", 0},
        {"page from the parent", "<< /S /P /K 5 /Alt (a) >>", changes({5}, {5}), "<< /S /P >>", 1,
         "<< /S /Document /P 40 0 R /K [42 0 R] /Pg 3 0 R >>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh document, since cleaning alters it in place.
        cos::Document document = structure_tagged(c.element, c.parent);
        const auto cleaned = clean_structure_tree(document, kPage, std::nullopt, c.changes);
        ASSERT_TRUE(cleaned.has_value()) << redaction_error_text(cleaned.error());
        EXPECT_EQ(*cleaned, c.count);
        expect_object(document, 42, c.expected);
    }
}

TEST(CleanStructureTree, PageFoundThroughTheParentChainOnlyWithinLimits) {
    // Element 42 is reached only through the parent tree; its page is 256
    // or 257 ancestors up.
    for (const std::uint32_t depth : {256u, 257u}) {
        SCOPED_TRACE(depth);
        std::vector<ExtraObject> chain;
        // Builds ancestors 100, 101 and so on, each pointing up to the next; only the last names
        // the page. At depth 256 that is object 355, the last one the climb may read.
        for (std::uint32_t i = 0; i < depth; ++i) {
            const std::string up = i + 1 < depth ? fmt::format("/P {} 0 R", 101 + i) : "/Pg 3 0 R";
            chain.push_back({100 + i, fmt::format("<< /S /Div {} >>", up)});
        }
        // The parent has no /K, so no page is handed down to 42 and its /P chain has to be
        // climbed.
        cos::Document document = structure_tagged("<< /S /P /P 100 0 R /K 5 /Alt (a) >>",
                                                  "<< /S /Document /P 40 0 R >>", chain);
        const auto cleaned = clean_structure_tree(document, kPage, std::nullopt, changes({5}, {5}));
        // Success shows in the count: MCID 5 was recognised as lying on page 3, so the element
        // lost its text and its kid. One ancestor more and the whole run is refused.
        if (depth == 256) {
            ASSERT_TRUE(cleaned.has_value());
            EXPECT_EQ(*cleaned, 1u);
        } else {
            ASSERT_FALSE(cleaned.has_value());
            EXPECT_EQ(cleaned.error(), RedactError(RedactError::TagsNotCleanable{}));
        }
    }
}

TEST(CleanStructureTree, RefusesWhatItCannotRewrite) {
    struct Case {
        std::string name;
        std::string element;
        std::string parent;
        std::vector<ExtraObject> more;
    };
    // In the first case the affected element sits directly in its parent's /K and has no object
    // number to store it under. In the second, 42 leads to 43, 44 and 43 again, so the run fails
    // while looking for the page, before MCID 5 is compared.
    const std::vector<Case> cases = {
        {"element written in place",
         "<< /S /Span >>",
         "<< /S /Document /P 40 0 R /K [<< /S /P /Pg 3 0 R /K 5 >> 42 0 R] >>",
         {}},
        {"parent chain loops",
         "<< /S /P /P 43 0 R /K 5 >>",
         "<< /S /Document /P 40 0 R >>",
         {{43, "<< /S /Div /P 44 0 R >>"}, {44, "<< /S /Div /P 43 0 R >>"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cos::Document document = structure_tagged(c.element, c.parent, c.more);
        const auto cleaned = clean_structure_tree(document, kPage, std::nullopt, changes({5}, {5}));
        ASSERT_FALSE(cleaned.has_value());
        EXPECT_EQ(cleaned.error(), RedactError(RedactError::TagsNotCleanable{}));
    }
}

TEST(CleanStructureTree, FormContextPointsReferencesAtTheNewStream) {
    // Stream 50 is the replaced form and 51 its successor.
    const FormStreamChange form{{50, 0}, {51, 0}};
    struct Case {
        std::string name;
        MarkedContentChanges changes;
        std::string expected;
        std::uint64_t count;
    };
    // Integer kid 7 survives in each case because it names content of the page, not of the form.
    // The first case has no changes at all, yet the pointers must still move; its count is 0
    // because repointing alone is not counted.
    const std::vector<Case> cases = {
        {"unchanged sequence keeps its text", changes({}, {}),
         "<< /S /P /Pg 3 0 R /K [<< /Type /MCR /MCID 5 /Stm 51 0 R /StmOwn 51 0 R >> 7 60 0 R] "
         "/Alt (a) >>",
         0},
        {"changed sequence loses it", changes({5}, {}),
         "<< /S /P /Pg 3 0 R /K [<< /Type /MCR /MCID 5 /Stm 51 0 R /StmOwn 51 0 R >> 7 60 0 R] >>",
         1},
        {"vanished sequence goes", changes({5, 6}, {5, 6}), "<< /S /P /Pg 3 0 R /K [7] >>", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One reference is written in place and the other is object 60, so both ways of repointing
        // are exercised.
        cos::Document document = structure_tagged(
            "<< /S /P /Pg 3 0 R /K [<< /Type /MCR /MCID 5 /Stm 50 0 R /StmOwn 50 0 R >> 7 60 0 R] "
            "/Alt (a) >>",
            "", {{60, "<< /Type /MCR /MCID 6 /Stm 50 0 R /StmOwn 49 0 R >>"}});
        const auto cleaned = clean_structure_tree(document, kPage, form, c.changes);
        ASSERT_TRUE(cleaned.has_value()) << redaction_error_text(cleaned.error());
        EXPECT_EQ(*cleaned, c.count);
        expect_object(document, 42, c.expected);
        // The /K array shows only the reference to 60, so the new /Stm has to be checked in the
        // object itself. Its /StmOwn 49 is not the replaced stream and must stay.
        if (c.count == 0)
            expect_object(document, 60, "<< /Type /MCR /MCID 6 /Stm 51 0 R /StmOwn 49 0 R >>");
    }
}

TEST(CleanStructureTree, UntaggedDocumentIsLeftAlone) {
    cos::Document document = open_objects({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                                           {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                                           {3, "<< /Type /Page /Parent 2 0 R >>"}});
    // MCID 5 is passed as changed so that the call gets past its first early return and stops at
    // the absent tree root.
    const auto cleaned = clean_structure_tree(document, kPage, std::nullopt, changes({5}, {5}));
    ASSERT_TRUE(cleaned.has_value());
    EXPECT_EQ(*cleaned, 0u);
    // A count of 0 could also follow a rewrite that made no difference, so this checks that
    // nothing was stored.
    EXPECT_TRUE(document.changed_objects.empty());
}

TEST(StructureTreeReaders, KidsChildrenAndObjectReferences) {
    cos::Document document = open_objects({{1, "<< /Type /Catalog >>"},
                                           {5, "[1 2 3 0 R]"},
                                           {6, "<< /Type /OBJR /Obj 9 0 R >>"},
                                           {9, "<< /Subtype /Link >>"}});
    // The array behind reference 5 is opened, while its entry 3 0 R counts as one kid and is not
    // followed.
    EXPECT_EQ(element_kids(document, testing::parse_dict("<< /K 5 0 R >>")).size(), 3u);
    EXPECT_EQ(element_kids(document, testing::parse_dict("<< /K 4 >>")).size(), 1u);
    EXPECT_TRUE(element_kids(document, testing::parse_dict("<< /S /P >>")).empty());
    EXPECT_EQ(
        tree_node_children(testing::parse_dict("<< /Kids [1] /Names [2] /Nums [3] >>")).size(), 3u);
    const ObjectIdSet removed{{9, 0}};
    // The object reference is recognised both behind an indirect kid and when written in place.
    EXPECT_TRUE(kid_refers_to_removed(document, cos::Object(cos::Reference{6, 0}), removed));
    EXPECT_TRUE(kid_refers_to_removed(document, parse_text_object("<< /Type /OBJR /Obj 9 0 R >>"),
                                      removed));
    // Same number but generation 1, so it is a different object from the removed 9 0.
    EXPECT_FALSE(kid_refers_to_removed(document, parse_text_object("<< /Type /OBJR /Obj 9 1 R >>"),
                                       removed));
    // An /Obj entry is not enough; the dictionary must also have the type OBJR.
    EXPECT_FALSE(
        kid_refers_to_removed(document, parse_text_object("<< /Type /MCR /Obj 9 0 R >>"), removed));
    // The same kid that matched above gives false once the set is empty.
    EXPECT_FALSE(kid_refers_to_removed(document, cos::Object(cos::Reference{6, 0}), {}));
}

}  // namespace
}  // namespace ts::redact
