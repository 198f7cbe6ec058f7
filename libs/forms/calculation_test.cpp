#include "forms/calculation.hpp"

#include <gtest/gtest.h>

#include <map>

namespace ts::forms {
namespace {

FormField valued(std::string name, std::vector<std::string> value) {
    FormField field;
    field.name = std::move(name);
    field.value = std::move(value);
    return field;
}

ValueLookup lookup_in(const std::map<std::string, std::vector<std::string>>& values) {
    return [&values](std::string_view name) {
        const auto found = values.find(std::string(name));
        std::vector<std::string_view> texts;
        if (found != values.end()) texts.assign(found->second.begin(), found->second.end());
        return texts;
    };
}

FieldCalculation simple(CalcOp op, std::vector<std::string> names) {
    return {FieldCalculation::Simple{op, std::move(names)}};
}

FieldCalculation notation(std::string expression) {
    return {FieldCalculation::Simplified{std::move(expression)}};
}

TEST(RunAfCalculation, SimpleOperations) {
    const std::map<std::string, std::vector<std::string>> values = {
        {"A", {"1,000.50"}}, {"B", {"abc"}}, {"P", {"0.1"}},
        {"Q", {"0.2"}},      {"H", {"2.5"}}, {"Big", {"999999999999999", "1"}}};
    const auto lookup = lookup_in(values);
    const std::vector<std::pair<FieldCalculation, std::string>> cases = {
        {simple(CalcOp::Sum, {"A", "B", "Empty"}), "1000.5"},
        {simple(CalcOp::Average, {"A", "B", "Empty"}), "500.25"},
        {simple(CalcOp::Product, {}), "1"},
        {simple(CalcOp::Minimum, {}), "0"},
        {simple(CalcOp::Maximum, {}), "0"},
        {simple(CalcOp::Sum, {}), "0"},
        {simple(CalcOp::Sum, {"P", "Q"}), "0.30000000000000004"},
        {simple(CalcOp::Sum, {"H", "H"}), "5"},
        {simple(CalcOp::Sum, {"Big"}), "1000000000000000"},
        {simple(CalcOp::Minimum, {"A", "H"}), "2.5"},
    };
    for (const auto& [calculation, expected] : cases) {
        EXPECT_EQ(run_af_calculation(calculation, lookup), expected) << expected;
    }
    EXPECT_EQ(run_af_calculation(FieldCalculation{}, lookup), std::nullopt);
}

TEST(RunAfCalculation, SimplifiedNotation) {
    const std::map<std::string, std::vector<std::string>> values = {
        {"Price", {"2.5"}}, {"Qty", {"4"}},        {"Discount", {"1"}},
        {"Zero", {"0"}},    {"Unit Price", {"3"}}, {"x", {"7"}}};
    const auto lookup = lookup_in(values);
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"(Price * Qty) - Discount", "9"},
        {"Price * -Qty", "-10"},
        {"Price + Qty * Discount - 1", "5.5"},
        {"Price / Qty", "0.625"},
        {"Unit\\ Price * 2", "6"},
        {"Missing + 1.5", "1.5"},
        {".5 + 5.", "5.5"},
        {"Price + + Qty", std::nullopt},
        {"Price Qty", std::nullopt},
        {"(Price", std::nullopt},
        {"1.2.3", std::nullopt},
        {".", std::nullopt},
        {"Price / Zero", std::nullopt},
        {"2x", std::nullopt},
        {"", std::nullopt},
        {"Price *", std::nullopt},
    };
    for (const auto& [expression, expected] : cases) {
        EXPECT_EQ(run_af_calculation(notation(expression), lookup), expected) << expression;
    }
}

TEST(RunAfCalculation, NestingStopsAtSixtyFourLevels) {
    const auto lookup = lookup_in({});
    auto nested = [](int depth) { return std::string(depth, '(') + "7" + std::string(depth, ')'); };
    EXPECT_EQ(run_af_calculation(notation(nested(64)), lookup), "7");
    EXPECT_EQ(run_af_calculation(notation(nested(65)), lookup), std::nullopt);
    EXPECT_EQ(run_af_calculation(notation(std::string(64, '-') + "7"), lookup), "7");
    EXPECT_EQ(run_af_calculation(notation(std::string(65, '-') + "7"), lookup), std::nullopt);
    // A deep expression is refused by the depth limit, never by the stack.
    EXPECT_EQ(run_af_calculation(notation(nested(100000)), lookup), std::nullopt);
}

TEST(ValuesByName, NameAndDescendantsInListOrder) {
    const std::vector<FormField> fields = {
        valued("Total.1", {"b"}), valued("Total", {"a"}),  valued("Totals", {"x"}),
        valued("Total-x", {"y"}), valued("Total.0", {}),   valued("Total.2.z", {"c", "d"}),
        valued("Other", {"o"}),   valued("Total", {"a2"}),
    };
    const std::vector<std::string> expected = {"b", "a", "c", "a2"};
    EXPECT_EQ(values_by_name(fields, "Total"), expected);
    const FieldValueIndex index(fields);
    for (const std::string_view name :
         {"Total", "Total.2", "Totals", "Tot", "", "Other", "Total-x"}) {
        const std::vector<std::string> expected = values_by_name(fields, name);
        EXPECT_EQ(index.values(name),
                  std::vector<std::string_view>(expected.begin(), expected.end()))
            << name;
    }
}

}  // namespace
}  // namespace ts::forms
