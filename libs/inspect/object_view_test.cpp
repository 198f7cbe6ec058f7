#include "inspect/object_view.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/testing/sources.hpp"

namespace ts::inspect {
namespace {

using testing::SourceKind;

// A page-less file whose object 3 is `body`, opened as `kind`.
std::unique_ptr<InspectSource> source_with_object_3(SourceKind kind, const std::string& body) {
    return testing::open_source(kind, testing::pdf_of({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                                                       {2, "<< /Type /Pages /Kids [] /Count 0 >>"},
                                                       {3, body}}));
}

class DictGetEach : public ::testing::TestWithParam<SourceKind> {};

// One pass over the dictionary finds for every key what dict_get finds, in
// place and through MuPDF alike (the object layer converts the dictionary
// with a null entry), with keys asked twice, absent or never a name.
TEST_P(DictGetEach, FindsWhatDictGetFindsForEveryKey) {
    using namespace std::string_view_literals;
    // The last two are long enough to share the last length group.
    constexpr std::array keys{"A"sv, "Missing"sv, "B"sv,
                              "A"sv, ""sv,        "Odd\0Key"sv,
                              "C"sv, "FifteenLongKeyX"sv, "SeventeenLongKeyX"sv};
    const struct {
        const char* name;
        std::string body;
        std::vector<bool> present;  // one per key
    } cases[] = {
        {"plain",
         "<< /A 1 /B [2] /C << /D 1 >> >>",
         {true, false, true, true, false, false, true, false, false}},
        {"a null entry",
         "<< /B 1 /A null /C 2 0 R >>",
         {false, false, true, false, false, false, true, false, false}},
        {"key order reversed",
         "<< /C 3 /B 2 /A 1 >>",
         {true, false, true, true, false, false, true, false, false}},
        {"long keys",
         "<< /SeventeenLongKeyX 1 /SixteenLongKeyXY 2 /FifteenLongKeyX 3 >>",
         {false, false, false, false, false, false, false, true, true}},
        {"empty", "<< >>", {false, false, false, false, false, false, false, false, false}},
        {"no dictionary",
         "[/A 1 /B 2]",
         {false, false, false, false, false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = source_with_object_3(GetParam(), c.body);
        ASSERT_NE(source, nullptr);
        const SourceResult<ObjectView> dict = source->object_by_id({3, 0});
        ASSERT_TRUE(dict.has_value());
        std::array<std::optional<ObjectView>, keys.size()> found;
        found.fill(ObjectView{});
        dict_get_each(source->context(), *dict, keys, found);
        for (std::size_t k = 0; k < keys.size(); ++k) {
            SCOPED_TRACE(k);
            const std::optional<ObjectView> one = dict_get(source->context(), *dict, keys[k]);
            EXPECT_EQ(found[k].has_value(), c.present[k]);
            ASSERT_EQ(found[k].has_value(), one.has_value());
            if (!one) continue;
            EXPECT_EQ(found[k]->kind, one->kind);
            EXPECT_EQ(identity(*found[k]), identity(*one));
        }
        // The dictionary may be held in a slot the look-up fills.
        std::array<std::optional<ObjectView>, keys.size()> again;
        again[1] = *dict;
        dict_get_each(source->context(), *again[1], keys, again);
        for (std::size_t k = 0; k < keys.size(); ++k) {
            ASSERT_EQ(again[k].has_value(), found[k].has_value()) << k;
            if (found[k]) {
                EXPECT_EQ(identity(*again[k]), identity(*found[k])) << k;
            }
        }
    }
}

class ArrayElements : public ::testing::TestWithParam<SourceKind> {};

struct ArrayCase {
    const char* name;
    std::string body;
    std::size_t length;  // of the array; none for other values
    bool array = true;
};

// Reads `asked` elements from `first` through `read`, which must succeed
// exactly when `expected`; what it read must be what array_element gives,
// and a failed read leaves its output as it was.
template <class Read>
void expect_elements(const InspectSource& source, const ObjectView& array, std::size_t first,
                     std::size_t asked, bool expected, Read read) {
    std::vector<ObjectView> out(asked, ObjectView{nullptr, ObjectKind::Boolean});
    const bool got = read(out);
    ASSERT_EQ(got, expected);
    for (std::size_t i = 0; i < asked; ++i) {
        if (!got) {
            EXPECT_EQ(out[i].kind, ObjectKind::Boolean) << "left as it was";
            continue;
        }
        const ObjectView one = array_element(source.context(), array, first + i);
        EXPECT_EQ(out[i].kind, one.kind) << i;
        EXPECT_EQ(identity(out[i]), identity(one)) << i;
    }
}

// Runs `check(case, source, array)` on object 3 of a file made for each
// case, opened as `kind`.
template <class Check>
void for_each_array_case(SourceKind kind, std::span<const ArrayCase> cases, Check check) {
    for (const ArrayCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = source_with_object_3(kind, c.body);
        ASSERT_NE(source, nullptr);
        const SourceResult<ObjectView> array = source->object_by_id({3, 0});
        ASSERT_TRUE(array.has_value());
        check(c, *source, *array);
    }
}

// Read in one call, the elements are those array_element gives, exactly
// when the array holds as many as asked for; no other value (an empty
// request included) gives any.
TEST_P(ArrayElements, GivesWhatArrayElementGivesForTheExactCountOnly) {
    const ArrayCase cases[] = {
        {"four numbers", "[0 -1.5 200 100]", 4},
        {"mixed kinds", "[/Name (text) 5 0 R << /A 1 >>]", 4},
        {"a null element", "[1 null 3 4]", 4},
        {"two", "[1 2]", 2},
        {"empty", "[]", 0},
        {"a dictionary", "<< /A 1 >>", 0, false},
        {"a number", "7", 0, false},
    };
    for_each_array_case(
        GetParam(), cases,
        [](const ArrayCase& c, const InspectSource& source, const ObjectView& array) {
            for (std::size_t asked = 0; asked <= 5; ++asked) {
                SCOPED_TRACE(asked);
                expect_elements(source, array, 0, asked, c.array && asked == c.length,
                                [&](std::span<ObjectView> out) {
                                    return array_elements(source.context(), array, out);
                                });
            }
        });
}

// From any index, the elements are those array_element gives whenever the
// array holds that many past the index; past its end, or from a value that
// is no array, none are read.
TEST_P(ArrayElements, GivesARunFromAnyIndexWithinTheArrayOnly) {
    const ArrayCase cases[] = {
        {"mixed kinds", "[/Name (text) 5 0 R << /A 1 >> 7]", 5},
        {"empty", "[]", 0},
        {"a dictionary", "<< /A 1 >>", 0, false},
    };
    for_each_array_case(
        GetParam(), cases,
        [](const ArrayCase& c, const InspectSource& source, const ObjectView& array) {
            for (std::size_t first = 0; first <= 6; ++first) {
                for (std::size_t asked = 0; asked <= 6; ++asked) {
                    SCOPED_TRACE(::testing::Message() << "from " << first << ", " << asked);
                    expect_elements(source, array, first, asked,
                                    c.array && first + asked <= c.length,
                                    [&](std::span<ObjectView> out) {
                                        return array_elements(source.context(), array, first, out);
                                    });
                }
            }
        });
}

INSTANTIATE_TEST_SUITE_P(Sources, ArrayElements,
                         ::testing::Values(SourceKind::Layer, SourceKind::Reader),
                         testing::source_name);

INSTANTIATE_TEST_SUITE_P(Sources, DictGetEach,
                         ::testing::Values(SourceKind::Layer, SourceKind::Reader),
                         testing::source_name);

}  // namespace
}  // namespace ts::inspect
