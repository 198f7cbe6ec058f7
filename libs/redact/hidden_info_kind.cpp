/*
 * Gives each kind of hidden information its fixed label, as a view of a string literal that stays
 * valid for the whole run.
 */
#include "redact/hidden_info_kind.hpp"

namespace ts::redact {

std::string_view hidden_info_label(HiddenInfoKind kind) {
    switch (kind) {
        case HiddenInfoKind::Metadata:
            return "Metadata";
        case HiddenInfoKind::FileAttachments:
            return "File attachments";
        case HiddenInfoKind::CommentsAndMarkups:
            return "Comments and markups";
        case HiddenInfoKind::FormFields:
            return "Form fields";
        case HiddenInfoKind::HiddenText:
            return "Hidden text";
        case HiddenInfoKind::HiddenLayers:
            return "Hidden layers";
        case HiddenInfoKind::Bookmarks:
            return "Bookmarks";
        case HiddenInfoKind::LinksActionsJavaScripts:
            return "Links, actions and JavaScripts";
        case HiddenInfoKind::PrivateData:
            return "Private data of other applications";
    }
    // Reached by a value cast from a number outside the enum, such as 9. Without a default case,
    // compilers can warn about a kind the switch lacks.
    return {};
}

}  // namespace ts::redact
