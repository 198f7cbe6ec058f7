#pragma once
// The FormCalc parser: recursive descent with one function per precedence
// level, bounded to 64 nesting levels and 1,000 operators per statement-level
// expression. The first error ends the parse; no partial tree survives.
#include <expected>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "js/formcalc_ast.hpp"
#include "js/formcalc_lexer.hpp"

namespace ts::js {

inline constexpr std::uint64_t kMaxFormCalcNesting = 64;
inline constexpr std::uint64_t kMaxFormCalcOperators = 1000;

template <typename T>
using FcResult = std::expected<T, std::string>;

struct FormCalcParser {
    std::vector<FormCalcToken> tokens;
    std::size_t pos = 0;
    std::uint64_t depth = 0;
    std::uint64_t ops = 0;

    // Past the end: a fixed end of script on line 0.
    const FormCalcToken& at(std::size_t offset = 0) const;
    FormCalcToken take();
};

// Lexes and parses a whole script.
FcResult<FormCalcBlock> parse_formcalc(std::string_view source);

FcResult<FormCalcBlock> parse_block(FormCalcParser& p,
                                    std::initializer_list<std::string_view> stop_words = {});
FcResult<FormCalcExprPtr> parse_or(FormCalcParser& p);
FcResult<FormCalcExprPtr> parse_and(FormCalcParser& p);
FcResult<FormCalcExprPtr> parse_comparison(FormCalcParser& p);
FcResult<FormCalcExprPtr> parse_additive(FormCalcParser& p);
FcResult<FormCalcExprPtr> parse_multiplicative(FormCalcParser& p);
FcResult<FormCalcExprPtr> parse_unary(FormCalcParser& p);

FcResult<void> expect_keyword(FormCalcParser& p, std::string_view word);
bool accept_step(FormCalcParser& p);
std::string describe_token(const FormCalcToken& token);

// Plain decimal notation with the fewest digits that read back the same.
std::string shortest_plain_decimal(double value);

}  // namespace ts::js
