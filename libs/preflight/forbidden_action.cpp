/*
 * Tests the /S of a dictionary against kForbiddenActions, either for a value that an entry holds,
 * which is resolved first, or for a dictionary that must first be told apart from others that use
 * /S.
 */
#include "preflight/forbidden_action.hpp"

#include "preflight/pdfa_names.hpp"

namespace ts::preflight {

bool is_forbidden_action(const cos::Document& document, const cos::Object& value) {
    const cos::SharedObject resolved = cos::resolve_object(document, value);
    if (resolved->is_null()) return true;
    const cos::Dictionary* dict = resolved->as_dict();
    if (dict == nullptr) return false;
    const std::optional<std::string_view> type = cos::dict_get_name(*dict, "S");
    return type && one_of(kForbiddenActions, *type);
}

std::optional<std::string_view> forbidden_action_object(const cos::Dictionary& dict) {
    const std::optional<std::string_view> action = cos::dict_get_name(dict, "S");
    if (!action || !one_of(kForbiddenActions, *action)) return std::nullopt;
    // A /Type that isn't a name counts as missing, so the shape test in the other branch decides.
    if (const std::optional<std::string_view> type = cos::dict_get_name(dict, "Type")) {
        if (*type != "Action") return std::nullopt;
    } else if (cos::dict_contains(dict, "P") && cos::dict_contains(dict, "K")) {
        return std::nullopt;  // a structure element, whose /S is its structure type
    }
    return action;
}

}  // namespace ts::preflight
