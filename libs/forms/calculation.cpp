/*
 * Computes a field's calculated value from other fields' values. run_af_calculation either
 * combines the values of a list of names with one operation, or tokenizes an expression and
 * evaluates it by recursive descent: eval_sum calls eval_term, which calls eval_factor, which
 * returns to eval_sum for brackets. These three share one position that moves forward through the
 * tokens. Values come through a ValueLookup; values_by_name and FieldValueIndex::values find them
 * by field name, the latter through a sorted index.
 */
#include "forms/calculation.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "forms/af_number.hpp"

namespace ts::forms {

namespace {

constexpr std::size_t kMaxDepth = 64;

// Text that parse_af_number cannot read counts as 0 and does not stop the calculation.
double operand(std::string_view text) { return parse_af_number(text).value_or(0); }

std::string finite_or_zero(double value) {
    return std::isfinite(value) ? canonical_number_text(value) : std::string("0");
}

std::string simple_result(const FieldCalculation::Simple& simple, const ValueLookup& lookup) {
    std::vector<double> operands;
    for (const std::string& name : simple.fields) {
        // One name can bring in several values, as a parent name does with
        // FieldValueIndex::values, and a name listed twice counts twice.
        for (const std::string_view text : lookup(name)) operands.push_back(operand(text));
    }
    double result = 0;
    switch (simple.op) {
        case CalcOp::Sum:
        case CalcOp::Average:
            // Negative zero is the start that leaves a sum unchanged: 0.0 + -0.0 would be 0.0 and
            // lose the sign.
            result = -0.0;
            for (const double value : operands) result += value;
            if (simple.op == CalcOp::Average) {
                // Without operands this avoids -0.0 / 0, which is not a number.
                result = operands.empty() ? 0 : result / static_cast<double>(operands.size());
            }
            break;
        case CalcOp::Product:
            // With no operands the product stays 1, while the infinities that minimum and maximum
            // start from are turned into 0 by finite_or_zero.
            result = 1;
            for (const double value : operands) result *= value;
            break;
        case CalcOp::Minimum:
            result = std::numeric_limits<double>::infinity();
            for (const double value : operands) result = std::min(result, value);
            break;
        case CalcOp::Maximum:
            result = -std::numeric_limits<double>::infinity();
            for (const double value : operands) result = std::max(result, value);
            break;
    }
    return finite_or_zero(result);
}

bool is_operator(char32_t c) {
    return c == U'(' || c == U')' || c == U'*' || c == U'+' || c == U'-' || c == U'/';
}

bool is_space(char32_t c) { return (c >= 9 && c <= 13) || c == 32 || base::is_white_space(c); }

std::optional<double> read_number(std::string_view run) {
    // A run holds just digits and points here. More than one point, as in 1.2.3, fails the
    // expression instead of splitting into two numbers.
    if (std::count(run.begin(), run.end(), '.') > 1 || run == ".") return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(run.data(), run.data() + run.size(), value);
    if (error != std::errc() || end != run.data() + run.size()) return std::nullopt;
    return value;
}

// Names become numbers here, so the evaluator sees just numbers and operator characters. A digit
// starts a number but may occur later in a name: 1e5 is read as the number 1 and the name e5,
// which run_af_calculation then rejects as two values in a row.
std::optional<std::vector<CalcToken>> tokenize(std::string_view expression,
                                               const ValueLookup& lookup) {
    std::vector<CalcToken> tokens;
    std::size_t pos = 0;
    while (pos < expression.size()) {
        std::size_t next = pos;
        const char32_t c = base::next_code_point(expression, next);
        if (is_space(c)) {
            pos = next;
        } else if (is_operator(c)) {
            tokens.emplace_back(static_cast<char>(c));
            pos = next;
        } else if ((c >= U'0' && c <= U'9') || c == U'.') {
            std::size_t end = pos;
            while (end < expression.size() &&
                   ((expression[end] >= '0' && expression[end] <= '9') || expression[end] == '.')) {
                ++end;
            }
            const auto number = read_number(expression.substr(pos, end - pos));
            if (!number) return std::nullopt;
            tokens.emplace_back(*number);
            pos = end;
        } else {
            std::string name;
            while (pos < expression.size()) {
                std::size_t after = pos;
                const char32_t d = base::next_code_point(expression, after);
                if (is_space(d) || is_operator(d)) break;
                // A backslash takes the next character as it is, so total\-net is the name
                // total-net and not a subtraction. One at the very end stays in the name.
                if (d == U'\\' && after < expression.size()) {
                    const std::size_t escaped = after;
                    base::next_code_point(expression, after);
                    name.append(expression.substr(escaped, after - escaped));
                } else {
                    name.append(expression.substr(pos, after - pos));
                }
                pos = after;
            }
            const std::vector<std::string_view> texts = lookup(name);
            // An expression uses the first value found, and 0 for a name without one, where
            // simple_result takes them all.
            tokens.emplace_back(texts.empty() ? 0.0 : operand(texts.front()));
        }
    }
    return tokens;
}

bool is_op(std::span<const CalcToken> tokens, std::size_t position, char op) {
    // False past the end too, so the loops in eval_term and eval_sum stop there without a bounds
    // check of their own.
    if (position >= tokens.size()) return false;
    const char* c = std::get_if<char>(&tokens[position]);
    return c && *c == op;
}

// A factor followed by the * and / that bind to it.
std::optional<double> eval_term(std::span<const CalcToken> tokens, std::size_t& position,
                                std::size_t depth) {
    auto value = eval_factor(tokens, position, depth);
    if (!value) return std::nullopt;
    // Works from the left: 8 / 2 * 4 is 4 * 4 = 16. Dividing by 0 is let through here;
    // run_af_calculation refuses a final value that is not finite.
    while (is_op(tokens, position, '*') || is_op(tokens, position, '/')) {
        const bool multiply = is_op(tokens, position, '*');
        ++position;
        const auto next = eval_factor(tokens, position, depth);
        if (!next) return std::nullopt;
        *value = multiply ? *value * *next : *value / *next;
    }
    return value;
}

}  // namespace

std::optional<double> eval_sum(std::span<const CalcToken> tokens, std::size_t& position,
                               std::size_t depth) {
    auto value = eval_term(tokens, position, depth);
    if (!value) return std::nullopt;
    while (is_op(tokens, position, '+') || is_op(tokens, position, '-')) {
        const bool add = is_op(tokens, position, '+');
        ++position;
        const auto term = eval_term(tokens, position, depth);
        if (!term) return std::nullopt;
        *value += add ? *term : -*term;
    }
    return value;
}

std::optional<double> eval_factor(std::span<const CalcToken> tokens, std::size_t& position,
                                  std::size_t depth) {
    // Brackets and minus signs add one to the depth, which bounds the recursion: 64 nested
    // brackets around a number pass, a 65th gives nothing. The position test covers an empty
    // expression and a missing operand, as in 2 +.
    if (depth > kMaxDepth || position >= tokens.size()) return std::nullopt;
    const CalcToken& token = tokens[position];
    if (const double* number = std::get_if<double>(&token)) {
        ++position;
        return *number;
    }
    const char op = std::get<char>(token);
    ++position;
    if (op == '(') {
        const auto inner = eval_sum(tokens, position, depth + 1);
        if (!inner || !is_op(tokens, position, ')')) return std::nullopt;
        ++position;
        return inner;
    }
    if (op == '-') {
        // The minus applies to the next factor alone, so -2 * 3 is (-2) * 3, and 2 * -3 is
        // accepted. A leading plus is not.
        const auto negated = eval_factor(tokens, position, depth + 1);
        if (!negated) return std::nullopt;
        return -*negated;
    }
    return std::nullopt;
}

std::optional<std::string> run_af_calculation(const FieldCalculation& calculation,
                                              const ValueLookup& lookup) {
    if (const auto* simple = std::get_if<FieldCalculation::Simple>(&calculation.value)) {
        return simple_result(*simple, lookup);
    }
    const auto* simplified = std::get_if<FieldCalculation::Simplified>(&calculation.value);
    if (!simplified) return std::nullopt;
    const auto tokens = tokenize(simplified->expression, lookup);
    if (!tokens) return std::nullopt;
    std::size_t position = 0;
    const auto value = eval_sum(*tokens, position, 0);
    // Leftover tokens mean a malformed expression: 2 3 stops at position 1 of 2. A result that is
    // not finite gives nothing here, whereas the simple operations give 0.
    if (!value || position != tokens->size() || !std::isfinite(*value)) return std::nullopt;
    return canonical_number_text(*value);
}

namespace {

// Matches the field itself or one below it, split at a dot: a matches a and a.b but not ab.
bool names_field(std::string_view full, std::string_view name) {
    return full.starts_with(name) && (full.size() == name.size() || full[name.size()] == '.');
}

}  // namespace

std::vector<std::string> values_by_name(std::span<const FormField> fields, std::string_view name) {
    std::vector<std::string> texts;
    for (const FormField& field : fields) {
        if (!field.value.empty() && names_field(field.name, name)) {
            texts.push_back(field.value.front());
        }
    }
    return texts;
}

// Sorts positions, not fields. The lookups search by name order, so names must not change while
// the index is in use.
FieldValueIndex::FieldValueIndex(std::span<const FormField> fields) : fields_(fields) {
    sorted_.resize(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) sorted_[i] = i;
    std::stable_sort(sorted_.begin(), sorted_.end(),
                     [&](std::size_t a, std::size_t b) { return fields[a].name < fields[b].name; });
}

// The views returned point into the fields' own value strings and go stale if those change.
std::vector<std::string_view> FieldValueIndex::values(std::string_view name) const {
    const auto by_name = [&](std::size_t index, std::string_view key) {
        return std::string_view(fields_[index].name) < key;
    };
    const auto range = [&](std::string_view low, auto&& inside) {
        auto it = std::lower_bound(sorted_.begin(), sorted_.end(), low, by_name);
        auto end = it;
        while (end != sorted_.end() && inside(fields_[*end].name)) ++end;
        return std::pair{it, end};
    };
    const auto exact = range(name, [&](std::string_view full) { return full == name; });
    // Searched separately because other names can sort between the two: a-b comes after a and
    // before a.b.
    const std::string prefix = std::string(name) + ".";
    const auto below =
        range(prefix, [&](std::string_view full) { return full.starts_with(prefix); });
    std::vector<std::size_t> found(exact.first, exact.second);
    found.insert(found.end(), below.first, below.second);
    // Back to field order, to give the same sequence as values_by_name; tokenize takes the front
    // value, so the order shows in results.
    std::sort(found.begin(), found.end());
    std::vector<std::string_view> texts;
    for (const std::size_t index : found) {
        if (!fields_[index].value.empty()) texts.push_back(fields_[index].value.front());
    }
    return texts;
}

}  // namespace ts::forms
