#include "ui/automation/control_params.hpp"

#include <GLFW/glfw3.h>
#include <fmt/format.h>

#include <array>
#include <cctype>
#include <cmath>
#include <utility>
#include <vector>

#include "ui/editing/state_texts.hpp"

namespace ts::ui {

namespace {

bool finite_f32(double value) { return std::isfinite(static_cast<float>(value)); }

std::optional<double> number_of(const nlohmann::json& value) {
    if (!value.is_number()) return std::nullopt;
    return value.get<double>();
}

// Numbers among the array's elements; the others are skipped.
std::vector<double> numbers_of(const nlohmann::json& array) {
    std::vector<double> numbers;
    for (const auto& element : array)
        if (element.is_number()) numbers.push_back(element.get<double>());
    return numbers;
}

struct NamedControlKey {
    std::string_view name;
    int key;
};

constexpr std::array kNamedControlKeys = {
    NamedControlKey{"ArrowDown", GLFW_KEY_DOWN},
    NamedControlKey{"ArrowLeft", GLFW_KEY_LEFT},
    NamedControlKey{"ArrowRight", GLFW_KEY_RIGHT},
    NamedControlKey{"ArrowUp", GLFW_KEY_UP},
    NamedControlKey{"Escape", GLFW_KEY_ESCAPE},
    NamedControlKey{"Tab", GLFW_KEY_TAB},
    NamedControlKey{"Backspace", GLFW_KEY_BACKSPACE},
    NamedControlKey{"Enter", GLFW_KEY_ENTER},
    NamedControlKey{"Space", GLFW_KEY_SPACE},
    NamedControlKey{"Insert", GLFW_KEY_INSERT},
    NamedControlKey{"Delete", GLFW_KEY_DELETE},
    NamedControlKey{"Home", GLFW_KEY_HOME},
    NamedControlKey{"End", GLFW_KEY_END},
    NamedControlKey{"PageUp", GLFW_KEY_PAGE_UP},
    NamedControlKey{"PageDown", GLFW_KEY_PAGE_DOWN},
    NamedControlKey{"Comma", GLFW_KEY_COMMA},
    NamedControlKey{"Backslash", GLFW_KEY_BACKSLASH},
    NamedControlKey{"Slash", GLFW_KEY_SLASH},
    NamedControlKey{"OpenBracket", GLFW_KEY_LEFT_BRACKET},
    NamedControlKey{"CloseBracket", GLFW_KEY_RIGHT_BRACKET},
    NamedControlKey{"Backtick", GLFW_KEY_GRAVE_ACCENT},
    NamedControlKey{"Minus", GLFW_KEY_MINUS},
    NamedControlKey{"Period", GLFW_KEY_PERIOD},
    NamedControlKey{"Equals", GLFW_KEY_EQUAL},
    NamedControlKey{"Semicolon", GLFW_KEY_SEMICOLON},
    NamedControlKey{"Quote", GLFW_KEY_APOSTROPHE},
    // Keys GLFW names by the key that carries them (US layout).
    NamedControlKey{"Colon", GLFW_KEY_SEMICOLON},
    NamedControlKey{"Pipe", GLFW_KEY_BACKSLASH},
    NamedControlKey{"Questionmark", GLFW_KEY_SLASH},
    NamedControlKey{"Exclamationmark", GLFW_KEY_1},
    NamedControlKey{"OpenCurlyBracket", GLFW_KEY_LEFT_BRACKET},
    NamedControlKey{"CloseCurlyBracket", GLFW_KEY_RIGHT_BRACKET},
    NamedControlKey{"Plus", GLFW_KEY_EQUAL},
};

std::optional<int> character_key(char c) {
    if (c >= 'a' && c <= 'z') return GLFW_KEY_A + (c - 'a');
    if (c >= 'A' && c <= 'Z') return GLFW_KEY_A + (c - 'A');
    if (c >= '0' && c <= '9') return GLFW_KEY_0 + (c - '0');
    switch (c) {
        case ' ':
            return GLFW_KEY_SPACE;
        case ',':
        case '<':
            return GLFW_KEY_COMMA;
        case '.':
        case '>':
            return GLFW_KEY_PERIOD;
        case '/':
        case '?':
            return GLFW_KEY_SLASH;
        case ';':
        case ':':
            return GLFW_KEY_SEMICOLON;
        case '\'':
        case '"':
            return GLFW_KEY_APOSTROPHE;
        case '[':
        case '{':
            return GLFW_KEY_LEFT_BRACKET;
        case ']':
        case '}':
            return GLFW_KEY_RIGHT_BRACKET;
        case '\\':
        case '|':
            return GLFW_KEY_BACKSLASH;
        case '-':
        case '_':
            return GLFW_KEY_MINUS;
        case '=':
        case '+':
            return GLFW_KEY_EQUAL;
        case '`':
        case '~':
            return GLFW_KEY_GRAVE_ACCENT;
        case '!':
            return GLFW_KEY_1;
        default:
            return std::nullopt;
    }
}

// "F1" to "F25" (GLFW has no F26 and beyond), "Num0" to "Num9".
std::optional<int> numbered_key(std::string_view name, std::string_view prefix, int first,
                                int lowest, int highest) {
    if (!name.starts_with(prefix) || name.size() == prefix.size() ||
        name.size() > prefix.size() + 2)
        return std::nullopt;
    int number = 0;
    for (const char c : name.substr(prefix.size())) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + (c - '0');
    }
    if (number < lowest || number > highest ||
        (name.size() > prefix.size() + 1 && name[prefix.size()] == '0'))
        return std::nullopt;
    return first + (number - lowest);
}

}  // namespace

std::string param_json_text(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

const nlohmann::json* param(const nlohmann::json& params, std::string_view name) {
    if (!params.is_object()) return nullptr;
    const auto it = params.find(std::string(name));
    return it == params.end() ? nullptr : &*it;
}

std::expected<void, ParamError> check_param_names(const nlohmann::json& params,
                                                  std::string_view method,
                                                  std::initializer_list<std::string_view> allowed) {
    if (params.is_object()) {
        for (const auto& [key, value] : params.items()) {
            bool known = false;
            for (const std::string_view name : allowed) known = known || name == key;
            if (!known)
                return std::unexpected(
                    fmt::format("{}: unknown parameter {}", method, quoted_text(key)));
        }
        return {};
    }
    if (params.is_null() && allowed.size() == 0) return {};
    return std::unexpected(fmt::format("{}: params must be an object", method));
}

std::expected<std::string, ParamError> string_param(const nlohmann::json& params,
                                                    std::string_view method,
                                                    std::string_view name) {
    const nlohmann::json* value = param(params, name);
    if (value == nullptr || !value->is_string())
        return std::unexpected(fmt::format("{}: missing string parameter {}", method, name));
    return value->get<std::string>();
}

std::expected<float, ParamError> coordinate_param(const nlohmann::json& params,
                                                  std::string_view name) {
    const nlohmann::json* value = param(params, name);
    const auto number = value != nullptr ? number_of(*value) : std::nullopt;
    if (!number || !finite_f32(*number))
        return std::unexpected(
            fmt::format("ui.move: {} must be a finite coordinate in points", name));
    return static_cast<float>(*number);
}

std::expected<ImVec2, ParamError> point_param(const nlohmann::json& params, std::string_view name) {
    const nlohmann::json* value = param(params, name);
    const std::vector<double> numbers =
        value != nullptr && value->is_array() ? numbers_of(*value) : std::vector<double>{};
    if (numbers.size() != 2)
        return std::unexpected(fmt::format("ui.drag: {} must be [x, y] in points", name));
    if (!finite_f32(numbers[0]) || !finite_f32(numbers[1]))
        return std::unexpected(
            fmt::format("ui.drag: {} must be [x, y], finite coordinates in points", name));
    return ImVec2(static_cast<float>(numbers[0]), static_cast<float>(numbers[1]));
}

std::expected<ScreenRegion, ParamError> region_param(const nlohmann::json& value) {
    const std::vector<double> numbers =
        value.is_array() ? numbers_of(value) : std::vector<double>{};
    if (numbers.size() == 4) {
        const ScreenRegion region{static_cast<float>(numbers[0]), static_cast<float>(numbers[1]),
                                  static_cast<float>(numbers[2]), static_cast<float>(numbers[3])};
        if (region.x0 < region.x1 && region.y0 < region.y1) return region;
    }
    return std::unexpected("region must be [x0, y0, x1, y1] in points");
}

std::expected<PointerButton, ParamError> button_param(const nlohmann::json& params,
                                                      std::string_view method) {
    const nlohmann::json* value = param(params, "button");
    if (value == nullptr || !value->is_string()) return PointerButton::Primary;
    const auto& name = value->get_ref<const std::string&>();
    if (name == "primary" || name == "left") return PointerButton::Primary;
    if (name == "secondary" || name == "right") return PointerButton::Secondary;
    if (name == "middle") return PointerButton::Middle;
    return std::unexpected(fmt::format("{}: unknown button {} (primary, secondary, middle)", method,
                                       quoted_text(name)));
}

std::expected<Modifiers, ParamError> parse_modifier_list(const nlohmann::json* value) {
    Modifiers m;
    if (value == nullptr || !value->is_array()) return m;
    for (const auto& element : *value) {
        const std::string name = element.is_string() ? element.get<std::string>() : std::string();
        if (name == "alt" || name == "option") {
            m.alt = true;
        } else if (name == "ctrl" || name == "control") {
            m.ctrl = true;
        } else if (name == "shift") {
            m.shift = true;
        } else if (name == "cmd" || name == "command") {
            m.command = true;
        } else if (name == "mac_cmd") {
            m.mac_cmd = true;
        } else {
            return std::unexpected(fmt::format(
                "ui.key: unknown modifier {} (command, shift, alt, ctrl)", quoted_text(name)));
        }
    }
    m.ctrl = m.ctrl || m.command;
    return m;
}

std::expected<float, ParamError> window_size_param(const nlohmann::json& params,
                                                   std::string_view name) {
    const nlohmann::json* value = param(params, name);
    const auto number = value != nullptr ? number_of(*value) : std::nullopt;
    if (!number || !std::isfinite(*number) || *number < 320.0 || *number > 8192.0)
        return std::unexpected(
            fmt::format("ui.resize: {} must be between 320 and 8192 logical points", name));
    return static_cast<float>(*number);
}

std::expected<std::uint64_t, ParamError> widget_id_param(const nlohmann::json& value,
                                                         std::string_view method) {
    const auto refused = [&] {
        return std::unexpected(fmt::format("{}: id must be a widget id from ui.inspect", method));
    };
    if (value.is_number_unsigned()) return value.get<std::uint64_t>();
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        if (n < 0) return refused();
        return static_cast<std::uint64_t>(n);
    }
    if (!value.is_string()) return refused();
    std::string_view text = value.get_ref<const std::string&>();
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return refused();
    std::uint64_t id = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return refused();
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (id > (UINT64_MAX - digit) / 10) return refused();
        id = id * 10 + digit;
    }
    return id;
}

std::optional<int> control_key_code(std::string_view name) {
    if (name.size() == 1) return character_key(name[0]);
    for (const NamedControlKey& named : kNamedControlKeys)
        if (named.name == name) return named.key;
    if (auto f = numbered_key(name, "F", GLFW_KEY_F1, 1, 25)) return f;
    if (auto n = numbered_key(name, "Num", GLFW_KEY_0, 0, 9)) return n;
    if (auto d = numbered_key(name, "Digit", GLFW_KEY_0, 0, 9)) return d;
    if (auto p = numbered_key(name, "Numpad", GLFW_KEY_KP_0, 0, 9)) return p;
    if (name.size() == 4 && name.starts_with("Key") && name[3] >= 'A' && name[3] <= 'Z')
        return GLFW_KEY_A + (name[3] - 'A');
    return std::nullopt;
}

}  // namespace ts::ui
