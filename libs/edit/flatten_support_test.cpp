/*
 * Checks each flattening helper on its own, on small PDFs built in memory or on hand-made values.
 * The literal object numbers depend on the layout flatten_file gives: in a one-page file the first
 * extra object is number 5 and the rest follow in list order. Inserting an object into a list
 * therefore shifts the references after it. Most tests run a table of cases and build a new
 * document for each, because pruning changes the document it works on.
 */
#include "edit/flatten_support.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "content/content_parser.hpp"
#include "edit/testing/flatten_files.hpp"

namespace ts::edit {
namespace {

using testing::appearance;
using testing::flatten_file;
using testing::open_pdf;

// Returns a copy, so the result does not depend on the shared object staying alive. The object
// must be a dictionary, as the pointer is not checked.
cos::Dictionary dict_of(const cos::Document& document, std::uint32_t number) {
    return *cos::get_object(document, number)->as_dict();
}

TEST(NormalAppearanceRef, FollowsNormalStreamOrTheStateNamedByAs) {
    // 5: the annotation under test (filled in per case); 6, 7: streams.
    struct Case {
        std::string annot;
        std::optional<std::uint32_t> expected;
    } cases[] = {
        {"<< /AP << /N 6 0 R >> /AS /Whatever >>", 6},
        {"<< /AP << /N << /On 6 0 R /Off 7 0 R >> >> /AS /Off >>", 7},
        {"<< /AP << /N << /On 6 0 R /Off 7 0 R >> >> >>", std::nullopt},
        {"<< /AP << /N << /On 6 0 R /Off 7 0 R >> >> /AS (Off) >>", std::nullopt},
        {"<< /AP 8 0 R /AS /On >>", 6},
        {"<< /AP << /D 6 0 R >> >>", std::nullopt},
        {"<< /AP << /N 8 0 R >> >>", std::nullopt},  // a dictionary, not a stream
        {"<< >>", std::nullopt},
    };
    // Object 8 serves two cases: as /AP it is reached by reference and leads to stream 6, while as
    // /N it is a plain dictionary, which without /AS yields nothing.
    for (const Case& c : cases) {
        const cos::Document document =
            open_pdf(flatten_file({""}, {c.annot, appearance("0 0 1 1"), appearance("0 0 1 1"),
                                         "<< /N << /On 6 0 R >> >>"}));
        const auto ref = normal_appearance_ref(document, dict_of(document, 5));
        EXPECT_EQ(ref ? std::optional(ref->number) : std::nullopt, c.expected) << c.annot;
    }
}

TEST(NormalAppearanceRef, InlineStreamsGiveNothing) {
    // Check-box states written as direct streams inside /N.
    cos::Dictionary states;
    // The stream is a direct value, so there is no reference to return even though /AS names an
    // existing state.
    cos::dict_set(states, "On", cos::Object(cos::new_stream({}, {})));
    cos::Dictionary ap;
    cos::dict_set(ap, "N", cos::Object(std::move(states)));
    cos::Dictionary annot;
    cos::dict_set(annot, "AP", cos::Object(std::move(ap)));
    cos::dict_set(annot, "AS", cos::Object::name("On"));
    EXPECT_FALSE(normal_appearance_ref(cos::new_document(), annot));
}

TEST(NextKeptElement, SkipsRemovedPositionsAndReferences) {
    // Each integer equals its own index, which makes the expected list easy to read. Index 1 is
    // removed by position and by reference, 3 by position alone, and 5 by reference alone. Index 6
    // has the same object number but generation 1, so it stays.
    const cos::Array elements{cos::Object::integer(0),          cos::Object(cos::Reference{9, 0}),
                              cos::Object::integer(2),          cos::Object::integer(3),
                              cos::Object::integer(4),          cos::Object(cos::Reference{9, 0}),
                              cos::Object(cos::Reference{9, 1})};
    const std::unordered_set<std::size_t> positions{1, 3};
    const ReferenceSet references{{9, 0}};
    KeptElements walk{elements, 0, positions, references};
    std::vector<std::string> kept;
    while (auto element = next_kept_element(walk)) {
        kept.push_back(element->as_ref() ? element->as_ref()->text()
                                         : std::to_string(*element->as_int()));
    }
    EXPECT_EQ(kept, (std::vector<std::string>{"0", "2", "4", "9 1 R"}));
    EXPECT_EQ(walk.position, elements.size());
}

// Fields: 5 root with kids 6 and 7; 6 with widgets 8 and 9; 7 with widget 10.
cos::Document small_tree() {
    return open_pdf(flatten_file(
        {""},
        {"<< /T (root) /Kids [6 0 R 7 0 R] >>", "<< /T (a) /Parent 5 0 R /Kids [8 0 R 9 0 R] >>",
         "<< /T (b) /Parent 5 0 R /Kids [10 0 R] >>", "<< /Subtype /Widget /Parent 6 0 R >>",
         "<< /Subtype /Widget /Parent 6 0 R >>", "<< /Subtype /Widget /Parent 7 0 R >>"}));
}

// Needs a /Kids array made up of references; a missing key or a direct kid would dereference null.
std::vector<std::uint32_t> kids_of(const cos::Document& document, std::uint32_t number) {
    const cos::Dictionary field = dict_of(document, number);
    std::vector<std::uint32_t> out;
    for (const cos::Object& kid : *cos::dict_get(field, "Kids")->as_array()) {
        out.push_back(kid.as_ref()->number);
    }
    return out;
}

TEST(PruneField, TakesOutFieldsLeftWithoutKidsUpTheTree) {
    // With 8 and 9 removed, field 6 has no kids left and goes, so the root keeps 7 alone. Removing
    // 10 as well takes 7 away, and then the root itself.
    struct Case {
        ReferenceSet removed;
        bool root_stays;
        std::vector<std::uint32_t> root_kids, a_kids;
    } cases[] = {
        {{}, true, {6, 7}, {8, 9}},
        {{{9, 0}}, true, {6, 7}, {8}},
        {{{8, 0}, {9, 0}}, true, {7}, {}},
        {{{8, 0}, {9, 0}, {10, 0}}, false, {}, {}},
    };
    for (const Case& c : cases) {
        cos::Document document = small_tree();
        // A new state for each case, since stored verdicts from another tree would be reused.
        FieldPruning pruning{c.removed};
        EXPECT_EQ(prune_field(document, {5, 0}, pruning, 0), c.root_stays);
        // Holds even where field 6 itself goes: its emptied /Kids is still stored.
        EXPECT_EQ(kids_of(document, 6), c.a_kids);
        // The root is rewritten only when a kid went.
        if (c.root_stays) {
            EXPECT_EQ(kids_of(document, 5), c.root_kids);
        }
        // Removing only 9 rewrites field 6 but leaves the root with both kids, so object 5 must
        // not count as changed.
        EXPECT_EQ(document.changed_objects.contains(5), c.root_kids.size() < 2 || !c.root_stays);
    }
}

TEST(PruneField, KeepLeavesAndEmptyKids) {
    cos::Document document = small_tree();
    const ReferenceSet none;
    const ReferenceSet only_ten{{10, 0}};
    // Leaves 8 and 9 are not listed, so 6 goes with them; 10 is listed and holds up 7 and the
    // root.
    FieldPruning pruning{none, &only_ten};
    EXPECT_TRUE(prune_field(document, {5, 0}, pruning, 0));
    EXPECT_EQ(kids_of(document, 5), std::vector<std::uint32_t>{7});

    const ReferenceSet empty;
    // An empty list is not the same as no list: here no leaf is listed, so the whole tree goes.
    FieldPruning all_leaves{none, &empty};
    cos::Document again = small_tree();
    EXPECT_FALSE(prune_field(again, {5, 0}, all_leaves, 0));

    cos::Document empty_kids = open_pdf(flatten_file({""}, {"<< /T (x) /Kids [] >>"}));
    FieldPruning plain{none};
    EXPECT_FALSE(prune_field(empty_kids, {5, 0}, plain, 0));
    EXPECT_TRUE(prune_field(empty_kids, {99, 0}, plain, 0));  // missing: stays
}

TEST(PruneField, FieldsBelowTheDepthLimitStay) {
    // A chain 5 -> 6 -> ... -> 75, the last a widget 70 levels down.
    std::vector<std::string> chain;
    // Object 5 + i points to 6 + i, so objects 5 to 74 are links and the depth of an object is its
    // number minus 5.
    for (int i = 0; i < 70; ++i) chain.push_back(fmt::format("<< /Kids [{} 0 R] >>", 6 + i));
    chain.push_back("<< /Subtype /Widget >>");
    cos::Document document = open_pdf(flatten_file({""}, chain));
    const ReferenceSet removed{{75, 0}};
    FieldPruning pruning{removed};
    // The walk stops at object 70, depth 65, and never gets to the removed widget 75, so nothing
    // is rewritten.
    EXPECT_TRUE(prune_field(document, {5, 0}, pruning, 0));
    EXPECT_TRUE(document.changed_objects.empty());
    // Removed at depth 64 it goes, and the chain above it with it.
    const ReferenceSet at_64{{69, 0}};
    FieldPruning shallow{at_64};
    EXPECT_FALSE(prune_field(document, {5, 0}, shallow, 0));
}

TEST(PruneField, RepeatedAndCyclicKidsAreJudgedOnce) {
    // Each of 40 levels lists the next level twice, and the last lists the
    // first: walked naively that is 2^40 visits.
    std::vector<std::string> levels;
    // Objects 5 to 44 each name the next one twice; 45 closes the cycle back to 5 and also holds
    // widget 46.
    for (int i = 0; i < 40; ++i)
        levels.push_back(fmt::format("<< /Kids [{0} 0 R {0} 0 R] >>", 6 + i));
    levels.push_back("<< /Kids [5 0 R 46 0 R] >>");
    levels.push_back("<< /Subtype /Widget >>");
    cos::Document document = open_pdf(flatten_file({""}, levels));
    const ReferenceSet widget{{46, 0}};
    FieldPruning pruning{widget};
    const auto start = std::chrono::steady_clock::now();
    // The second mention of a kid is answered from judged. At 45, field 5 is still being walked
    // and so stays, while 46 is removed.
    EXPECT_TRUE(prune_field(document, {5, 0}, pruning, 0));
    // The limit is loose for 41 fields walked once, yet far out of reach for an exponential walk.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(kids_of(document, 45), std::vector<std::uint32_t>{5});
}

TEST(NextOperationReplacement, WritesEachChangedOperationInIndexOrder) {
    const std::string text = "1 0 0 1 5 5 cm /A Do 2 w";
    const cos::Bytes bytes(text.begin(), text.end());
    const std::size_t ends[] = {bytes.size()};
    const content::ParsedContent parsed = content::parse_content(bytes, ends);
    const std::vector<content::Operation>& operations = parsed.operations;
    ASSERT_EQ(operations.size(), 3u);
    std::map<std::size_t, content::Operation> changed;
    // Index 2 goes in before 0 on purpose: the map's key order, not insertion order, decides which
    // replacement comes first.
    changed.emplace(2, content::new_operation("w", {cos::Object::real(1.5)}));
    changed.emplace(
        0, content::new_operation(
               "cm", {cos::Object::integer(1), cos::Object::integer(0), cos::Object::integer(0),
                      cos::Object::integer(1), cos::Object::integer(7), cos::Object::integer(8)}));
    // Built after the map is filled, because the constructor takes the map's first entry as the
    // starting point; an entry added in front of it later would be missed.
    OperationReplacements state{changed, operations};
    auto first = next_operation_replacement(state);
    ASSERT_TRUE(first && first->has_value());
    EXPECT_EQ((*first)->first, (ByteRange{operations[0].start, operations[0].end}));
    EXPECT_EQ((*first)->second, "1 0 0 1 7 8 cm");
    auto second = next_operation_replacement(state);
    ASSERT_TRUE(second && second->has_value());
    EXPECT_EQ((*second)->second, "1.5 w");
    // The range is half-open and covers the operands and the operator, without the space before
    // them.
    EXPECT_EQ(text.substr((*second)->first.start, (*second)->first.end - (*second)->first.start),
              "2 w");
    EXPECT_FALSE(next_operation_replacement(state));

    // Three operations have indexes 0 to 2, so 3 is the first one past the end.
    changed.emplace(3, content::new_operation("Q", {}));
    // The earlier state has already run to the end, so a new walk is needed. It yields two good
    // replacements before the failure.
    OperationReplacements past{changed, operations};
    std::optional<EditError> failure;
    while (auto next = next_operation_replacement(past)) {
        if (!next->has_value()) {
            failure = next->error();
            break;
        }
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message(), "an added item placement is missing");
}

}  // namespace
}  // namespace ts::edit
