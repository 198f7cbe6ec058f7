/*
 * Runs merge_duplicate_resources on small documents built from object texts and checks how many
 * objects were replaced, what survivors look like when written, and that no live object still
 * refers to a deleted one. The tests differ in what may be replaced: most pass every object as a
 * candidate, one passes just the newer objects together with compare_with_rest.
 */
#include "organize/dedupe.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "organize/testing/fixture.hpp"

namespace ts::organize {
namespace {

// Passed as candidates, this allows any object to be replaced, so compare_with_rest would have
// nothing left to add.
std::vector<cos::Reference> every_object(const cos::Document& document) {
    std::vector<cos::Reference> references;
    for (const std::uint32_t number : cos::object_numbers(document)) {
        references.push_back({number, cos::object_generation(document, number)});
    }
    return references;
}

// Walks the values itself instead of calling refers_to_merged, so the dangling check does not lean
// on the code under test. References are collected, not followed.
void add_references(const cos::Object& object, std::vector<cos::Reference>& out) {
    if (const cos::Reference* reference = object.as_ref()) out.push_back(*reference);
    if (const cos::Array* array = object.as_array()) {
        for (const cos::Object& element : *array) add_references(element, out);
    }
    const cos::Dictionary* dict = object.as_dict();
    if (!dict && object.as_stream()) dict = &object.as_stream()->dict;
    if (dict) {
        for (const cos::DictEntry& entry : dict->entries) add_references(entry.value, out);
    }
}

// Every reference held by a live object names a live object.
void expect_no_dangling(const cos::Document& document) {
    // The binary search below needs these numbers in ascending order.
    const std::vector<std::uint32_t> live = cos::object_numbers(document);
    for (const std::uint32_t number : live) {
        std::vector<cos::Reference> references;
        add_references(*cos::get_object(document, number), references);
        for (const cos::Reference reference : references) {
            EXPECT_TRUE(std::binary_search(live.begin(), live.end(), reference.number))
                << number << " refers to deleted " << reference.text();
        }
    }
}

// The dictionary text must bring its own /Length; nothing here computes it.
std::string stream(const std::string& dict, const std::string& data) {
    return "<< " + dict + " >>\nstream\n" + data + "\nendstream";
}

// The expected count can come from objects 10 and 11 alone, since 1, 30, 31 and 32 are not
// resource-like. Arrays 31 and 32 are equal but begin with a number, so they never merge and the
// fonts that refer to them stay different. The indirect length matches because 30 0 R is read as
// the scalar 3.
TEST(MergeDuplicateResources, IdentityTable) {
    struct Case {
        std::string name;
        std::string a;
        std::string b;
        std::uint64_t merged;
    };
    const std::vector<Case> cases = {
        {"integer and real", "<< /Type /Font /W 1 >>", "<< /Type /Font /W 1.0 >>", 0},
        {"zero and negative zero", "<< /Type /Font /W 0.0 >>", "<< /Type /Font /W -0.0 >>", 0},
        {"literal and hex string", "<< /Type /Font /N (ab) >>", "<< /Type /Font /N <6162> >>", 1},
        {"key order", "<< /Type /Font /A 1 /B [1 2] >>", "<< /B [1 2] /A 1 /Type /Font >>", 1},
        {"indirect length", stream("/Length 30 0 R", "abc"), stream("/Length 3", "abc"), 1},
        {"different encoded bytes", stream("/Length 3", "abc"), stream("/Length 3", "abd"), 0},
        {"colour-space arrays", "[/ICCBased 30 0 R]", "[/ICCBased 30 0 R]", 1},
        {"pages never merge", "<< /Type /Page >>", "<< /Type /Page >>", 0},
        {"untyped graphics state not named", "<< /LW 2 >>", "<< /LW 2 >>", 0},
        {"same-named separate arrays stay apart", "<< /Type /Font /Widths 31 0 R >>",
         "<< /Type /Font /Widths 32 0 R >>", 0},
        {"object streams", stream("/Type /ObjStm /Length 3", "abc"),
         stream("/Type /ObjStm /Length 3", "abc"), 0},
    };
    for (const Case& c : cases) {
        cos::Document document = testing::open_objects({
            {1, "<< /Type /Catalog >>"},
            {10, c.a},
            {11, c.b},
            {30, "3"},
            {31, "[500 600]"},
            {32, "[500 600]"},
        });
        EXPECT_EQ(merge_duplicate_resources(document, every_object(document), false), c.merged)
            << c.name;
        expect_no_dangling(document);
    }
}

// Merging works up from the leaves. Pass one maps 15 to 14 and 21 to 20, pass two 13 to 12, pass
// three 11 to 10; pass four finds nothing and ends the loop. Pages 3 and 4 end up with equal
// content and still both stay.
TEST(MergeDuplicateResources, FontsWithTheirProgramsMergeIntoTheFirst) {
    cos::Document document = testing::open_objects({
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
        {3,
         "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F 10 0 R >> "
         "/ExtGState << /G 20 0 R >> >> >>"},
        {4,
         "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F 11 0 R >> "
         "/ExtGState << /G 21 0 R >> >> >>"},
        {10, "<< /Type /Font /FontDescriptor 12 0 R >>"},
        {11, "<< /Type /Font /FontDescriptor 13 0 R >>"},
        {12, "<< /Type /FontDescriptor /FontFile 14 0 R >>"},
        {13, "<< /Type /FontDescriptor /FontFile 15 0 R >>"},
        {14, stream("/Length 4", "font")},
        {15, stream("/Length 4", "font")},
        // Untyped, but named under /ExtGState.
        {20, "<< /LW 2 >>"},
        {21, "<< /LW 2 >>"},
    });
    EXPECT_EQ(merge_duplicate_resources(document, every_object(document), false), 4u);
    const cos::SharedObject page = cos::get_object(document, 4);
    EXPECT_EQ(
        cos::testing::written(*page),
        "<</Type /Page/Parent 2 0 R/Resources <</Font <</F 10 0 R>>/ExtGState <</G 20 0 R>>>>>>");
    const std::vector<std::uint32_t> live = cos::object_numbers(document);
    for (const std::uint32_t gone : {11u, 13u, 15u, 21u}) {
        EXPECT_FALSE(std::binary_search(live.begin(), live.end(), gone)) << gone;
        // Deletion is recorded as a change that raises the generation from 0 to 1.
        EXPECT_EQ(document.changed_objects.at(gone).generation, 1) << gone;
    }
    expect_no_dangling(document);
}

TEST(MergeDuplicateResources, NewObjectsMergeIntoTheOlderOnes) {
    cos::Document document = testing::open_objects({
        {1, "<< /Type /Catalog >>"},
        {5, "<< /Type /Font /N 1 >>"},
        {6, "<< /Type /Font /N 1 >>"},
        {3, "<< /Type /Font /N 1 >>"},
        {4, "<< /Type /Font /X 3 0 R >>"},
        {7, "<< /Type /Font /N 1 >>"},
    });
    // 3, 5, 6 and 7 are equal, but without candidates none may be replaced and nothing is written.
    EXPECT_EQ(merge_duplicate_resources(document, {}, true), 0u);
    EXPECT_TRUE(document.changed_objects.empty());
    // 3 and 4 are new: 3 merges into 5 although 5 has the higher number,
    // 5, 6 and 7 all stay, and 4 now refers to the survivor.
    const std::vector<cos::Reference> candidates = {{3, 0}, {4, 0}};
    // The older objects are listed first, so the bucket holds 5, 6 and 7 when 3 arrives, and 3
    // maps to the first of them.
    EXPECT_EQ(merge_duplicate_resources(document, candidates, true), 1u);
    const std::vector<std::uint32_t> live = cos::object_numbers(document);
    EXPECT_EQ(live, (std::vector<std::uint32_t>{1, 4, 5, 6, 7}));
    EXPECT_EQ(cos::testing::written(*cos::get_object(document, 4)), "<</Type /Font/X 5 0 R>>");
    expect_no_dangling(document);
}

TEST(MergeDuplicateResources, ChainsMergeOneLevelPerPassForSixteenPasses) {
    // Two equal chains of fonts, each refering to the next; every pass
    // merges one more level from the far end.
    const auto chains = [](std::uint32_t levels) {
        testing::Objects objects{{1, "<< /Type /Catalog >>"}};
        for (const std::uint32_t base : {100u, 200u}) {
            // The last font in each chain has no /Next, so with 16 levels 116 and 216 are the
            // first pair to match. Each parent has a lower number than its child and is hashed
            // before the child merges, which holds progress to one level per pass.
            for (std::uint32_t k = 1; k <= levels; ++k) {
                objects.emplace_back(base + k, k == levels
                                                   ? "<< /Type /Font >>"
                                                   : "<< /Type /Font /Next " +
                                                         std::to_string(base + k + 1) + " 0 R >>");
            }
        }
        return testing::open_objects(objects);
    };
    cos::Document sixteen = chains(16);
    // Pass 16 maps 201 to 101, so the limit is just enough.
    EXPECT_EQ(merge_duplicate_resources(sixteen, every_object(sixteen), false), 16u);
    expect_no_dangling(sixteen);
    cos::Document seventeen = chains(17);
    // With one level more, pass 16 gets as far as 202 -> 102. 201 stays a separate object,
    // rewritten to refer to 102.
    EXPECT_EQ(merge_duplicate_resources(seventeen, every_object(seventeen), false), 16u);
    const std::vector<std::uint32_t> live = cos::object_numbers(seventeen);
    EXPECT_TRUE(std::binary_search(live.begin(), live.end(), 201u));
    EXPECT_FALSE(std::binary_search(live.begin(), live.end(), 202u));
    expect_no_dangling(seventeen);
}

}  // namespace
}  // namespace ts::organize
