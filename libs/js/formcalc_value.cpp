/*
 * Converts FormCalc values to numbers, texts and truth values and evaluates the binary operators
 * on them. A node reference carries no data of its own: node_value reads the live node through the
 * host, and the conversions call themselves again on the result. binary_op detaches both operands
 * first, so that arithmetic and compare work on plain data, and compare then chooses between
 * numeric and text order. No state is kept between calls, so a reference yields what its node
 * holds at the time of the call.
 */
#include "js/formcalc_value.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include "js/decimal_read.hpp"
#include "js/formcalc_lexer.hpp"
#include "js/text_cut.hpp"

namespace ts::js {

// Defined here because FormCalcValue is still incomplete where the header declares List, and
// comparing the items needs the complete type.
bool fcv::List::operator==(const List& other) const { return items == other.items; }

FormCalcValue null_value() { return {fcv::Null{}}; }
FormCalcValue number_value(double value) { return {value}; }
FormCalcValue text_value(std::string text) { return {std::move(text)}; }

namespace {

// Text from which no number can be read counts as 0, so "abc" - 1 gives -1.
double number_of_text(std::string_view text) { return numeric_text_value(text).value_or(0); }

const FormCalcValue* first_item(const fcv::List& list) {
    return list.items.empty() ? nullptr : &list.items.front();
}

}  // namespace

FormCalcValue node_value(const ScriptHost& host, NodeIndex index) {
    const HostNode* node = host.live_node(index);
    // A node that is gone and a node with an empty value both read as null, so callers can't tell
    // them apart here.
    if (!node || node->value.empty()) return null_value();
    // The flag decides the type: "007" becomes the number 7 in a numeric node and stays the text
    // "007" in another. A numeric node whose text yields no number falls through to text.
    if (node->numeric) {
        if (const auto number = numeric_text_value(node->value)) return number_value(*number);
    }
    return text_value(node->value);
}

double to_number(const ScriptHost& host, const FormCalcValue& value) {
    if (const double* n = std::get_if<double>(&value.v)) return *n;
    if (const auto* s = std::get_if<std::string>(&value.v)) return number_of_text(*s);
    if (const auto* r = std::get_if<fcv::NodeRef>(&value.v))
        return to_number(host, node_value(host, r->index));
    if (const auto* l = std::get_if<fcv::List>(&value.v)) {
        // A list stands for its first item, whatever follows it; an empty list is 0. The item may
        // itself be a reference or a list, hence the recursion.
        const FormCalcValue* first = first_item(*l);
        return first ? to_number(host, *first) : 0;
    }
    return 0;
}

std::string to_text(const ScriptHost& host, const FormCalcValue& value) {
    // The order of the branches is free, since they test distinct types. A new variant member
    // without a branch of its own would silently convert to an empty text.
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, double>) {
                return format_number(v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<T, fcv::NodeRef>) {
                return to_text(host, node_value(host, v.index));
            } else if constexpr (std::is_same_v<T, fcv::List>) {
                const FormCalcValue* first = first_item(v);
                return first ? to_text(host, *first) : std::string();
            } else if constexpr (std::is_same_v<T, fcv::Host>) {
                return "host";
            } else if constexpr (std::is_same_v<T, fcv::Layout>) {
                return "layout";
            } else if constexpr (std::is_same_v<T, fcv::Event>) {
                return "event";
            } else if constexpr (std::is_same_v<T, fcv::Xfa>) {
                return "xfa";
            } else if constexpr (std::is_same_v<T, fcv::InstanceManager>) {
                return "instanceManager";
            } else {
                return {};  // Null, Unsupported
            }
        },
        value.v);
}

bool to_bool(const ScriptHost& host, const FormCalcValue& value) {
    if (std::holds_alternative<fcv::Null>(value.v)) return false;
    // NaN needs its own test because NaN != 0 is true.
    if (const double* n = std::get_if<double>(&value.v)) return *n != 0 && !std::isnan(*n);
    if (const auto* s = std::get_if<std::string>(&value.v)) {
        const auto number = numeric_text_value(*s);
        // Text is true when a nonzero number can be read from it: "2x" is true, while "abc", "0.0"
        // and "" are false.
        return number && *number != 0;
    }
    if (const auto* r = std::get_if<fcv::NodeRef>(&value.v))
        return to_bool(host, node_value(host, r->index));
    // Unlike the other conversions this looks at the length and not at the first item, so a list
    // holding just 0 is true.
    if (const auto* l = std::get_if<fcv::List>(&value.v)) return !l->items.empty();
    return true;
}

// Stricter than being empty or zero: the text "" and the number 0 are not null. A list is null
// when it has no items, even though a list holding one null is not.
bool is_null_value(const ScriptHost& host, const FormCalcValue& value) {
    if (std::holds_alternative<fcv::Null>(value.v)) return true;
    if (const auto* l = std::get_if<fcv::List>(&value.v)) return l->items.empty();
    if (const auto* r = std::get_if<fcv::NodeRef>(&value.v)) {
        const HostNode* node = host.live_node(r->index);
        return !node || node->value.empty();
    }
    return false;
}

FormCalcValue detach_value(const ScriptHost& host, FormCalcValue value) {
    if (const auto* r = std::get_if<fcv::NodeRef>(&value.v)) return node_value(host, r->index);
    if (auto* l = std::get_if<fcv::List>(&value.v)) {
        // Nested lists keep their shape while the references inside them are replaced. value is
        // the function's own copy, so its items can be moved out and overwritten in place.
        for (FormCalcValue& item : l->items) item = detach_value(host, std::move(item));
    }
    return value;
}

std::uint64_t value_cost(const ScriptHost& host, const FormCalcValue& value) {
    constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t sum = 0;
    // Saturates instead of wrapping, so that a huge value can't end up with a small cost; kMax -
    // sum itself can't underflow.
    const auto add = [&](std::uint64_t n) { sum = n > kMax - sum ? kMax : sum + n; };
    // An explicit stack walks nested lists without recursion. The pointers stay valid because
    // value isn't modified during the walk.
    std::vector<const FormCalcValue*> work{&value};
    while (!work.empty()) {
        const FormCalcValue* v = work.back();
        work.pop_back();
        if (const auto* s = std::get_if<std::string>(&v->v)) {
            add(s->size());
        } else if (const auto* l = std::get_if<fcv::List>(&v->v)) {
            // The charge per item makes long lists of numbers cost something, since a number adds
            // nothing by itself.
            add(std::uint64_t{16} * l->items.size());
            for (const FormCalcValue& item : l->items) work.push_back(&item);
        } else if (const auto* r = std::get_if<fcv::NodeRef>(&v->v)) {
            if (const HostNode* node = host.live_node(r->index)) add(node->value.size());
        }
    }
    // Integer division makes sums below 256 free: 255 gives 0 and 512 gives 2.
    return sum / 256;
}

std::string format_number(double x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";
    // Below 1e15 a whole number fits std::int64_t, and the cast also turns -0.0 into a plain 0.
    if (x == std::trunc(x) && std::fabs(x) < 1e15) {
        return std::to_string(static_cast<std::int64_t>(x));
    }
    // The longest result is a sign, 309 integer digits, the point and 12 decimals, 323 characters
    // in total, so the buffer can't run out.
    char buffer[400];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 12).ptr;
    std::string text(buffer, end);
    while (!text.empty() && text.back() == '0') text.pop_back();
    // The zero stripping stops at the point, which protects the integer digits: 1e15 shrinks to
    // "1000000000000000." and loses the point here.
    if (!text.empty() && text.back() == '.') text.pop_back();
    // A tiny negative such as -1e-13 rounds to "-0.000000000000" and is cut down to "-0".
    if (text == "-0" || text.empty()) return "0";
    return text;
}

double unit_per_inch(std::string_view unit) {
    const std::string lower = ascii_lower(trim_unicode(unit));
    if (lower == "mm") return 25.4;
    if (lower == "cm") return 2.54;
    if (lower == "pt") return 72;
    if (lower == "pc") return 6;
    // An unknown or empty unit counts as inches.
    return 1;
}

namespace {

// Unordered is the outcome for NaN and for null against a value that isn't null; it satisfies no
// operator but "<>".
enum class Order { Less, Equal, Greater, Unordered };

Order compare_numbers(double l, double r) {
    if (std::isnan(l) || std::isnan(r)) return Order::Unordered;
    return l < r ? Order::Less : l > r ? Order::Greater : Order::Equal;
}

Order compare_texts(std::string_view l, std::string_view r) {
    const int c = l.compare(r);  // char_traits<char>::compare is unsigned-byte order
    return c < 0 ? Order::Less : c > 0 ? Order::Greater : Order::Equal;
}

Order compare(const ScriptHost& host, const FormCalcValue& l, const FormCalcValue& r) {
    // Lazy, so the conversions run only in the branches that compare as numbers.
    const auto numeric = [&] { return compare_numbers(to_number(host, l), to_number(host, r)); };
    if (std::holds_alternative<fcv::Null>(l.v)) {
        return std::holds_alternative<fcv::Null>(r.v) ? Order::Equal : Order::Unordered;
    }
    if (const auto* rs = std::get_if<std::string>(&r.v)) {
        if (const double* ln = std::get_if<double>(&l.v)) {
            // The text has to read as a number for numeric order: 5 equals "5.0", but against "5
            // apples" the number is formatted and "5" sorts before it as text.
            return reads_as_number(*rs) ? numeric() : compare_texts(format_number(*ln), *rs);
        }
        if (const auto* ls = std::get_if<std::string>(&l.v)) {
            // Both sides must qualify: "10" is greater than "9" as a number but less than "9x" as
            // text.
            return reads_as_number(*ls) && reads_as_number(*rs) ? numeric()
                                                                : compare_texts(*ls, *rs);
        }
        return numeric();
    }
    if (const double* rn = std::get_if<double>(&r.v)) {
        const auto* ls = std::get_if<std::string>(&l.v);
        if (ls && !reads_as_number(*ls)) return compare_texts(*ls, format_number(*rn));
        return numeric();
    }
    // Reached when the right side is neither text nor number; the null case on the left has
    // already returned.
    if (std::holds_alternative<fcv::Null>(r.v)) return Order::Unordered;
    return numeric();
}

}  // namespace

std::expected<FormCalcValue, std::string> binary_op(const ScriptHost& host, std::string_view op,
                                                    const FormCalcValue& left,
                                                    const FormCalcValue& right) {
    // Detaching turns a reference to an empty node into null, which compare relies on, as it tests
    // for null but not for references.
    const FormCalcValue l = detach_value(host, left);
    const FormCalcValue r = detach_value(host, right);
    if (op == "+" || op == "-" || op == "*" || op == "/") {
        // Just one null operand counts as 0, so null * 5 is 0. This test precedes the division
        // check, so null / null is null and not an error.
        if (is_null_value(host, l) && is_null_value(host, r)) return null_value();
        const double a = to_number(host, l);
        const double b = to_number(host, r);
        if (op == "+") return number_value(a + b);
        if (op == "-") return number_value(a - b);
        if (op == "*") return number_value(a * b);
        // -0.0 equals 0 and fails too, while a NaN divisor passes and gives NaN.
        if (b == 0) return std::unexpected(std::string("division by zero"));
        return number_value(a / b);
    }
    // The result is the number 1 or 0. An operator that matches none of the lines below gives 0.
    const Order order = compare(host, l, r);
    bool result = false;
    if (op == "<") result = order == Order::Less;
    if (op == ">") result = order == Order::Greater;
    if (op == "<=") result = order == Order::Less || order == Order::Equal;
    if (op == ">=") result = order == Order::Greater || order == Order::Equal;
    if (op == "==") result = order == Order::Equal;
    if (op == "<>") result = order != Order::Equal;
    return number_value(result ? 1 : 0);
}

}  // namespace ts::js
