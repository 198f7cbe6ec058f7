/*
 * Checks the parser by printing its tree as text and comparing that with the expected form.
 * Expressions are printed operator first with parentheses around each compound node, so precedence
 * and grouping can be read off directly, and statements are joined by semicolons. parsed runs the
 * whole path from source to text and folds errors into the same string, so one table covers valid
 * and invalid scripts. Token descriptions and the limits on operators and nesting are tested
 * separately, the limits with sources generated by repetition.
 */
#include "js/formcalc_parser.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ts::js {
namespace {

// Declared ahead because the pointer overload calls it, while its own body calls the pointer
// overload for child nodes.
std::string show(const FormCalcExpr& e);

std::string show_block(const FormCalcBlock& block);

// A null pointer prints as a dash, which marks an optional part that was left out: var y gives
// "var y -", and a for without a step ends in "step -". A negation cannot be confused with it,
// since it prints as (neg ...).
std::string show(const FormCalcExprPtr& e) { return e ? show(*e) : "-"; }

std::string show(const FormCalcExpr& e) {
    return std::visit(
        [](const auto& n) -> std::string {
            using T = std::decay_t<decltype(n)>;
            // The node types have different members, so the choice has to be made at compile time;
            // an ordinary if would not compile for a type that lacks a member used in another
            // branch.
            if constexpr (std::is_same_v<T, fc::Number>) {
                // The words true and false have already become numbers in the tree, so they print
                // as 1 and 0.
                return shortest_plain_decimal(n.value);
            } else if constexpr (std::is_same_v<T, fc::String>) {
                // The text goes in unescaped, so a quote or line break inside it appears as it is.
                return "\"" + n.text + "\"";
            } else if constexpr (std::is_same_v<T, fc::Null>) {
                return "null";
            } else if constexpr (std::is_same_v<T, fc::Name>) {
                return n.text;
            } else if constexpr (std::is_same_v<T, fc::Member>) {
                return "(. " + show(n.base) + " " + n.name + ")";
            } else if constexpr (std::is_same_v<T, fc::Descendant>) {
                return "(.. " + show(n.base) + " " + n.name + ")";
            } else if constexpr (std::is_same_v<T, fc::Index>) {
                // The prefix shows which kind of selector was chosen: x[-1] prints "rel -1", while
                // x[-1000000] is too large for a relative index and prints "at (neg 1000000)".
                std::string sel;
                if (std::holds_alternative<IndexAll>(n.selector)) sel = "*";
                if (const auto* at = std::get_if<IndexAt>(&n.selector))
                    sel = "at " + show(at->expr);
                if (const auto* r = std::get_if<IndexRelative>(&n.selector)) {
                    sel = "rel " + std::to_string(r->offset);
                }
                return "([] " + show(n.base) + " " + sel + ")";
            } else if constexpr (std::is_same_v<T, fc::Call>) {
                std::string out = "(call " + show(n.callee);
                for (const auto& a : n.args) out += " " + show(a);
                return out + ")";
            } else if constexpr (std::is_same_v<T, fc::Negate>) {
                return "(neg " + show(n.operand) + ")";
            } else if constexpr (std::is_same_v<T, fc::Not>) {
                return "(not " + show(n.operand) + ")";
            } else {
                // Binary nodes end up here, with the symbol even where the source used a word: a
                // or b prints as (| a b). A new node type would also land here and fail to compile
                // unless it had op, left and right.
                return "(" + n.op + " " + show(n.left) + " " + show(n.right) + ")";
            }
        },
        e.node);
}

// Prints nested blocks by calling itself for each body, in square brackets, so an empty body shows
// as [] and an empty script as an empty string.
std::string show_block(const FormCalcBlock& block) {
    std::string out;
    for (const FormCalcStmt& s : block) {
        if (!out.empty()) out += "; ";
        out += std::visit(
            [](const auto& n) -> std::string {
                using T = std::decay_t<decltype(n)>;
                if constexpr (std::is_same_v<T, fc::Var>) {
                    return "var " + n.name + " " + show(n.init);
                } else if constexpr (std::is_same_v<T, fc::Assign>) {
                    return "set " + show(n.target) + " " + show(n.value);
                } else if constexpr (std::is_same_v<T, fc::Expression>) {
                    return show(n.expr);
                } else if constexpr (std::is_same_v<T, fc::If>) {
                    std::string out = "if";
                    for (const auto& b : n.branches)
                        out += " [" + show(b.condition) + ": " + show_block(b.body) + "]";
                    // An else with no statements still prints " else []", which keeps it apart
                    // from an if without else.
                    if (n.otherwise) out += " else [" + show_block(*n.otherwise) + "]";
                    return out;
                } else if constexpr (std::is_same_v<T, fc::While>) {
                    return "while " + show(n.condition) + " [" + show_block(n.body) + "]";
                } else if constexpr (std::is_same_v<T, fc::For>) {
                    return "for " + n.name + " " + show(n.start) +
                           (n.ascending ? " upto " : " downto ") + show(n.end) + " step " +
                           show(n.step) + " [" + show_block(n.body) + "]";
                } else if constexpr (std::is_same_v<T, fc::Foreach>) {
                    std::string out = "foreach " + n.name + " (";
                    // A comma follows each item, the last one too, so (1, a) prints as (1,a,) and
                    // an empty list as ().
                    for (const auto& i : n.items) out += show(i) + ",";
                    return out + ") [" + show_block(n.body) + "]";
                } else if constexpr (std::is_same_v<T, fc::Func>) {
                    std::string out = "func " + n.name + " (";
                    for (const auto& p : n.function->params) out += p + ",";
                    return out + ") [" + show_block(n.function->body) + "]";
                } else if constexpr (std::is_same_v<T, fc::Return>) {
                    return "return " + show(n.value);
                } else if constexpr (std::is_same_v<T, fc::Break>) {
                    return "break";
                } else if constexpr (std::is_same_v<T, fc::Continue>) {
                    return "continue";
                } else if constexpr (std::is_same_v<T, fc::Exit>) {
                    return "exit";
                } else {
                    // The remaining statement type is the throw; a new type without a printable
                    // value member would fail to compile here.
                    return "throw " + show(n.value);
                }
            },
            s.node);
    }
    return out;
}

// The prefix "error: " keeps a failed parse from being taken for a printed tree.
std::string parsed(std::string_view source) {
    auto block = parse_formcalc(source);
    return block ? show_block(*block) : "error: " + block.error();
}

std::string repeated(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

TEST(FormCalcParser, StatementsAndExpressions) {
    const struct {
        const char* source;
        const char* expected;
    } cases[] = {
        {"", ""},
        {"IF x THEN y = 1 ENDIF", "if [x: set y 1]"},
        {"If x Then y = 1 ElseIf z then 2 Else 3 EndIf", "if [x: set y 1] [z: 2] else [3]"},
        {"a == b", "(== a b)"},
        {"a = b = c", "error: line 1: unexpected \"=\""},
        {"x = 1 y = 2", "set x 1; set y 2"},
        {"do x = 1 end", "if [1: set x 1]"},
        {"for i = 1 upto 3 step 2 do endfor", "for i 1 upto 3 step 2 []"},
        {"for i = 3 downto 1 do x endfor", "for i 3 downto 1 step - [x]"},
        {"for i = 1 to 3 do endfor", "error: line 1: expected upto or downto"},
        {"foreach v in () do endfor", "foreach v () []"},
        {"foreach v in (1, a) do endfor", "foreach v (1,a,) []"},
        {"func f() do return endfunc", "error: line 1: expected endfunc"},
        {"func f(a, b) do return\nendfunc", "func f (a,b,) [return -]"},
        {"$form.total[*]", "([] (. $form total) *)"},
        {"a..b", "(.. a b)"},
        {"a.b(1, 2)[0]", "([] (call (. a b) 1 2) at 0)"},
        {"x[-1] x[+1.9] x[+x] x[-1000000]",
         "([] x rel -1); ([] x rel 1); ([] x at x); ([] x at (neg 1000000))"},
        {"not !x", "(not x)"},
        {"!!x", "(not (not x))"},
        {"- -x + +y", "(+ (neg (neg x)) y)"},
        {"a or b and c eq d lt e + f * g", "(| a (& b (< (== c d) (+ e (* f g)))))"},
        {"a - b - c", "(- (- a b) c)"},
        {"(a).b", "(. a b)"},
        {"TRUE false Null nan Infinity", "1; 0; null; NaN; inf"},
        {"endif", "endif"},
        {"var x = 1 var y", "var x 1; var y -"},
        {"var 1", "error: line 1: expected a name after var"},
        {"while x do y", "error: line 1: expected endwhile"},
        {"while x do\ny\n", "error: line 3: expected endwhile"},
        {"x = 1 +\n", "error: line 2: unexpected end of line"},
        {"x = \"a\tb\"\"\" +", "error: line 1: unexpected end of line"},
        {"a.1", "a; 0.1"},
        {"x = *", "error: line 1: unexpected \"*\""},
        {"x = 1.5 .", "error: line 1: expected a name after ."},
        {"a. b", "(. a b)"},
        {"a.(b)", "error: line 1: expected a name after ."},
        {"a..\n", "error: line 2: expected a name after .."},
        {"f(1 2)", "error: line 1: expected )"},
        {"x[1", "error: line 1: expected ]"},
        {"for 1", "error: line 1: expected a variable after for"},
        {"for i 1", "error: line 1: expected ="},
        {"foreach 1", "error: line 1: expected a variable after foreach"},
        {"foreach v (1)", "error: line 1: expected in"},
        {"foreach v in 1", "error: line 1: expected ("},
        {"func 1", "error: line 1: expected a name after func"},
        {"func f(1)", "error: line 1: expected a parameter name"},
        {"if x y", "error: line 1: expected then"},
        {"throw \"x\" break continue exit", "throw \"x\"; break; continue; exit"},
        {"1e21", "1000000000000000000000"},
        {"\"a\nb\" +", "error: line 2: unexpected end of line"},
        {"x = )", "error: line 1: unexpected \")\""},
        {"x = \"q\"\"\\\t\" )", "error: line 1: unexpected \")\""},
    };
    // The source is added to the failure output, since the rows have no names of their own.
    for (const auto& c : cases) EXPECT_EQ(parsed(c.source), c.expected) << c.source;
}

TEST(FormCalcParser, DescribesStringTokensWithEscapes) {
    FormCalcToken token{FormCalcTokenKind::String, 0,
                        "a\"b\\c\n\r\t" + std::string(1, '\0') + "\x01", 1};
    EXPECT_EQ(describe_token(token), "string \"a\\\"b\\\\c\\n\\r\\t\\0\\u{1}\"");
    EXPECT_EQ(describe_token({FormCalcTokenKind::Number, 0.5, {}, 1}), "number 0.5");
    // The same number in exponent form would be shorter, but descriptions use plain decimals
    // throughout.
    EXPECT_EQ(describe_token({FormCalcTokenKind::Number, 1e21, {}, 1}),
              "number 1000000000000000000000");
    EXPECT_EQ(describe_token({FormCalcTokenKind::Punct, 0, "<=", 1}), "\"<=\"");
    EXPECT_EQ(describe_token({FormCalcTokenKind::EndOfScript, 0, {}, 1}), "end of script");
}

TEST(FormCalcParser, OperatorAndNestingLimits) {
    // The = is not an operator of the expression, so this has exactly 1,000 and the next line of
    // source text adds the one that fails.
    const std::string thousand = "x = 1" + repeated(" + 1", 1000);
    EXPECT_TRUE(parse_formcalc(thousand)) << "1,000 operators parse";
    EXPECT_EQ(parse_formcalc(thousand + " + 1").error(), "line 1: an expression is too long");
    // Member accesses count like binary operators, so a chain of suffixes meets the same limit.
    EXPECT_TRUE(parse_formcalc("x" + repeated(".a", 1000)));
    EXPECT_EQ(parse_formcalc("x" + repeated(".a", 1001)).error(),
              "line 1: an expression is too long");
    // The script holds 2,000 operators in total, twice the limit, and passes because each
    // statement-level expression starts again at zero.
    EXPECT_TRUE(parse_formcalc(repeated("a = 1 + 1\n", 2000))) << "each statement counts anew";

    // The block takes one level, the outer expression two and each pair of parentheses two more: 1
    // + 2 + 30 * 2 = 63, within the limit of 64.
    EXPECT_TRUE(parse_formcalc(repeated("(", 30) + "1" + repeated(")", 30)));
    // One more pair would need 65 levels. The message has no line number, so the whole text can be
    // compared.
    EXPECT_EQ(parse_formcalc(repeated("(", 31) + "1" + repeated(")", 31)).error(),
              "the script is nested too deeply");
    // Each minus sign is one more call of parse_unary. With two levels held by the block and the
    // expression, the 63rd call is refused, long before 100,000 signs could exhaust the stack.
    EXPECT_EQ(parse_formcalc(repeated("-", 100000) + "1").error(),
              "the script is nested too deeply");
    // Here it is the blocks that nest. The 63rd if stands at block level 63, and its condition
    // would need two more levels.
    EXPECT_EQ(parse_formcalc(repeated("if 1 then ", 100) + repeated(" endif", 100)).error(),
              "the script is nested too deeply");
    // Brackets and parentheses alternate, and each repetition adds four levels, two for the index
    // and two for the parentheses. The 16th repetition is refused, so recursion through
    // parse_postfix and parse_selector is bounded too.
    EXPECT_EQ(parse_formcalc("x" + repeated("[(a", 100000)).error(),
              "the script is nested too deeply")
        << "no source recurses past the limit";
}

}  // namespace
}  // namespace ts::js
