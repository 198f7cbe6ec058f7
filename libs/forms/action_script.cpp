/*
 * Follows the action and then its /JS entry through possible references, and picks the decoding by
 * whether the script is a string or a stream. Each missing or unsuitable step ends in nullopt.
 */
#include "forms/action_script.hpp"

#include "forms/read_helpers.hpp"

namespace ts::forms {

std::optional<std::string> action_script_text(const cos::Document& document,
                                              const cos::Object& action, StreamTexts& streams) {
    // Each holder keeps a loaded object alive while pointers into it are in use.
    cos::SharedObject action_holder;
    const cos::Object* target = resolved(document, action, action_holder);
    const cos::Dictionary* dict = target ? dictionary_of(*target) : nullptr;
    if (!dict) return std::nullopt;
    const cos::Object* js = cos::dict_get(*dict, "JS");
    if (!js) return std::nullopt;
    cos::SharedObject script_holder;
    const cos::Object* script = resolved(document, *js, script_holder);
    if (!script) return std::nullopt;
    if (const cos::PdfString* s = script->as_string()) return cos::decode_text_string(s->bytes);
    if (script->as_stream()) return streams.text(document, *js, StreamTextForm::Utf8Lossy);
    return std::nullopt;
}

}  // namespace ts::forms
