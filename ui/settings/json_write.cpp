/*
 * Walks a nlohmann value recursively and appends its text to one string. Containers are written
 * here, while numbers, booleans, null and texts that need escaping go through nlohmann's own dump,
 * so their form stays the library's.
 */
#include "ui/settings/json_write.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace ts::ui {

namespace {

using Json = nlohmann::json;

std::string dumped(const Json& value) {
    // No indentation, non-ASCII kept as it is, and the replace handler, because the default one
    // throws on invalid UTF-8.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void append_string(std::string& out, const std::string& text) {
    // Non-ASCII bytes also take the slower path, where UTF-8 is validated. The cast keeps them
    // from comparing as negative where char is signed.
    const bool plain = std::none_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte >= 0x80 || c == '"' || c == '\\';
    });
    if (!plain) {
        out += dumped(Json(text));
        return;
    }
    out += '"';
    out += text;
    out += '"';
}

void append_value(std::string& out, const Json& value) {
    if (value.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [name, item] : value.get_ref<const Json::object_t&>()) {
            if (!first) out += ',';
            first = false;
            append_string(out, name);
            out += ':';
            append_value(out, item);
        }
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        bool first = true;
        for (const Json& item : value.get_ref<const Json::array_t&>()) {
            if (!first) out += ',';
            first = false;
            append_value(out, item);
        }
        out += ']';
    } else if (value.is_string()) {
        append_string(out, value.get_ref<const std::string&>());
    } else {
        out += dumped(value);
    }
}

}  // namespace

std::string compact_json(const nlohmann::json& value) {
    std::string out;
    append_value(out, value);
    return out;
}

}  // namespace ts::ui
