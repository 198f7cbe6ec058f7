/*
 * Maps short button scripts to actions by matching text, not by running them. parse_button_script
 * tries print, resetForm, alert and launchURL calls in that order, then compares a copy without
 * white space against a few fixed statements. The first match decides, and a script that matches
 * none is returned as JavaScript.
 */
#include "forms/button_script.hpp"

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "forms/js_literal.hpp"

namespace ts::forms {

namespace {

std::optional<std::string> first_text_arg(std::string_view script, std::string_view name) {
    auto args = find_script_call(script, name);
    if (!args || args->empty()) return std::nullopt;
    return js_literal_text(args->front());
}

}  // namespace

ButtonAction parse_button_script(std::string_view script) {
    const std::string_view trimmed = base::trim_white_space(script);
    // Print is looked for ahead of the other calls, so app.alert('x'); this.print(true); becomes
    // Print and the alert is dropped.
    if (trimmed.starts_with("this.print(") || trimmed.starts_with("print(") ||
        trimmed.find(";this.print(") != std::string_view::npos ||
        trimmed.find("; this.print(") != std::string_view::npos) {
        return {ButtonAction::Named{"Print"}};
    }
    auto reset = find_script_call(trimmed, "this.resetForm");
    if (!reset) reset = find_script_call(trimmed, "resetForm");
    if (reset) {
        // No names (or an argument of another kind) resets every field.
        std::vector<std::string> names;
        if (!reset->empty()) {
            const JsLiteral& first = reset->front();
            if (const auto* items = std::get_if<std::vector<JsLiteral>>(&first.value)) {
                for (const JsLiteral& item : *items) {
                    // Number literals count as text too: ['a', 'b', 3] gives a, b and 3.
                    if (auto text = js_literal_text(item)) names.push_back(std::move(*text));
                }
            } else if (const auto* name = std::get_if<std::string>(&first.value)) {
                names.push_back(*name);
            }
        }
        return {ButtonAction::ResetForm{std::move(names), false}};
    }
    // An argument that is not a literal, as in app.alert(msg), gives no text, and the script falls
    // through to the JavaScript result.
    if (auto text = first_text_arg(trimmed, "app.alert")) return {ButtonAction::Alert{*text}};
    if (auto text = first_text_arg(trimmed, "app.launchURL")) return {ButtonAction::Uri{*text}};

    // Spacing and closing semicolons must not matter below: this . pageNum ++ ; becomes
    // this.pageNum++.
    std::string compact;
    std::size_t pos = 0;
    while (pos < trimmed.size()) {
        const std::size_t start = pos;
        const char32_t c = base::next_code_point(trimmed, pos);
        if (!base::is_white_space(c)) compact.append(trimmed.substr(start, pos - start));
    }
    while (!compact.empty() && compact.back() == ';') compact.pop_back();
    if (compact == "event.target.buttonImportIcon()") return {ButtonAction::ImportImage{}};
    if (compact == "pageNum++" || compact == "this.pageNum++") {
        return {ButtonAction::Named{"NextPage"}};
    }
    if (compact == "pageNum--" || compact == "this.pageNum--") {
        return {ButtonAction::Named{"PrevPage"}};
    }
    if (compact == "this.pageNum=0") return {ButtonAction::Named{"FirstPage"}};
    // Keeps the trimmed text and not compact, where var x would have become varx.
    return {ButtonAction::JavaScript{std::string(trimmed)}};
}

}  // namespace ts::forms
