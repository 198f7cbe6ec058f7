/*
 * Loads the system maths library to check the function table and its error texts, then uses a
 * counting loader to check what loaded_once keeps.
 */
#include "base/shared_library.hpp"

#include <gtest/gtest.h>

namespace ts::base {
namespace {

struct MathsTable {
    double (*cos)(double) = nullptr;
    // Stays null: the library has no function for it.
    double (*missing)(double) = nullptr;
};

TEST(SharedLibrary, ResolvesTheNamedFunctionsAndNamesWhatIsMissing) {
    const auto loaded = load_function_table<MathsTable>(
        "libm.so.6", "maths library",
        [](MathsTable& table, auto&& need) { need("cos", table.cos); });
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(loaded->cos(0.0), 1.0);

    const auto lacking = load_function_table<MathsTable>(
        "libm.so.6", "maths library", [](MathsTable& table, auto&& need) {
            need("cos", table.cos);
            // The first name not found is the one reported, and the whole load fails although cos
            // was resolved.
            need("no_such_function", table.missing);
        });
    ASSERT_FALSE(lacking);
    EXPECT_EQ(lacking.error(), "the maths library lacks no_such_function");

    const auto absent = load_function_table<MathsTable>(
        "libno-such-library.so.1", "test library",
        [](MathsTable& table, auto&& need) { need("cos", table.cos); });
    ASSERT_FALSE(absent);
    // Only the start is compared, as the loader words the reason in the brackets.
    EXPECT_TRUE(absent.error().starts_with("the test library could not be loaded ("))
        << absent.error();
}

TEST(SharedLibrary, AFailedLoadIsTriedAgainAndASuccessfulOneKept) {
    int loads = 0;
    const auto load = [&]() -> std::expected<int, std::string> {
        if (++loads == 1) return std::unexpected("not yet");
        return loads;
    };
    // The kept table belongs to the pair of table and loader types, so these calls share it: the
    // first fails, the second stores 2, the third doesn't load.
    EXPECT_EQ(loaded_once<int>(load).error(), "not yet");
    EXPECT_EQ(*loaded_once<int>(load).value(), 2);
    EXPECT_EQ(*loaded_once<int>(load).value(), 2);
    EXPECT_EQ(loads, 2);
}

}  // namespace
}  // namespace ts::base
