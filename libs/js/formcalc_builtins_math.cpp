// The arithmetic and financial built-ins. All arithmetic is in 64-bit
// floats; a NaN passes every positivity test (its comparisons are false) and
// gives a NaN result.
#include <algorithm>
#include <cmath>

#include "js/formcalc_builtins.hpp"
#include "js/saturate.hpp"

namespace ts::js {

namespace {

using Result = FcOutcome<FormCalcValue>;

// The numbers of the arguments from `first` on, in order.
FcOutcome<std::vector<double>> read_numbers(FormCalcEvaluator& ev, BuiltinArgs args,
                                            std::size_t count) {
    std::vector<double> out;
    for (std::size_t i = 0; i < count; ++i) {
        auto n = number_arg(ev, args, i);
        if (!n) return failure(n.error());
        out.push_back(*n);
    }
    return out;
}

FcOutcome<std::vector<double>> list_numbers(FormCalcEvaluator& ev, BuiltinArgs args) {
    auto values = flatten_args(ev, args, false);
    if (!values) return failure(values.error());
    std::vector<double> out;
    out.reserve(values->size());
    for (const FormCalcValue& v : *values) out.push_back(to_number(ev.host(), v));
    return out;
}

Result unary(FormCalcEvaluator& ev, BuiltinArgs args, double (*f)(double)) {
    auto v = value_arg(ev, args, 0);
    if (!v) return v;
    return number_value(f(to_number(ev.host(), *v)));
}

Result fc_abs(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    return unary(ev, args, [](double x) { return std::fabs(x); });
}
Result fc_ceil(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    return unary(ev, args, [](double x) { return std::ceil(x); });
}
Result fc_floor(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    return unary(ev, args, [](double x) { return std::floor(x); });
}

Result fc_mod(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto v = value_arg(ev, args, 0);
    if (!v) return v;
    const double x = to_number(ev.host(), *v);
    auto y = number_arg(ev, args, 1);
    if (!y) return failure(y.error());
    if (*y == 0) return failure("division by zero");
    return number_value(x - std::trunc(x / *y) * *y);
}

Result fc_round(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto x = number_arg(ev, args, 0);
    if (!x) return failure(x.error());
    double places = 0;
    if (args.size() > 1) {
        auto p = number_arg(ev, args, 1);
        if (!p) return failure(p.error());
        places = std::isnan(*p) ? 0 : std::trunc(std::clamp(*p, 0.0, 12.0));
    }
    const double f = std::pow(10.0, places);
    return number_value(std::round(*x * f) / f);
}

Result fc_sum(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto numbers = list_numbers(ev, args);
    if (!numbers) return failure(numbers.error());
    double sum = 0;
    for (double n : *numbers) sum += n;
    return number_value(sum);
}

Result fc_avg(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto numbers = list_numbers(ev, args);
    if (!numbers) return failure(numbers.error());
    if (numbers->empty()) return null_value();
    double sum = 0;
    for (double n : *numbers) sum += n;
    return number_value(sum / static_cast<double>(numbers->size()));
}

// The larger (or smaller) value in order; NaN values are skipped unless
// every value is NaN.
Result extreme(FormCalcEvaluator& ev, BuiltinArgs args, bool largest) {
    auto numbers = list_numbers(ev, args);
    if (!numbers) return failure(numbers.error());
    if (numbers->empty()) return null_value();
    std::optional<double> best;
    for (double n : *numbers) {
        if (std::isnan(n)) continue;
        if (!best || (largest ? n > *best : n < *best)) best = n;
    }
    return number_value(best.value_or(std::nan("")));
}

Result fc_max(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    return extreme(ev, args, true);
}
Result fc_min(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    return extreme(ev, args, false);
}

bool counts(const ScriptHost& host, const FormCalcValue& value) {
    if (const auto* ref = std::get_if<fcv::NodeRef>(&value.v)) {
        const HostNode* node = host.live_node(ref->index);
        if (!node) return false;
        return (node->kind != 2 && node->kind != 3) || !node->value.empty();
    }
    if (const auto* list = std::get_if<fcv::List>(&value.v)) return !list->items.empty();
    return true;
}

Result fc_count(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto values = flatten_args(ev, args, true);
    if (!values) return failure(values.error());
    double n = 0;
    for (const FormCalcValue& v : *values) n += counts(ev.host(), v) ? 1 : 0;
    return number_value(n);
}

// Financial functions read every argument before any test.
template <std::size_t N>
FcOutcome<std::array<double, N>> financial_args(FormCalcEvaluator& ev, BuiltinArgs args) {
    auto numbers = read_numbers(ev, args, N);
    if (!numbers) return failure(numbers.error());
    std::array<double, N> out{};
    std::copy_n(numbers->begin(), N, out.begin());
    return out;
}

bool positive(double x) { return !(x <= 0); }  // NaN passes

Result fc_fv(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto a = financial_args<3>(ev, args);
    if (!a) return failure(a.error());
    const auto [payment, rate, periods] = *a;
    if (rate == 0) return number_value(payment * periods);
    return number_value(payment * (std::pow(1 + rate, periods) - 1) / rate);
}

Result fc_pv(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto a = financial_args<3>(ev, args);
    if (!a) return failure(a.error());
    const auto [payment, rate, periods] = *a;
    if (rate == 0) return number_value(payment * periods);
    return number_value(payment * (1 - std::pow(1 + rate, -periods)) / rate);
}

Result fc_pmt(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto a = financial_args<3>(ev, args);
    if (!a) return failure(a.error());
    const auto [principal, rate, periods] = *a;
    if (!positive(periods)) return failure("Pmt needs a positive number of periods");
    if (rate == 0) return number_value(principal / periods);
    return number_value(principal * rate / (1 - std::pow(1 + rate, -periods)));
}

Result fc_npv(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto rate = number_arg(ev, args, 0);
    if (!rate) return failure(rate.error());
    auto numbers = list_numbers(ev, args.size() > 1 ? args.subspan(1) : BuiltinArgs{});
    if (!numbers) return failure(numbers.error());
    double sum = 0;
    double k = 1;
    for (double n : *numbers) {
        sum += n / std::pow(1 + *rate, k);
        k += 1;
    }
    return number_value(sum);
}

Result fc_rate(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto a = financial_args<3>(ev, args);
    if (!a) return failure(a.error());
    const auto [future, present, periods] = *a;
    if (!positive(future) || !positive(present) || !positive(periods))
        return failure("Rate needs positive arguments");
    return number_value(std::pow(future / present, 1 / periods) - 1);
}

Result fc_cterm(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto a = financial_args<3>(ev, args);
    if (!a) return failure(a.error());
    const auto [rate, future, present] = *a;
    if (!positive(rate) || !positive(future) || !positive(present))
        return failure("CTerm needs positive arguments");
    return number_value(std::log(future / present) / std::log(1 + rate));
}

Result fc_term(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto a = financial_args<3>(ev, args);
    if (!a) return failure(a.error());
    const auto [payment, rate, future] = *a;
    if (!positive(payment) || !positive(rate) || !positive(future))
        return failure("Term needs positive arguments");
    return number_value(std::log(future * rate / payment + 1) / std::log(1 + rate));
}

Result fc_apr(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto a = financial_args<3>(ev, args);
    if (!a) return failure(a.error());
    const auto [principal, payment, periods] = *a;
    if (!positive(principal) || !positive(payment) || !positive(periods))
        return failure("Apr needs positive arguments");
    double low = 0;
    double high = 1;
    for (int round = 0; round < 200; ++round) {
        const double mid = (low + high) / 2;
        const double at_mid =
            mid == 0 ? principal / periods : principal * mid / (1 - std::pow(1 + mid, -periods));
        if (payment < at_mid) {
            high = mid;
        } else {
            low = mid;
        }
    }
    return number_value(12 * (low + high) / 2);
}

constexpr double kMaxAmortisedMonths = 10'000;

// The amortisation month by month over the months first .. first + count - 1.
Result amortise(FormCalcEvaluator& ev, BuiltinArgs args, bool interest_part) {
    auto a = financial_args<5>(ev, args);
    if (!a) return failure(a.error());
    const auto [principal, rate, payment, first, count] = *a;
    const double first_month = std::isnan(first) ? 1 : std::max(first, 1.0);
    const double f = std::trunc(first_month);
    // Saturating: first and count may be any number, 1e300 included.
    const double last = std::trunc(std::min(
        kMaxAmortisedMonths, std::max(std::isnan(count) ? 1 : count, 1.0) + first_month - 1));
    const std::uint64_t months = saturating_u64(last);
    double balance = principal;
    double interest_sum = 0;
    double principal_sum = 0;
    for (std::uint64_t month = 1; month <= months; ++month) {
        if (auto ok = charge_steps(ev, 1); !ok) return failure(ok.error());
        const double interest = rate * balance;
        double part = payment - interest;
        if (part > balance || std::isnan(part)) part = balance;
        if (static_cast<double>(month) >= f) {
            interest_sum += interest;
            principal_sum += part;
        }
        balance -= part;
        if (balance <= 0) break;
    }
    return number_value(interest_part ? interest_sum : principal_sum);
}

Result fc_ipmt(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    return amortise(ev, args, true);
}
Result fc_ppmt(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    return amortise(ev, args, false);
}

constexpr BuiltinEntry kArithmeticEntries[] = {
    {"abs", fc_abs},     {"avg", fc_avg},   {"ceil", fc_ceil}, {"count", fc_count},
    {"floor", fc_floor}, {"max", fc_max},   {"min", fc_min},   {"mod", fc_mod},
    {"round", fc_round}, {"sum", fc_sum},   {"apr", fc_apr},   {"cterm", fc_cterm},
    {"fv", fc_fv},       {"ipmt", fc_ipmt}, {"npv", fc_npv},   {"pmt", fc_pmt},
    {"ppmt", fc_ppmt},   {"pv", fc_pv},     {"rate", fc_rate}, {"term", fc_term},
};

}  // namespace

std::span<const BuiltinEntry> arithmetic_builtins() { return kArithmeticEntries; }

}  // namespace ts::js
