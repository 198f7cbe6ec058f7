/*
 * Expressions and statements are each a variant over a fixed set of plain structs, so code that
 * reads the tree chooses by the alternative held in node. The two wrapper types are declared first
 * because the alternatives contain them again, through pointers or vectors. Owning pointers make
 * expressions and statements movable but not copyable.
 */
#pragma once
// The FormCalc syntax tree. Each node owns its sub-expressions; a defined
// function is shared so that it can outlive the statement list holding it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ts::js {

struct FormCalcExpr;
struct FormCalcStmt;
using FormCalcExprPtr = std::unique_ptr<FormCalcExpr>;
using FormCalcBlock = std::vector<FormCalcStmt>;

struct IndexAll {};
// An index computed when the script runs and counted from 0, so [2] is the third match.
struct IndexAt {
    FormCalcExprPtr expr;
};
// An index written with a sign, counted from the current row: inside row[1], [-1] means row[0].
struct IndexRelative {
    std::int64_t offset = 0;
};
using IndexSelector = std::variant<IndexAll, IndexAt, IndexRelative>;

namespace fc {

struct Number {
    double value = 0;
};
struct String {
    std::string text;
};
struct Null {};
struct Name {
    std::string text;
};
struct Member {
    FormCalcExprPtr base;
    std::string name;
};
struct Index {
    FormCalcExprPtr base;
    IndexSelector selector;
};
// Written base..name; it matches at any depth below base, where Member looks only at base itself.
struct Descendant {
    FormCalcExprPtr base;
    std::string name;
};
// The callee is an expression, so a plain function name and a method such as $host.beep share this
// node.
struct Call {
    FormCalcExprPtr callee;
    std::vector<FormCalcExprPtr> args;
};
struct Negate {
    FormCalcExprPtr operand;
};
struct Not {
    FormCalcExprPtr operand;
};
// op: "|", "&", "==", "<>", "<", ">", "<=", ">=", "+", "-", "*" or "/".
struct Binary {
    std::string op;
    FormCalcExprPtr left;
    FormCalcExprPtr right;
};

}  // namespace fc

struct FormCalcExpr {
    std::variant<fc::Number, fc::String, fc::Null, fc::Name, fc::Member, fc::Index, fc::Descendant,
                 fc::Call, fc::Negate, fc::Not, fc::Binary>
        node;
};

struct FormCalcFunction {
    std::vector<std::string> params;
    FormCalcBlock body;
};

namespace fc {

struct Var {
    std::string name;
    FormCalcExprPtr init;  // may be empty
};
struct Assign {
    FormCalcExprPtr target;
    FormCalcExprPtr value;
};
struct Expression {
    FormCalcExprPtr expr;
};
struct Branch {
    FormCalcExprPtr condition;
    FormCalcBlock body;
};
// An unset otherwise is distinct from a block without statements.
struct If {
    std::vector<Branch> branches;
    std::optional<FormCalcBlock> otherwise;
};
struct While {
    FormCalcExprPtr condition;
    FormCalcBlock body;
};
struct For {
    std::string name;
    FormCalcExprPtr start;
    FormCalcExprPtr end;
    bool ascending = true;
    FormCalcExprPtr step;  // may be empty
    FormCalcBlock body;
};
// One item can give several rounds: (table.row[*]) with three rows runs the body three times.
struct Foreach {
    std::string name;
    std::vector<FormCalcExprPtr> items;
    FormCalcBlock body;
};
struct Func {
    std::string name;
    std::shared_ptr<const FormCalcFunction> function;
};
struct Return {
    FormCalcExprPtr value;  // may be empty
};
struct Break {};
struct Continue {};
struct Exit {};
struct Throw {
    FormCalcExprPtr value;
};

}  // namespace fc

struct FormCalcStmt {
    std::variant<fc::Var, fc::Assign, fc::Expression, fc::If, fc::While, fc::For, fc::Foreach,
                 fc::Func, fc::Return, fc::Break, fc::Continue, fc::Exit, fc::Throw>
        node;
};

}  // namespace ts::js
