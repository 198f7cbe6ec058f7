#pragma once
// Evaluating the recognised AF calculations: the simple sum, product,
// average, minimum and maximum over named fields, and arithmetic in
// simplified field notation. Pure functions over a name lookup.
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "forms/field_format.hpp"
#include "forms/field_model.hpp"

namespace ts::forms {

// One token of a simplified-notation expression: a number or one of the
// operators ( ) * + - /.
using CalcToken = std::variant<double, char>;

// The value texts a name stands for; the views stay valid for the call
// they are handed to.
using ValueLookup = std::function<std::vector<std::string_view>(std::string_view name)>;

// The result in canonical number text; nothing when there is none.
std::optional<std::string> run_af_calculation(const FieldCalculation& calculation,
                                              const ValueLookup& lookup);

// The first value text of every field named `name` or below it ("name.x"),
// in list order; fields without a value give nothing.
std::vector<std::string> values_by_name(std::span<const FormField> fields, std::string_view name);

// Answers values_by_name for one field list without scanning it for every
// name: full names are sorted once, and a name's fields are two ranges of
// that order (the name itself, and the names that begin "name.").
class FieldValueIndex {
  public:
    explicit FieldValueIndex(std::span<const FormField> fields);
    // Views of the fields' first values, valid while the fields are.
    std::vector<std::string_view> values(std::string_view name) const;

  private:
    std::span<const FormField> fields_;
    std::vector<std::size_t> sorted_;  // field positions ordered by full name
};

// Recursive descent with the usual precedence; `position` moves past what
// was read. Nothing when the tokens do not form an expression or nest more
// than 64 levels.
std::optional<double> eval_sum(std::span<const CalcToken> tokens, std::size_t& position,
                               std::size_t depth);
std::optional<double> eval_factor(std::span<const CalcToken> tokens, std::size_t& position,
                                  std::size_t depth);

}  // namespace ts::forms
