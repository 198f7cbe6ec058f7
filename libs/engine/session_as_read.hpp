#pragma once
// An XFA form's first layout is the program's own rendering of the form,
// not a change to the file: while the user has not edited the session, its
// signatures are checked over the file as read, and a save of a signed form
// writes those bytes unchanged.
#include <optional>

#include "engine/engine.hpp"

namespace ts::engine {

// The file as read, while the session shows it unedited.
const FileAsRead* unedited_file_as_read(const Session& session);

// What the session's signatures are checked over: the file as read while
// it is unedited, else the session's document and `bytes`.
struct SignatureSource {
    const cos::Document& document;
    const cos::SharedBytes& bytes;
};
SignatureSource signature_source(const Session& session, const cos::SharedBytes& bytes);

// Before a save of a signed form whose written pages would differ from its
// signed ones (its own layout with the user's edits): what the save is
// about to do to the signatures. Nothing for any other save.
std::optional<std::string> signed_layout_save_note(const Session& session);

}  // namespace ts::engine
