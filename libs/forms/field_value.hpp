#pragma once
// A value requested for one field, and its diagnostic notation used inside
// refusal messages ("Check(true)", "Radio(None)", "Text(\"a\")").
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ts::forms {

struct FieldValue {
    struct Text {
        std::string text;
        friend bool operator==(const Text&, const Text&) = default;
    };
    struct Check {
        bool on = false;
        friend bool operator==(const Check&, const Check&) = default;
    };
    // The export value of the chosen button; absent when none is chosen.
    struct Radio {
        std::optional<std::string> export_value;
        friend bool operator==(const Radio&, const Radio&) = default;
    };
    struct Choice {
        std::vector<std::string> chosen;
        friend bool operator==(const Choice&, const Choice&) = default;
    };

    std::variant<Text, Check, Radio, Choice> value;

    friend bool operator==(const FieldValue&, const FieldValue&) = default;
};

// "Text(\"a\\\"b\")", "Check(true)", "Radio(None)", "Radio(Some(\"x\"))",
// "Choice([\"a\", \"b\"])".
std::string debug_text(const FieldValue& value);

}  // namespace ts::forms
