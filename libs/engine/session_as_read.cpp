/*
 * Decides whether a session still shows its file exactly as read, and lets that one test choose
 * what the signatures are checked over and whether a save needs a warning.
 */
#include "engine/session_as_read.hpp"

#include <algorithm>

#include "engine/deferred_views.hpp"

namespace ts::engine {

const FileAsRead* unedited_file_as_read(const Session& session) {
    // A clear dirty flag is not enough: the document must also still hold the bytes of the first
    // layout, or the file as read no longer stands for it.
    if (!session.as_read || !session.document || session.dirty ||
        session.document->file_bytes != session.as_read->laid_out_bytes)
        return nullptr;
    return &*session.as_read;
}

// The result holds references into the session or to the caller's `bytes`, so it must not outlive
// either.
SignatureSource signature_source(const Session& session, const cos::SharedBytes& bytes) {
    if (const FileAsRead* as_read = unedited_file_as_read(session))
        return {*as_read->document, as_read->bytes};
    return {*session.document, bytes};
}

std::optional<std::string> signed_layout_save_note(const Session& session) {
    if (!session.as_read || unedited_file_as_read(session)) return std::nullopt;
    // A check that is still pending gives no note, and neither does a form whose signature fields
    // are all unsigned.
    const std::vector<sign::SignatureInfo>* checked = session.signatures.if_ready();
    if (!checked || std::ranges::none_of(
                        *checked, [](const sign::SignatureInfo& info) { return info.is_signed; }))
        return std::nullopt;
    return "Saving writes this XFA form's pages as Tessolan lays them out, so its signatures "
           "will show those pages as changed since signing";
}

}  // namespace ts::engine
