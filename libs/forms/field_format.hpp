#pragma once
// What the form keeps of a field's AF scripts: its display format, its range
// check and its calculation, as plain values.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ts::forms {

struct FieldFormat {
    struct None {
        friend bool operator==(const None&, const None&) = default;
    };
    struct Number {
        std::uint8_t decimals = 0;
        std::uint8_t separator_style = 0;
        std::uint8_t negative_style = 0;
        std::string currency;  // empty: no currency
        bool currency_before = true;
        friend bool operator==(const Number&, const Number&) = default;
    };
    struct Percent {
        std::uint8_t decimals = 0;
        std::uint8_t separator_style = 0;
        friend bool operator==(const Percent&, const Percent&) = default;
    };
    struct Date {
        std::string format;
        friend bool operator==(const Date&, const Date&) = default;
    };
    struct Time {
        std::string format;
        friend bool operator==(const Time&, const Time&) = default;
    };
    // 0 zip code, 1 zip code + 4, 2 phone number, 3 social security number.
    struct Special {
        std::uint8_t special = 0;
        friend bool operator==(const Special&, const Special&) = default;
    };
    struct Mask {
        std::string mask;
        friend bool operator==(const Mask&, const Mask&) = default;
    };

    std::variant<None, Number, Percent, Date, Time, Special, Mask> value;

    bool is_none() const { return std::holds_alternative<None>(value); }
    friend bool operator==(const FieldFormat&, const FieldFormat&) = default;
};

// Inclusive bounds of an AFRange_Validate call; either may be absent.
struct RangeValidation {
    std::optional<double> min;
    std::optional<double> max;
    friend bool operator==(const RangeValidation&, const RangeValidation&) = default;
};

enum class CalcOp { Sum, Product, Average, Minimum, Maximum };

struct FieldCalculation {
    struct None {
        friend bool operator==(const None&, const None&) = default;
    };
    struct Simple {
        CalcOp op = CalcOp::Sum;
        std::vector<std::string> fields;
        friend bool operator==(const Simple&, const Simple&) = default;
    };
    // Simplified field notation such as "Price * Quantity", trimmed.
    struct Simplified {
        std::string expression;
        friend bool operator==(const Simplified&, const Simplified&) = default;
    };

    std::variant<None, Simple, Simplified> value;

    bool is_none() const { return std::holds_alternative<None>(value); }
    friend bool operator==(const FieldCalculation&, const FieldCalculation&) = default;
};

}  // namespace ts::forms
