#pragma once
// The FormCalc evaluator: walks the syntax tree over the run's ScriptHost,
// within a step budget with a deadline, a loop budget, a nesting limit and a
// function-call limit. Every failure is one text that ends the run.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "js/formcalc_ast.hpp"
#include "js/formcalc_value.hpp"

namespace ts::js {

inline constexpr std::uint64_t kMaxFormCalcSteps = 5'000'000;
inline constexpr std::size_t kMaxFormCalcList = 100'000;

template <typename T>
using FcOutcome = std::expected<T, std::string>;

// A FormCalc run stopped with the message given.
inline std::unexpected<std::string> failure(std::string text) {
    return std::unexpected(std::move(text));
}

using FormCalcScope = std::map<std::string, FormCalcValue, std::less<>>;

struct FormCalcEvaluator {
    std::vector<FormCalcScope> scopes{1};
    std::string event_name;
    std::string new_text;
    std::string prev_text;
    std::optional<std::chrono::steady_clock::time_point> deadline;
    // Set from outside when nobody waits for the run any more.
    const std::atomic<bool>* cancel = nullptr;
    ScriptHost* run_host = nullptr;
    std::map<std::string, std::shared_ptr<const FormCalcFunction>, std::less<>> functions;
    std::uint64_t steps = 0;
    std::uint64_t loops_left = 0;
    std::uint64_t depth = 0;
    std::uint64_t max_depth = 64;
    bool exit_requested = false;

    ScriptHost& host() { return *run_host; }
};

// The nesting limit of a request's depth limit: raised to 8, cut to 128.
std::uint64_t formcalc_max_depth(std::uint64_t depth_limit);

enum class FlowKind : std::uint8_t { Return, Normal, Break, Continue, Exit };

struct FormCalcFlow {
    FlowKind kind = FlowKind::Normal;
    FormCalcValue value;  // the returned value, for Return
};

struct BlockOutcome {
    FormCalcFlow flow;
    FormCalcValue last;
};

FcOutcome<BlockOutcome> run_statements(FormCalcEvaluator& ev, const FormCalcBlock& block);
FcOutcome<FormCalcValue> eval_expr(FormCalcEvaluator& ev, const FormCalcExpr& expr);
FcOutcome<FormCalcValue> eval_call(FormCalcEvaluator& ev, const FormCalcExpr& callee,
                                   std::span<const FormCalcExprPtr> args);
FcOutcome<void> charge_steps(FormCalcEvaluator& ev, std::uint64_t count);

// Argument helpers for the built-in functions and the object methods.
FcOutcome<FormCalcValue> value_arg(FormCalcEvaluator& ev, std::span<const FormCalcExprPtr> args,
                                   std::size_t position);
FcOutcome<double> number_arg(FormCalcEvaluator& ev, std::span<const FormCalcExprPtr> args,
                             std::size_t position);
FcOutcome<std::string> text_arg(FormCalcEvaluator& ev, std::span<const FormCalcExprPtr> args,
                                std::size_t position);
FcOutcome<std::vector<FormCalcValue>> flatten_args(FormCalcEvaluator& ev,
                                                   std::span<const FormCalcExprPtr> args,
                                                   bool keep_references);
FcOutcome<FormCalcValue> charge_and_detach(FormCalcEvaluator& ev, FormCalcValue value);

void declare_variable(std::vector<FormCalcScope>& scopes, std::string_view name,
                      FormCalcValue value);
bool assign_variable(std::vector<FormCalcScope>& scopes, std::string_view name,
                     FormCalcValue value);
std::optional<FormCalcValue> lookup_variable(const std::vector<FormCalcScope>& scopes,
                                             std::string_view name);

// Access to form objects.
FcOutcome<FormCalcValue> resolve_name(FormCalcEvaluator& ev, std::string_view name);
FcOutcome<FormCalcValue> get_property(FormCalcEvaluator& ev, const FormCalcValue& object,
                                      std::string_view property);
FcOutcome<void> set_property(FormCalcEvaluator& ev, const FormCalcValue& target,
                             std::string_view property, const FormCalcValue& value);
FcOutcome<FormCalcValue> eval_index(FormCalcEvaluator& ev, const fc::Index& index);
FcOutcome<FormCalcValue> eval_descendant(FormCalcEvaluator& ev, const fc::Descendant& descendant);
FcOutcome<FormCalcValue> call_method(FormCalcEvaluator& ev, const fc::Member& callee,
                                     std::span<const FormCalcExprPtr> args);

// An ordered list of node indexes without duplicates, at most 100,000.
struct NodeList {
    std::vector<NodeIndex> order;
    std::unordered_set<NodeIndex> seen;
};
FcOutcome<NodeList> reference_nodes(FormCalcEvaluator& ev, const FormCalcExpr& expr);
FcOutcome<void> collect_nodes(FormCalcEvaluator& ev, NodeList& list,
                              std::span<const NodeIndex> nodes);

struct ValueList {
    std::vector<FormCalcValue> items;
    std::unordered_set<NodeIndex> nodes;
};
FcOutcome<void> push_list_item(FormCalcEvaluator& ev, ValueList& list, FormCalcValue value);

std::vector<NodeIndex> value_nodes(const FormCalcValue& value);
std::vector<NodeIndex> distinct_nodes(const FormCalcValue& value);
FormCalcValue nodes_to_value(std::span<const NodeIndex> nodes, bool as_list);

// The built-in function of that name (ASCII case-insensitive), reading the
// argument expressions it needs; "unknown function {}" for any other name.
FcOutcome<FormCalcValue> call_builtin(FormCalcEvaluator& ev, std::string_view name,
                                      std::span<const FormCalcExprPtr> args);

}  // namespace ts::js
