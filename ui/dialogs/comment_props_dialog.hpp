#pragma once
// Comment Properties: the appearance, author and subject, lock state and
// review history of one comment; OK leaves the edited copy for the outcome
// step.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "annot/comment_list.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/comment_kind.hpp"
#include "ui/comments/comment_props_state.hpp"
#include "ui/dialogs/dialogs.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

struct ReviewEntry {
    std::string state;
    std::string author;
    std::string date;
};

// What the dialog looks up in the document's comment list each frame.
struct CommentLookup {
    const annot::CommentRecord* comment = nullptr;  // none: removed meanwhile
    std::optional<CommentKind> tool;                // a line with an arrow ending is the arrow tool
    std::vector<ReviewEntry> history;  // replies that carry a review state, in list order
};

CommentLookup look_up_comment(const std::vector<annot::CommentRecord>& records,
                              const CommentPropsState& state);

// "{kind} Properties" with the translated display name of the PDF subtype
// ("Text" is "Note").
std::string comment_props_title(std::string_view subtype);

// The window; closes at once without a state. True in the frame OK is
// clicked.
bool comment_props_body(Documents& documents, Dialogs& dialogs, DialogFrame& frame,
                        const ThemePalette& palette);

}  // namespace ts::ui
