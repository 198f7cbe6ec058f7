/*
 * Turns the token list of a script into a tree of statements and expressions by recursive descent.
 * parse_block reads statements until a stop word, parse_statement picks a form by its first word,
 * and expressions run from parse_or down to parse_primary, with tighter binding at each step. The
 * functions share one FormCalcParser: pos moves forward and is never set back, depth counts open
 * nesting levels, and ops counts the operators of the current statement-level expression. Choices
 * are made by looking ahead before a token is taken. Errors travel upwards as text through each
 * caller.
 */
#include "js/formcalc_parser.hpp"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>

namespace ts::js {

using Kind = FormCalcTokenKind;

// The reference points into tokens, which does not change during a parse, so it still names the
// same token after a take() moves pos. Looking beyond the last token gives a static end of script,
// so lookahead such as at(2) needs no bounds check by the caller.
const FormCalcToken& FormCalcParser::at(std::size_t offset) const {
    static const FormCalcToken kEnd{Kind::EndOfScript, 0, {}, 0};
    return pos + offset < tokens.size() ? tokens[pos + offset] : kEnd;
}

// Returns a copy and advances even at the end of the list, where further calls keep yielding the
// end of script from at().
FormCalcToken FormCalcParser::take() {
    FormCalcToken token = at();
    ++pos;
    return token;
}

// Takes the shortest round-trip digits from to_chars in scientific form and places the decimal
// point by hand, so no exponent appears in the result.
std::string shortest_plain_decimal(double value) {
    // NaN and the infinities have no digits or exponent to take apart, so they leave before the
    // scientific form is made.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    std::string_view sci(buffer, static_cast<std::size_t>(end - buffer));
    std::string out;
    if (sci.front() == '-') {
        out += '-';
        sci.remove_prefix(1);
    }
    const std::size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e)) {
        if (c != '.') digits += c;
    }
    // from_chars does not accept a leading plus sign, so it is skipped, while a minus sign is kept
    // as part of the exponent.
    int exponent = 0;
    std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(),
                    exponent);
    // digits is d.ddd * 10^exponent.
    const int point = exponent + 1;
    // point is the number of digits before the decimal point. For 0.00001 the digits are 1 and the
    // exponent is -5, so point is -4 and four zeros go between "0." and the 1.
    if (point <= 0) {
        out += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (static_cast<std::size_t>(point) >= digits.size()) {
        // All digits are whole ones and zeros fill the rest: 1e21 has one digit and point 22, so
        // 21 zeros follow. For 12 the sizes are equal and none are added.
        out += digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
    } else {
        // The point falls inside the digits: 1.5 has digits 15 and point 1, which gives "1" and
        // "5" around the dot.
        out += digits.substr(0, static_cast<std::size_t>(point)) + "." +
               digits.substr(static_cast<std::size_t>(point));
    }
    return out;
}

// Names a token for error messages. A string is escaped so that the message stays on one line
// whatever the text holds.
std::string describe_token(const FormCalcToken& token) {
    switch (token.kind) {
        case Kind::Number:
            return "number " + shortest_plain_decimal(token.number);
        case Kind::String: {
            std::string out = "string \"";
            // Read as unsigned, bytes of 0x80 and above fail the test for control characters below
            // and pass through, which keeps UTF-8 text intact. With a signed char they would be
            // negative and come out as escapes.
            for (unsigned char c : token.text) {
                if (c == '\n') {
                    out += "\\n";
                } else if (c == '\r') {
                    out += "\\r";
                } else if (c == '\t') {
                    out += "\\t";
                } else if (c == 0) {
                    out += "\\0";
                } else if (c == '"' || c == '\\') {
                    out += '\\';
                    out += static_cast<char>(c);
                } else if (c < 0x20 || c == 0x7F) {
                    out += fmt::format("\\u{{{:x}}}", c);
                } else {
                    out += static_cast<char>(c);
                }
            }
            return out + "\"";
        }
        case Kind::Name:
            return token.text;
        case Kind::Punct:
            return "\"" + token.text + "\"";
        case Kind::EndOfLine:
            return "end of line";
        case Kind::EndOfScript:
            return "end of script";
    }
    // Reached only if kind holds a value outside the enumeration.
    return {};
}

namespace {

std::unexpected<std::string> fail_at(std::uint64_t line, std::string_view what) {
    return std::unexpected(fmt::format("line {}: {}", line, what));
}

// One nesting level for the life of the guard; refused past the limit.
class Nesting {
  public:
    explicit Nesting(FormCalcParser& p) : p_(p) {
        // The test comes before the increment, so 64 guards can be alive at once and the 65th is
        // refused.
        ok_ = p_.depth < kMaxFormCalcNesting;
        if (ok_) ++p_.depth;
    }
    ~Nesting() {
        // A refused guard never raised depth, so it must not lower it either.
        if (ok_) --p_.depth;
    }
    // A copy would lower depth a second time for one increment.
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
    bool ok() const { return ok_; }

  private:
    FormCalcParser& p_;
    bool ok_;
};

// Unlike the errors from fail_at, this one carries no line number.
std::unexpected<std::string> too_deeply_nested() {
    return std::unexpected(std::string("the script is nested too deeply"));
}

template <typename T>
FormCalcExprPtr make(T node) {
    return std::make_unique<FormCalcExpr>(FormCalcExpr{std::move(node)});
}

// Consumes the symbol only on a match. On a mismatch the error gives the line of the token found
// instead, which may lie below the construct's first line.
FcResult<void> require_punct(FormCalcParser& p, std::string_view symbol) {
    if (!p.at().is_punct(symbol)) return fail_at(p.at().line, fmt::format("expected {}", symbol));
    p.take();
    return {};
}

// Statement-level expressions start their operator count anew.
FcResult<FormCalcExprPtr> statement_expression(FormCalcParser& p) {
    // Parentheses, call arguments and index expressions go straight to parse_or and so share the
    // count of the expression around them. Both sides of an assignment come through here, so each
    // has its own 1,000.
    p.ops = 0;
    return parse_or(p);
}

struct BinaryOp {
    std::string_view symbol;
    std::string_view word;  // "" when the operator has no word form
};

// The operator of the level that the current token is, if any.
std::optional<std::string_view> match_operator(const FormCalcToken& token,
                                               std::initializer_list<BinaryOp> ops) {
    // Whole tokens are compared, so < does not match the start of <= and the order within a level
    // does not matter. The symbol is returned for the word form too, so the tree holds | for both
    // | and or.
    for (const BinaryOp& op : ops) {
        if (token.is_punct(op.symbol) || (!op.word.empty() && token.is_word(op.word)))
            return op.symbol;
    }
    return std::nullopt;
}

// Reads one level of left-associative operators, with next supplying the operands from the level
// that binds tighter. Each result becomes the left side of the following operator: a - b - c gives
// (a - b) - c.
FcResult<FormCalcExprPtr> parse_binary_level(FormCalcParser& p, std::initializer_list<BinaryOp> ops,
                                             FcResult<FormCalcExprPtr> (*next)(FormCalcParser&)) {
    auto left = next(p);
    if (!left) return left;
    while (const auto op = match_operator(p.at(), ops)) {
        p.take();
        // The loop opens no nesting level, so this count is what bounds the height of the
        // left-leaning tree. The 1,000th operator passes and the 1,001st fails.
        if (++p.ops > kMaxFormCalcOperators)
            return fail_at(p.at().line, "an expression is too long");
        auto right = next(p);
        if (!right) return right;
        left = make(fc::Binary{std::string(*op), std::move(*left), std::move(*right)});
    }
    return left;
}

// Reads a literal, a name or a parenthesised expression. The token is taken before it is judged,
// so the error at the end describes the copy and not the token that follows.
FcResult<FormCalcExprPtr> parse_primary(FormCalcParser& p) {
    const FormCalcToken token = p.take();
    switch (token.kind) {
        case Kind::Number:
            return make(fc::Number{token.number});
        case Kind::String:
            return make(fc::String{token.text});
        case Kind::Name:
            // These words are matched in any ASCII case and become constants, true and false as
            // the numbers 1 and 0. Member names do not pass through here, so a.null remains a
            // member access.
            if (token.is_word("null")) return make(fc::Null{});
            if (token.is_word("true")) return make(fc::Number{1});
            if (token.is_word("false")) return make(fc::Number{0});
            if (token.is_word("nan")) return make(fc::Number{std::nan("")});
            if (token.is_word("infinity")) return make(fc::Number{INFINITY});
            return make(fc::Name{token.text});
        case Kind::Punct:
            if (token.text == "(") {
                // Parentheses leave no node of their own; they show only in the shape of the tree.
                auto inner = parse_or(p);
                if (!inner) return inner;
                if (auto closed = require_punct(p, ")"); !closed)
                    return std::unexpected(closed.error());
                return inner;
            }
            break;
        default:
            break;
    }
    return fail_at(token.line, "unexpected " + describe_token(token));
}

// Reads what stands between the brackets and leaves the closing one to parse_postfix. The special
// forms are recognised by looking ahead to that bracket; all else is an ordinary expression.
FcResult<IndexSelector> parse_selector(FormCalcParser& p) {
    if (p.at().is_punct("*") && p.at(1).is_punct("]")) {
        p.take();
        return IndexAll{};
    }
    const FormCalcToken& sign = p.at();
    const FormCalcToken& number = p.at(1);
    // A sign, one number and the bracket make a relative index, so x[+1.9] is relative by 1 while
    // x[+x] and x[-1+2] are expressions. The sign is a separate token, so the bound below
    // 1,000,000 is enough to keep the cast in range. x[-1000000] falls through and becomes a
    // negated number.
    if ((sign.is_punct("+") || sign.is_punct("-")) && number.kind == Kind::Number &&
        p.at(2).is_punct("]") && std::isfinite(number.number) && number.number < 1'000'000) {
        auto offset = static_cast<std::int64_t>(std::trunc(number.number));
        if (sign.is_punct("-")) offset = -offset;
        p.take();
        p.take();
        return IndexRelative{offset};
    }
    auto expr = parse_or(p);
    if (!expr) return std::unexpected(expr.error());
    return IndexAt{std::move(*expr)};
}

// Wraps base in one node per suffix, from left to right: a.b(1)[0] is an index of a call of a
// member. It returns at the first token that is not a suffix, which stays in place for the caller.
FcResult<FormCalcExprPtr> parse_postfix(FormCalcParser& p, FormCalcExprPtr base) {
    while (true) {
        const FormCalcToken& op = p.at();
        const bool member = op.is_punct("."), descendant = op.is_punct("..");
        if (!member && !descendant && !op.is_punct("(") && !op.is_punct("[")) return base;
        // Suffixes draw on the same count as binary operators, since a long chain such as x.a.a.a
        // also builds a tall tree without nesting.
        if (++p.ops > kMaxFormCalcOperators) return fail_at(op.line, "an expression is too long");
        const FormCalcToken taken = p.take();
        if (member || descendant) {
            // Any name token is accepted here, including words that are keywords at the start of a
            // statement.
            const FormCalcToken name = p.take();
            if (name.kind != Kind::Name) {
                return fail_at(name.line,
                               member ? "expected a name after ." : "expected a name after ..");
            }
            base = member ? make(fc::Member{std::move(base), name.text})
                          : make(fc::Descendant{std::move(base), name.text});
        } else if (taken.text == "(") {
            std::vector<FormCalcExprPtr> args;
            // An empty list is allowed, but a comma must be followed by another argument, because
            // parse_or fails on a closing parenthesis.
            if (!p.at().is_punct(")")) {
                while (true) {
                    auto arg = parse_or(p);
                    if (!arg) return arg;
                    args.push_back(std::move(*arg));
                    if (!p.at().is_punct(",")) break;
                    p.take();
                }
            }
            if (auto closed = require_punct(p, ")"); !closed)
                return std::unexpected(closed.error());
            base = make(fc::Call{std::move(base), std::move(args)});
        } else {
            auto selector = parse_selector(p);
            if (!selector) return std::unexpected(selector.error());
            if (auto closed = require_punct(p, "]"); !closed)
                return std::unexpected(closed.error());
            base = make(fc::Index{std::move(base), std::move(*selector)});
        }
    }
}

using ParsedStmt = FcResult<FormCalcStmt>;

// Carries an error text over unchanged from a result of another type, which does not convert to
// ParsedStmt by itself.
ParsedStmt stmt_error(const std::string& error) { return std::unexpected(error); }

template <typename T>
FormCalcStmt stmt(T node) {
    return FormCalcStmt{std::move(node)};
}

// Reads an expression, or an assignment when = follows it. No operator level contains =, so the
// first expression stops there by itself. In a = b = c the value ends before the second =, which
// then fails as the start of a new statement.
ParsedStmt parse_plain(FormCalcParser& p) {
    auto target = statement_expression(p);
    if (!target) return stmt_error(target.error());
    if (!p.at().is_punct("=")) return stmt(fc::Expression{std::move(*target)});
    p.take();
    auto value = statement_expression(p);
    if (!value) return stmt_error(value.error());
    return stmt(fc::Assign{std::move(*target), std::move(*value)});
}

// Without an initial value init stays null. The line passed in is that of the var keyword, and the
// error for a missing name reports it.
ParsedStmt parse_var(FormCalcParser& p, std::uint64_t line) {
    const FormCalcToken name = p.take();
    if (name.kind != Kind::Name) return fail_at(line, "expected a name after var");
    fc::Var var{name.text, nullptr};
    if (p.at().is_punct("=")) {
        p.take();
        auto init = statement_expression(p);
        if (!init) return stmt_error(init.error());
        var.init = std::move(*init);
    }
    return stmt(std::move(var));
}

// A condition, its keyword and its block.
FcResult<fc::Branch> parse_branch(FormCalcParser& p, std::string_view keyword,
                                  std::initializer_list<std::string_view> stops) {
    auto condition = statement_expression(p);
    if (!condition) return std::unexpected(condition.error());
    if (auto ok = expect_keyword(p, keyword); !ok) return std::unexpected(ok.error());
    // The stop word is not consumed. The caller looks at it to tell elseif, else and endif apart.
    auto body = parse_block(p, stops);
    if (!body) return std::unexpected(body.error());
    return fc::Branch{std::move(*condition), std::move(*body)};
}

ParsedStmt parse_if(FormCalcParser& p) {
    fc::If node;
    auto first = parse_branch(p, "then", {"elseif", "else", "endif"});
    if (!first) return stmt_error(first.error());
    node.branches.push_back(std::move(*first));
    while (p.at().is_word("elseif")) {
        p.take();
        auto branch = parse_branch(p, "then", {"elseif", "else", "endif"});
        if (!branch) return stmt_error(branch.error());
        node.branches.push_back(std::move(*branch));
    }
    // otherwise is set even for an empty else block, so it differs from an if with no else. After
    // else only endif ends the block.
    if (p.at().is_word("else")) {
        p.take();
        auto otherwise = parse_block(p, {"endif"});
        if (!otherwise) return stmt_error(otherwise.error());
        node.otherwise = std::move(*otherwise);
    }
    if (auto ok = expect_keyword(p, "endif"); !ok) return stmt_error(ok.error());
    return stmt(std::move(node));
}

ParsedStmt parse_while(FormCalcParser& p) {
    auto branch = parse_branch(p, "do", {"endwhile"});
    if (!branch) return stmt_error(branch.error());
    if (auto ok = expect_keyword(p, "endwhile"); !ok) return stmt_error(ok.error());
    return stmt(fc::While{std::move(branch->condition), std::move(branch->body)});
}

// do, a block up to the end word, and the end word.
FcResult<FormCalcBlock> parse_do_block(FormCalcParser& p, std::string_view end_word) {
    // Needs no separate check for a script that ends early: parse_block returns at the end of the
    // script too, and the second expect_keyword then reports the missing end word.
    if (auto ok = expect_keyword(p, "do"); !ok) return std::unexpected(ok.error());
    auto body = parse_block(p, {end_word});
    if (!body) return body;
    if (auto ok = expect_keyword(p, end_word); !ok) return std::unexpected(ok.error());
    return body;
}

// The bounds and the step need no separators, because words such as upto, step and do are not
// operators and so end the expression before them.
ParsedStmt parse_for(FormCalcParser& p, std::uint64_t line) {
    const FormCalcToken name = p.take();
    if (name.kind != Kind::Name) return fail_at(line, "expected a variable after for");
    if (auto ok = require_punct(p, "="); !ok) return stmt_error(ok.error());
    fc::For node;
    node.name = name.text;
    auto start = statement_expression(p);
    if (!start) return stmt_error(start.error());
    node.start = std::move(*start);
    if (p.at().is_word("upto")) {
        node.ascending = true;
    } else if (p.at().is_word("downto")) {
        node.ascending = false;
    } else {
        return fail_at(line, "expected upto or downto");
    }
    p.take();
    auto end = statement_expression(p);
    if (!end) return stmt_error(end.error());
    node.end = std::move(*end);
    // Without a step clause node.step stays null; no default is filled in here.
    if (accept_step(p)) {
        auto step = statement_expression(p);
        if (!step) return stmt_error(step.error());
        node.step = std::move(*step);
    }
    auto body = parse_do_block(p, "endfor");
    if (!body) return stmt_error(body.error());
    node.body = std::move(*body);
    return stmt(std::move(node));
}

ParsedStmt parse_foreach(FormCalcParser& p, std::uint64_t line) {
    const FormCalcToken name = p.take();
    if (name.kind != Kind::Name) return fail_at(line, "expected a variable after foreach");
    fc::Foreach node;
    node.name = name.text;
    if (auto ok = expect_keyword(p, "in"); !ok) return stmt_error(ok.error());
    if (auto ok = require_punct(p, "("); !ok) return stmt_error(ok.error());
    if (!p.at().is_punct(")")) {
        while (true) {
            // Each item is a statement-level expression with its own operator count, unlike the
            // arguments of a call.
            auto item = statement_expression(p);
            if (!item) return stmt_error(item.error());
            node.items.push_back(std::move(*item));
            if (!p.at().is_punct(",")) break;
            p.take();
        }
    }
    if (auto ok = require_punct(p, ")"); !ok) return stmt_error(ok.error());
    auto body = parse_do_block(p, "endfor");
    if (!body) return stmt_error(body.error());
    node.body = std::move(*body);
    return stmt(std::move(node));
}

// Reads a name, a parameter list that may be empty, and a body closed by endfunc. The function
// object is created first and filled in as its parts are read; an error on the way discards it.
ParsedStmt parse_func(FormCalcParser& p, std::uint64_t line) {
    const FormCalcToken name = p.take();
    if (name.kind != Kind::Name) return fail_at(line, "expected a name after func");
    if (auto ok = require_punct(p, "("); !ok) return stmt_error(ok.error());
    auto function = std::make_shared<FormCalcFunction>();
    if (!p.at().is_punct(")")) {
        while (true) {
            const FormCalcToken param = p.take();
            if (param.kind != Kind::Name) return fail_at(line, "expected a parameter name");
            function->params.push_back(param.text);
            if (!p.at().is_punct(",")) break;
            p.take();
        }
    }
    if (auto ok = require_punct(p, ")"); !ok) return stmt_error(ok.error());
    auto body = parse_do_block(p, "endfunc");
    if (!body) return stmt_error(body.error());
    function->body = std::move(*body);
    return stmt(fc::Func{name.text, std::move(function)});
}

// Chooses the statement form by its first word and falls back to an expression or assignment. No
// separator is needed between statements, so x = 1 y = 2 gives two.
ParsedStmt parse_statement(FormCalcParser& p) {
    const FormCalcToken& first = p.at();
    const std::uint64_t line = first.line;
    if (first.kind != Kind::Name) return parse_plain(p);
    const auto keyword = [&](std::string_view w) { return first.is_word(w); };
    // The comma operator finishes take() before the parser on its right runs, so that one starts
    // after the keyword.
    if (keyword("var")) return p.take(), parse_var(p, line);
    if (keyword("if")) return p.take(), parse_if(p);
    if (keyword("while")) return p.take(), parse_while(p);
    if (keyword("for")) return p.take(), parse_for(p, line);
    if (keyword("foreach")) return p.take(), parse_foreach(p, line);
    if (keyword("func")) return p.take(), parse_func(p, line);
    if (keyword("do")) {
        p.take();
        auto body = parse_block(p, {"end"});
        if (!body) return stmt_error(body.error());
        if (auto ok = expect_keyword(p, "end"); !ok) return stmt_error(ok.error());
        // A plain do block has no node of its own and becomes an if with one branch whose
        // condition is the constant 1.
        fc::If node;
        node.branches.push_back({make(fc::Number{1}), std::move(*body)});
        return stmt(std::move(node));
    }
    if (keyword("return")) {
        p.take();
        // The end of the line alone marks a return without a value. In "do return endfunc" on one
        // line, endfunc is read as the value and the block then lacks its end word.
        const Kind next = p.at().kind;
        if (next == Kind::EndOfLine || next == Kind::EndOfScript) return stmt(fc::Return{});
        auto value = statement_expression(p);
        if (!value) return stmt_error(value.error());
        return stmt(fc::Return{std::move(*value)});
    }
    if (keyword("break")) return p.take(), stmt(fc::Break{});
    if (keyword("continue")) return p.take(), stmt(fc::Continue{});
    if (keyword("exit")) return p.take(), stmt(fc::Exit{});
    if (keyword("throw")) {
        p.take();
        auto value = statement_expression(p);
        if (!value) return stmt_error(value.error());
        return stmt(fc::Throw{std::move(*value)});
    }
    return parse_plain(p);
}

}  // namespace

// The word counterpart of require_punct: it consumes the word on a match and otherwise leaves the
// token in place and reports its line.
FcResult<void> expect_keyword(FormCalcParser& p, std::string_view word) {
    if (!p.at().is_word(word)) return fail_at(p.at().line, fmt::format("expected {}", word));
    p.take();
    return {};
}

// Suits an optional clause: when the word is absent nothing is consumed and no error arises.
bool accept_step(FormCalcParser& p) {
    if (!p.at().is_word("step")) return false;
    p.take();
    return true;
}

// Collects statements up to a stop word, which it leaves in place, or up to the end of the script.
// Reaching the end is not an error here, so a caller that needs a closing word must ask for it
// with expect_keyword.
FcResult<FormCalcBlock> parse_block(FormCalcParser& p,
                                    std::initializer_list<std::string_view> stop_words) {
    Nesting level(p);
    if (!level.ok()) return too_deeply_nested();
    FormCalcBlock block;
    while (true) {
        while (p.at().kind == Kind::EndOfLine) p.take();
        const FormCalcToken& token = p.at();
        if (token.kind == Kind::EndOfScript) return block;
        // Only the stop words of this block count. Elsewhere they are ordinary names, so a lone
        // endif at the top level parses as an expression.
        for (std::string_view stop : stop_words) {
            if (token.is_word(stop)) return block;
        }
        auto statement = parse_statement(p);
        if (!statement) return std::unexpected(statement.error());
        block.push_back(std::move(*statement));
    }
}

FcResult<FormCalcExprPtr> parse_or(FormCalcParser& p) {
    // Parentheses, arguments and indices come back through parse_or, and signs and negations
    // through parse_unary, so guards in these two cover all recursion within expressions. A plain
    // operand therefore takes two levels.
    Nesting level(p);
    if (!level.ok()) return too_deeply_nested();
    return parse_binary_level(p, {{"|", "or"}}, parse_and);
}

FcResult<FormCalcExprPtr> parse_and(FormCalcParser& p) {
    return parse_binary_level(p, {{"&", "and"}}, parse_comparison);
}

// Equality and ordering share one level, so c eq d lt e groups as (c == d) < e.
FcResult<FormCalcExprPtr> parse_comparison(FormCalcParser& p) {
    return parse_binary_level(
        p, {{"==", "eq"}, {"<>", "ne"}, {"<=", "le"}, {">=", "ge"}, {"<", "lt"}, {">", "gt"}},
        parse_additive);
}

FcResult<FormCalcExprPtr> parse_additive(FormCalcParser& p) {
    // An empty word marks an operator without a word form; match_operator skips it.
    return parse_binary_level(p, {{"+", ""}, {"-", ""}}, parse_multiplicative);
}

FcResult<FormCalcExprPtr> parse_multiplicative(FormCalcParser& p) {
    return parse_binary_level(p, {{"*", ""}, {"/", ""}}, parse_unary);
}

// Prefix operators bind tighter than binary operators but looser than suffixes: -a.b negates the
// member, and -a * b multiplies the negated a.
FcResult<FormCalcExprPtr> parse_unary(FormCalcParser& p) {
    Nesting level(p);
    if (!level.ok()) return too_deeply_nested();
    const FormCalcToken& token = p.at();
    if (token.is_punct("-")) {
        p.take();
        auto operand = parse_unary(p);
        if (!operand) return operand;
        return make(fc::Negate{std::move(*operand)});
    }
    if (token.is_punct("+")) {
        p.take();
        // A plus sign leaves no node.
        return parse_unary(p);
    }
    if (token.is_word("not") || (token.kind == Kind::Name && token.text == "!")) {
        const bool word = token.is_word("not");
        p.take();
        // The word not directly followed by ! counts as one negation, so not !x gives a single
        // Not, while !!x gives two.
        if (word && p.at().kind == Kind::Name && p.at().text == "!") p.take();
        auto operand = parse_unary(p);
        if (!operand) return operand;
        return make(fc::Not{std::move(*operand)});
    }
    auto primary = parse_primary(p);
    if (!primary) return primary;
    return parse_postfix(p, std::move(*primary));
}

// Called without stop words, parse_block succeeds only at the end of the script, so a successful
// parse has read the whole token list.
FcResult<FormCalcBlock> parse_formcalc(std::string_view source) {
    auto tokens = tokenize_formcalc(source);
    if (!tokens) return std::unexpected(tokens.error());
    FormCalcParser parser{std::move(*tokens)};
    return parse_block(parser);
}

}  // namespace ts::js
