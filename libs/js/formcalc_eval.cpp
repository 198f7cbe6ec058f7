/*
 * Runs parsed FormCalc scripts by walking their syntax tree. run_statements goes through a block,
 * run_statement picks the handler for each statement, and eval_expr computes values, calling back
 * into run_statements when a script function is called. Errors travel up as the failure side of
 * FcOutcome, while Break, Continue, Return and Exit travel as a FormCalcFlow inside a successful
 * result. The evaluator object holds the state they share: variable scopes, functions, and the
 * budgets for steps, depth and loops that bound a script's work.
 */
#include "js/formcalc_eval.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "js/formcalc_lexer.hpp"
#include "js/text_cut.hpp"

namespace ts::js {

namespace {

// One nesting level of run_statements or eval_expr, given back on every way
// out.
class Level {
  public:
    // The depth goes up only if a level was free, and ok_ remembers that, so a refused Level does
    // not give back a level it never took. Callers must test ok() before going deeper.
    explicit Level(FormCalcEvaluator& ev) : ev_(ev), ok_(ev.depth < ev.max_depth) {
        if (ok_) ++ev_.depth;
    }
    ~Level() {
        if (ok_) --ev_.depth;
    }
    // A copy would give the same level back twice.
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;
    bool ok() const { return ok_; }

  private:
    FormCalcEvaluator& ev_;
    bool ok_;
};

std::unexpected<std::string> too_deep() { return failure("the script is nested too deeply"); }

// Called ahead of the work on a value, such as converting or combining it, so that the step limit
// ends the script before that work is done.
FcOutcome<void> charge_value(FormCalcEvaluator& ev, const FormCalcValue& value) {
    return charge_steps(ev, value_cost(ev.host(), value));
}

// Evaluated, charged its cost and detached.
FcOutcome<FormCalcValue> eval_detached(FormCalcEvaluator& ev, const FormCalcExpr& expr) {
    auto value = eval_expr(ev, expr);
    if (!value) return value;
    return charge_and_detach(ev, std::move(*value));
}

// One budget serves the loops of the whole evaluator, nested ones included: an outer loop of 10
// passes around an inner loop of 10 takes 10 + 100 = 110.
FcOutcome<void> take_loop(FormCalcEvaluator& ev) {
    if (ev.loops_left == 0) return failure("the script looped too many times");
    --ev.loops_left;
    return {};
}

// The loop's reaction to its body's flow: true to go on.
struct LoopStep {
    bool go_on;
    std::optional<FormCalcFlow> leave;  // Return or Exit
};

// Break is used up here and does not reach an outer loop. Continue has already ended the body
// early, so it goes on just like a normal end.
LoopStep after_body(FormCalcFlow flow) {
    switch (flow.kind) {
        case FlowKind::Break:
            return {false, std::nullopt};
        case FlowKind::Return:
        case FlowKind::Exit:
            return {false, std::move(flow)};
        default:
            return {true, std::nullopt};
    }
}

struct StmtOutcome {
    FormCalcFlow flow;
    // Empty when the statement has no value of its own; run_statements then keeps the value of the
    // statement before it.
    std::optional<FormCalcValue> yielded;
};

using StmtResult = FcOutcome<StmtOutcome>;

StmtOutcome normal(std::optional<FormCalcValue> yielded = std::nullopt) {
    return {FormCalcFlow{}, std::move(yielded)};
}

// The right side is evaluated before the target is resolved. A failure in it therefore leaves the
// target untouched.
StmtResult run_assign(FormCalcEvaluator& ev, const fc::Assign& a) {
    auto value = eval_detached(ev, *a.value);
    if (!value) return failure(value.error());
    const FormCalcExpr& target = *a.target;
    if (const auto* name = std::get_if<fc::Name>(&target.node)) {
        // A variable in some open scope wins. Failing that, the name must resolve to an object,
        // whose rawValue is set; assigning to an unknown name does not create a variable.
        if (!assign_variable(ev.scopes, name->text, *value)) {
            auto object = resolve_name(ev, name->text);
            if (!object) return failure(object.error());
            if (auto set = set_property(ev, *object, "rawValue", *value); !set)
                return failure(set.error());
        }
    } else if (const auto* member = std::get_if<fc::Member>(&target.node)) {
        auto object = eval_expr(ev, *member->base);
        if (!object) return failure(object.error());
        if (auto set = set_property(ev, *object, member->name, *value); !set)
            return failure(set.error());
    } else if (std::holds_alternative<fc::Index>(target.node) ||
               std::holds_alternative<fc::Descendant>(target.node)) {
        auto object = eval_expr(ev, target);
        if (!object) return failure(object.error());
        if (auto set = set_property(ev, *object, "rawValue", *value); !set)
            return failure(set.error());
    } else {
        return failure("cannot assign to that");
    }
    // The assignment itself yields the value, which is why it is moved from only here and not in
    // the calls above.
    return normal(std::move(*value));
}

// Conditions are tried in order, and those after the first true one are not evaluated. If nothing
// is chosen the statement yields nothing, but a chosen empty block yields null, because
// run_statements starts from null.
StmtResult run_if(FormCalcEvaluator& ev, const fc::If& node) {
    const FormCalcBlock* chosen = nullptr;
    for (const fc::Branch& branch : node.branches) {
        auto condition = eval_expr(ev, *branch.condition);
        if (!condition) return failure(condition.error());
        if (to_bool(ev.host(), *condition)) {
            chosen = &branch.body;
            break;
        }
    }
    if (!chosen && node.otherwise) chosen = &*node.otherwise;
    if (!chosen) return normal();
    auto block = run_statements(ev, *chosen);
    if (!block) return failure(block.error());
    return StmtOutcome{std::move(block->flow), std::move(block->last)};
}

// Runs one pass of a loop body. Return and Exit come back as the flow, whereas Break comes back as
// a normal flow with go_on set to false, so callers have to look at both. The value of the body is
// dropped, since loops yield nothing.
StmtResult run_body(FormCalcEvaluator& ev, const FormCalcBlock& body, bool& go_on) {
    auto block = run_statements(ev, body);
    if (!block) return failure(block.error());
    LoopStep step = after_body(std::move(block->flow));
    go_on = step.go_on;
    if (step.leave) return StmtOutcome{std::move(*step.leave), std::nullopt};
    return normal();
}

StmtResult run_while(FormCalcEvaluator& ev, const fc::While& node) {
    while (true) {
        auto condition = eval_expr(ev, *node.condition);
        if (!condition) return failure(condition.error());
        if (!to_bool(ev.host(), *condition)) return normal();
        // Taken after the condition holds, so the final failing test costs no loop. It also ends a
        // loop whose condition stays true.
        if (auto ok = take_loop(ev); !ok) return failure(ok.error());
        bool go_on = true;
        auto body = run_body(ev, node.body, go_on);
        if (!body || body->flow.kind != FlowKind::Normal) return body;
        if (!go_on) return normal();
    }
}

// The bounds and the step are evaluated once, before the loop variable is declared, so they can
// still read an older variable of the same name.
StmtResult run_for(FormCalcEvaluator& ev, const fc::For& node) {
    auto start = eval_expr(ev, *node.start);
    if (!start) return failure(start.error());
    auto end = eval_expr(ev, *node.end);
    if (!end) return failure(end.error());
    const double from = to_number(ev.host(), *start);
    const double to = to_number(ev.host(), *end);
    double step = 1;
    if (node.step) {
        auto s = eval_expr(ev, *node.step);
        if (!s) return failure(s.error());
        // The direction comes from node.ascending alone and the sign of the step is ignored: from
        // 3 down to 1, a step of -1 or 1 gives 3, 2, 1.
        step = std::fabs(to_number(ev.host(), *s));
    }
    // Written as !(step > 0) so that a NaN step is refused along with zero.
    if (!std::isfinite(from) || !std::isfinite(to) || !(step > 0)) {
        return failure("bad for loop bounds");
    }
    declare_variable(ev.scopes, node.name, number_value(from));
    // Both ends are included. The count runs in this local double, so a script that assigns to the
    // loop variable does not change the number of passes. If the step is too small to move a very
    // large counter, take_loop still ends the loop.
    for (double counter = from; node.ascending ? to >= counter : to <= counter;
         counter = node.ascending ? counter + step : counter - step) {
        if (auto ok = take_loop(ev); !ok) return failure(ok.error());
        assign_variable(ev.scopes, node.name, number_value(counter));
        bool go_on = true;
        auto body = run_body(ev, node.body, go_on);
        if (!body || body->flow.kind != FlowKind::Normal) return body;
        if (!go_on) break;
    }
    return normal();
}

// The whole item list is built before the first pass, with nulls left out and references kept. The
// variable is declared even for an empty list and is then null.
StmtResult run_foreach(FormCalcEvaluator& ev, const fc::Foreach& node) {
    auto items = flatten_args(ev, node.items, true);
    if (!items) return failure(items.error());
    declare_variable(ev.scopes, node.name, null_value());
    for (FormCalcValue& item : *items) {
        if (auto ok = take_loop(ev); !ok) return failure(ok.error());
        assign_variable(ev.scopes, node.name, std::move(item));
        bool go_on = true;
        auto body = run_body(ev, node.body, go_on);
        if (!body || body->flow.kind != FlowKind::Normal) return body;
        if (!go_on) break;
    }
    return normal();
}

StmtResult run_statement(FormCalcEvaluator& ev, const FormCalcStmt& stmt) {
    return std::visit(
        [&](const auto& s) -> StmtResult {
            using T = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<T, fc::Var>) {
                FormCalcValue value = null_value();
                if (s.init) {
                    auto init = eval_detached(ev, *s.init);
                    if (!init) return failure(init.error());
                    value = std::move(*init);
                }
                // The value is copied into the scope, as the declaration also yields it.
                declare_variable(ev.scopes, s.name, value);
                return normal(std::move(value));
            } else if constexpr (std::is_same_v<T, fc::Assign>) {
                return run_assign(ev, s);
            } else if constexpr (std::is_same_v<T, fc::Expression>) {
                auto value = eval_detached(ev, *s.expr);
                if (!value) return failure(value.error());
                return normal(std::move(*value));
            } else if constexpr (std::is_same_v<T, fc::If>) {
                return run_if(ev, s);
            } else if constexpr (std::is_same_v<T, fc::While>) {
                return run_while(ev, s);
            } else if constexpr (std::is_same_v<T, fc::For>) {
                return run_for(ev, s);
            } else if constexpr (std::is_same_v<T, fc::Foreach>) {
                return run_foreach(ev, s);
            } else if constexpr (std::is_same_v<T, fc::Func>) {
                // Names are folded to lower case here and in eval_call, so calls ignore case. A
                // later definition of the same name replaces the earlier one.
                ev.functions[ascii_lower(s.name)] = s.function;
                return normal();
            } else if constexpr (std::is_same_v<T, fc::Return>) {
                FormCalcValue value = null_value();
                if (s.value) {
                    auto v = eval_detached(ev, *s.value);
                    if (!v) return failure(v.error());
                    value = std::move(*v);
                }
                return StmtOutcome{{FlowKind::Return, std::move(value)}, std::nullopt};
            } else if constexpr (std::is_same_v<T, fc::Break>) {
                return StmtOutcome{{FlowKind::Break, null_value()}, std::nullopt};
            } else if constexpr (std::is_same_v<T, fc::Continue>) {
                return StmtOutcome{{FlowKind::Continue, null_value()}, std::nullopt};
            } else if constexpr (std::is_same_v<T, fc::Exit>) {
                return StmtOutcome{{FlowKind::Exit, null_value()}, std::nullopt};
            } else {  // Throw
                auto value = eval_expr(ev, *s.value);
                if (!value) return failure(value.error());
                if (auto ok = charge_value(ev, *value); !ok) return failure(ok.error());
                // A throw becomes an ordinary failure carrying the shortened text, and the
                // functions here pass it upward without catching it.
                return failure(cut_message_text(to_text(ev.host(), *value)));
            }
        },
        stmt.node);
}

// The operators and right operands of a left-leaning chain, innermost
// last, and the innermost left operand.
const FormCalcExpr& unwind_chain(const FormCalcExpr& expr, std::vector<const fc::Binary*>& chain) {
    // Walks down the left operands in a loop, so a long sum such as a + b + c + d does not use one
    // nesting level per operator. The pointers refer into the tree, which must outlive the chain.
    const FormCalcExpr* at = &expr;
    while (const auto* b = std::get_if<fc::Binary>(&at->node)) {
        chain.push_back(b);
        at = b->left.get();
    }
    return *at;
}

FcOutcome<FormCalcValue> eval_chain(FormCalcEvaluator& ev, const FormCalcExpr& expr) {
    std::vector<const fc::Binary*> chain;
    const FormCalcExpr& innermost = unwind_chain(expr, chain);
    auto left = eval_expr(ev, innermost);
    if (!left) return left;
    // The chain was collected from the outside in, so it is applied in reverse: 1 - 2 - 3 first
    // gives -1 and then -4.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const fc::Binary& b = **it;
        if (auto ok = charge_steps(ev, 1); !ok) return failure(ok.error());
        if (b.op == "|" || b.op == "&") {
            const bool left_true = to_bool(ev.host(), *left);
            // The left side settles the result here, so the right operand is not evaluated and its
            // side effects do not happen. Otherwise the right side's truth decides: 0 | 5 gives 1.
            if (b.op == "|" ? left_true : !left_true) {
                left = number_value(left_true ? 1 : 0);
                continue;
            }
            auto right = eval_expr(ev, *b.right);
            if (!right) return right;
            left = number_value(to_bool(ev.host(), *right) ? 1 : 0);
            continue;
        }
        auto right = eval_expr(ev, *b.right);
        if (!right) return right;
        if (auto ok = charge_value(ev, *left); !ok) return failure(ok.error());
        if (auto ok = charge_value(ev, *right); !ok) return failure(ok.error());
        auto result = binary_op(ev.host(), b.op, *left, *right);
        if (!result) return result;
        left = std::move(*result);
    }
    return left;
}

// The function is held by its own shared_ptr, so its body stays alive even if the script redefines
// the same name while it runs.
FcOutcome<FormCalcValue> call_user_function(FormCalcEvaluator& ev,
                                            std::shared_ptr<const FormCalcFunction> function,
                                            std::span<const FormCalcExprPtr> args) {
    std::vector<FormCalcValue> values;
    // Arguments are evaluated in the caller's scopes, before the new one is pushed. Surplus
    // arguments are evaluated too and then dropped; missing ones become null.
    for (const FormCalcExprPtr& arg : args) {
        auto value = eval_detached(ev, *arg);
        if (!value) return value;
        values.push_back(std::move(*value));
    }
    if (ev.scopes.size() > ev.max_depth) return failure("functions are nested too deeply");
    FormCalcScope scope;
    for (std::size_t i = 0; i < function->params.size(); ++i) {
        scope[function->params[i]] = i < values.size() ? std::move(values[i]) : null_value();
    }
    // The caller's scopes stay below the new one and are searched as well, so a function body can
    // read and set its caller's variables.
    ev.scopes.push_back(std::move(scope));
    auto block = run_statements(ev, function->body);
    // Has to come before the failure check, or an error in the body would leave the function's
    // scope on the stack.
    ev.scopes.pop_back();
    if (!block) return failure(block.error());
    switch (block->flow.kind) {
        case FlowKind::Return:
            return std::move(block->flow.value);
        case FlowKind::Exit:
            // An expression can return only a value, not a flow, so the exit is noted in the
            // evaluator. The calling statement still finishes, and run_statements then stops.
            ev.exit_requested = true;
            return std::move(block->last);
        // A body that ends without a return gives the value of its last statement that yielded
        // one, or null.
        default:
            return std::move(block->last);
    }
}

}  // namespace

// Keeps the limit between 8 and 128 whatever is asked for: 0 becomes 8 and 1000 becomes 128.
std::uint64_t formcalc_max_depth(std::uint64_t depth_limit) {
    return std::clamp<std::uint64_t>(depth_limit, 8, 128);
}

FcOutcome<void> charge_steps(FormCalcEvaluator& ev, std::uint64_t count) {
    const std::uint64_t old = ev.steps;
    // The sum stops at the largest value instead of wrapping round, which would hand the script a
    // fresh budget. Once past the limit, steps stays there, so later charges fail as well.
    ev.steps = count > std::numeric_limits<std::uint64_t>::max() - old
                   ? std::numeric_limits<std::uint64_t>::max()
                   : old + count;
    if (ev.steps > kMaxFormCalcSteps) return failure("the script ran too long");
    // Looks at the cancel flag and the clock only when the count crosses a multiple of 256, which
    // keeps most charges cheap. Going from 255 to 256 checks, 256 to 257 does not, and one large
    // charge over several multiples checks once.
    if ((old >> 8) != (ev.steps >> 8)) {
        if (ev.cancel && ev.cancel->load(std::memory_order_relaxed))
            return failure("the script ran too long");
        if (ev.deadline && std::chrono::steady_clock::now() > *ev.deadline)
            return failure("the script ran too long");
    }
    return {};
}

// Opens no variable scope: the bodies of if and of loops share the scope of the code around them.
// The result pairs how the block ended with the last value yielded.
FcOutcome<BlockOutcome> run_statements(FormCalcEvaluator& ev, const FormCalcBlock& block) {
    Level level(ev);
    if (!level.ok()) return too_deep();
    FormCalcValue last = null_value();
    for (const FormCalcStmt& stmt : block) {
        if (auto ok = charge_steps(ev, 1); !ok) return failure(ok.error());
        auto outcome = run_statement(ev, stmt);
        if (!outcome) return failure(outcome.error());
        if (outcome->flow.kind != FlowKind::Normal) {
            // Leaves before yielded is read, so the value that goes along is the one from the
            // statements before this one.
            return BlockOutcome{std::move(outcome->flow), std::move(last)};
        }
        if (outcome->yielded) last = std::move(*outcome->yielded);
        // Set by a function that ran Exit within this statement. Turning it into a flow here lets
        // each enclosing block and loop unwind in the usual way.
        if (ev.exit_requested) return BlockOutcome{{FlowKind::Exit, null_value()}, std::move(last)};
    }
    return BlockOutcome{FormCalcFlow{}, std::move(last)};
}

// Charges a step before anything else, so even the smallest expression counts toward the limit.
// Results may still be references to host objects; eval_detached is for callers that need a plain
// value.
FcOutcome<FormCalcValue> eval_expr(FormCalcEvaluator& ev, const FormCalcExpr& expr) {
    if (auto ok = charge_steps(ev, 1); !ok) return failure(ok.error());
    Level level(ev);
    if (!level.ok()) return too_deep();
    return std::visit(
        [&](const auto& e) -> FcOutcome<FormCalcValue> {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, fc::Number>) {
                return number_value(e.value);
            } else if constexpr (std::is_same_v<T, fc::Null>) {
                return null_value();
            } else if constexpr (std::is_same_v<T, fc::String>) {
                // Long literals cost extra steps before they are copied: 1,000 bytes cost 3, and
                // anything under 256 costs none.
                if (auto ok = charge_steps(ev, e.text.size() / 256); !ok)
                    return failure(ok.error());
                return text_value(e.text);
            } else if constexpr (std::is_same_v<T, fc::Name>) {
                auto value = resolve_name(ev, e.text);
                if (!value) return value;
                if (auto ok = charge_value(ev, *value); !ok) return failure(ok.error());
                return value;
            } else if constexpr (std::is_same_v<T, fc::Member>) {
                auto object = eval_expr(ev, *e.base);
                if (!object) return object;
                return get_property(ev, *object, e.name);
            } else if constexpr (std::is_same_v<T, fc::Index>) {
                return eval_index(ev, e);
            } else if constexpr (std::is_same_v<T, fc::Descendant>) {
                return eval_descendant(ev, e);
            } else if constexpr (std::is_same_v<T, fc::Call>) {
                return eval_call(ev, *e.callee, e.args);
            } else if constexpr (std::is_same_v<T, fc::Negate>) {
                auto operand = eval_expr(ev, *e.operand);
                if (!operand) return operand;
                // Null stays null when negated instead of turning into a number.
                if (is_null_value(ev.host(), *operand)) return null_value();
                return number_value(-to_number(ev.host(), *operand));
            } else if constexpr (std::is_same_v<T, fc::Not>) {
                auto operand = eval_expr(ev, *e.operand);
                if (!operand) return operand;
                return number_value(to_bool(ev.host(), *operand) ? 0 : 1);
            } else {
                return eval_chain(ev, expr);
            }
        },
        expr.node);
}

FcOutcome<FormCalcValue> eval_call(FormCalcEvaluator& ev, const FormCalcExpr& callee,
                                   std::span<const FormCalcExprPtr> args) {
    if (const auto* name = std::get_if<fc::Name>(&callee.node)) {
        const auto found = ev.functions.find(ascii_lower(name->text));
        // Script functions are looked up first, so a script can replace a builtin by defining its
        // name.
        if (found != ev.functions.end()) return call_user_function(ev, found->second, args);
        auto result = call_builtin(ev, name->text, args);
        if (!result) return result;
        if (const auto* text = std::get_if<std::string>(&result->v)) {
            // The length of a builtin's text is known only afterwards, so the size limit and the
            // extra steps apply to the result. A string of exactly the limit passes.
            if (text->size() > kMaxFormCalcString) return failure("a string is too long");
            if (auto ok = charge_steps(ev, text->size() / 256); !ok) return failure(ok.error());
        }
        return result;
    }
    if (const auto* member = std::get_if<fc::Member>(&callee.node))
        return call_method(ev, *member, args);
    return failure("not a function");
}

// The charge comes first, so a value that would break the step limit is not detached at all.
FcOutcome<FormCalcValue> charge_and_detach(FormCalcEvaluator& ev, FormCalcValue value) {
    if (auto ok = charge_value(ev, value); !ok) return failure(ok.error());
    return detach_value(ev.host(), std::move(value));
}

// A missing argument reads as null. The expression is evaluated on each call, so asking twice for
// one position repeats its side effects, and a position not asked for is not evaluated.
FcOutcome<FormCalcValue> value_arg(FormCalcEvaluator& ev, std::span<const FormCalcExprPtr> args,
                                   std::size_t position) {
    if (position >= args.size()) return null_value();
    return eval_detached(ev, *args[position]);
}

FcOutcome<double> number_arg(FormCalcEvaluator& ev, std::span<const FormCalcExprPtr> args,
                             std::size_t position) {
    auto value = value_arg(ev, args, position);
    if (!value) return failure(value.error());
    return to_number(ev.host(), *value);
}

FcOutcome<std::string> text_arg(FormCalcEvaluator& ev, std::span<const FormCalcExprPtr> args,
                                std::size_t position) {
    auto value = value_arg(ev, args, position);
    if (!value) return failure(value.error());
    return to_text(ev.host(), *value);
}

// Opens lists one level deep and drops nulls: the arguments 1, null and a list of 2, null, 3
// become 1, 2, 3. A list inside a list stays a single item.
FcOutcome<std::vector<FormCalcValue>> flatten_args(FormCalcEvaluator& ev,
                                                   std::span<const FormCalcExprPtr> args,
                                                   bool keep_references) {
    std::vector<FormCalcValue> out;
    for (const FormCalcExprPtr& arg : args) {
        auto value = keep_references ? eval_expr(ev, *arg) : eval_detached(ev, *arg);
        if (!value) return failure(value.error());
        if (auto* list = std::get_if<fcv::List>(&value->v)) {
            for (FormCalcValue& item : list->items) {
                if (!std::holds_alternative<fcv::Null>(item.v)) out.push_back(std::move(item));
            }
        } else if (!std::holds_alternative<fcv::Null>(value->v)) {
            out.push_back(std::move(*value));
        }
        // Checked after each argument, so the output can pass the limit by at most the items of
        // one argument before this fails.
        if (out.size() > kMaxFormCalcList) return failure("a list is too long");
    }
    return out;
}

// Touches the innermost scope alone: a name from an outer scope is shadowed, and one already in
// this scope is overwritten. With no scope open, the value is dropped silently.
void declare_variable(std::vector<FormCalcScope>& scopes, std::string_view name,
                      FormCalcValue value) {
    if (scopes.empty()) return;
    auto& top = scopes.back();
    const auto found = top.find(name);
    if (found != top.end()) {
        found->second = std::move(value);
    } else {
        top.emplace(std::string(name), std::move(value));
    }
}

// Changes the innermost variable of that name and creates none. False tells the caller to look for
// another target, as run_assign does.
bool assign_variable(std::vector<FormCalcScope>& scopes, std::string_view name,
                     FormCalcValue value) {
    for (auto scope = scopes.rbegin(); scope != scopes.rend(); ++scope) {
        const auto found = scope->find(name);
        if (found != scope->end()) {
            found->second = std::move(value);
            return true;
        }
    }
    return false;
}

// Searches in the same order as assign_variable, so reads and writes agree on which variable a
// name means. The caller gets a copy.
std::optional<FormCalcValue> lookup_variable(const std::vector<FormCalcScope>& scopes,
                                             std::string_view name) {
    for (auto scope = scopes.rbegin(); scope != scopes.rend(); ++scope) {
        const auto found = scope->find(name);
        if (found != scope->end()) return found->second;
    }
    return std::nullopt;
}

}  // namespace ts::js
