#pragma once
// FormCalc values and the rules every part of the interpreter applies to
// them: conversions, the null test, detaching node references, the size cost
// the step budget charges, arithmetic and comparison, and number texts.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "js/script_host.hpp"

namespace ts::js {

struct FormCalcValue;

namespace fcv {
struct Null {
    bool operator==(const Null&) const = default;
};
struct NodeRef {
    NodeIndex index = 0;
    bool operator==(const NodeRef&) const = default;
};
struct List {
    std::vector<FormCalcValue> items;
    bool operator==(const List&) const;
};
struct Host {
    bool operator==(const Host&) const = default;
};
struct Layout {
    bool operator==(const Layout&) const = default;
};
struct Event {
    bool operator==(const Event&) const = default;
};
struct Xfa {
    bool operator==(const Xfa&) const = default;
};
// The repeating children named name of the node parent.
struct InstanceManager {
    std::string name;
    NodeIndex parent = 0;
    bool operator==(const InstanceManager&) const = default;
};
// A property the system recognises but does not model.
struct Unsupported {
    bool operator==(const Unsupported&) const = default;
};
}  // namespace fcv

struct FormCalcValue {
    std::variant<fcv::Null, double, std::string, fcv::NodeRef, fcv::List, fcv::Host, fcv::Layout,
                 fcv::Event, fcv::Xfa, fcv::InstanceManager, fcv::Unsupported>
        v;
    bool operator==(const FormCalcValue&) const = default;
};

FormCalcValue null_value();
FormCalcValue number_value(double value);
FormCalcValue text_value(std::string text);

// What a node reference stands for as data.
FormCalcValue node_value(const ScriptHost& host, NodeIndex node);

double to_number(const ScriptHost& host, const FormCalcValue& value);
std::string to_text(const ScriptHost& host, const FormCalcValue& value);
bool to_bool(const ScriptHost& host, const FormCalcValue& value);
bool is_null_value(const ScriptHost& host, const FormCalcValue& value);
FormCalcValue detach_value(const ScriptHost& host, FormCalcValue value);
std::uint64_t value_cost(const ScriptHost& host, const FormCalcValue& value);

// "+", "-", "*", "/", "==", "<>", "<", ">", "<=" or ">="; fails only with
// "division by zero".
std::expected<FormCalcValue, std::string> binary_op(const ScriptHost& host, std::string_view op,
                                                    const FormCalcValue& left,
                                                    const FormCalcValue& right);

std::string format_number(double value);
double unit_per_inch(std::string_view unit);

}  // namespace ts::js
