/*
 * Supplies one shared runner that executes no script and hands each value back accepted, with no
 * field changes and no message.
 */
#include "forms/field_scripts.hpp"

namespace ts::forms {

const FieldScriptRunner& pass_through_runner() {
    static const FieldScriptRunner runner = [](FieldScriptEvent, std::string_view, const FormField&,
                                               std::string_view value, std::span<const FormField>) {
        return ScriptOutcome{std::string(value), {}, std::nullopt, true};
    };
    return runner;
}

}  // namespace ts::forms
