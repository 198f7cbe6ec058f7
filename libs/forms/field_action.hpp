#pragma once
// A widget action as the Prepare Form tool understands it, and the trigger
// that runs it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace ts::forms {

// In the order the actions are listed and written.
enum class WidgetTrigger : std::uint8_t { MouseUp, MouseDown, MouseEnter, MouseExit, Focus, Blur };

struct TriggerKey {
    WidgetTrigger trigger;
    std::string_view key;  // in /AA; MouseUp's action lives in /A first
};
inline constexpr std::array<TriggerKey, 6> kWidgetTriggers{{
    {WidgetTrigger::MouseUp, "U"},
    {WidgetTrigger::MouseDown, "D"},
    {WidgetTrigger::MouseEnter, "E"},
    {WidgetTrigger::MouseExit, "X"},
    {WidgetTrigger::Focus, "Fo"},
    {WidgetTrigger::Blur, "Bl"},
}};

struct FieldAction {
    struct JavaScript {
        std::string script;
        friend bool operator==(const JavaScript&, const JavaScript&) = default;
    };
    struct Uri {
        std::string address;
        friend bool operator==(const Uri&, const Uri&) = default;
    };
    struct ResetForm {
        std::vector<std::string> names;
        friend bool operator==(const ResetForm&, const ResetForm&) = default;
    };
    struct Named {
        std::string name;
        friend bool operator==(const Named&, const Named&) = default;
    };
    struct GoTo {
        std::uint64_t page = 0;  // from 0
        friend bool operator==(const GoTo&, const GoTo&) = default;
    };
    struct Hide {
        std::vector<std::string> names;
        bool hide = true;
        friend bool operator==(const Hide&, const Hide&) = default;
    };
    struct Submit {
        std::string target;
        friend bool operator==(const Submit&, const Submit&) = default;
    };
    // An action of another type, kept as it is when actions are rewritten.
    struct Other {
        std::string type;
        friend bool operator==(const Other&, const Other&) = default;
    };

    std::variant<JavaScript, Uri, ResetForm, Named, GoTo, Hide, Submit, Other> value;
    friend bool operator==(const FieldAction&, const FieldAction&) = default;
};

using TriggeredAction = std::pair<WidgetTrigger, FieldAction>;

}  // namespace ts::forms
