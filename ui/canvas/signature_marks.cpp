/*
 * Turns the session's signature records into page marks, keeping their order and skipping those
 * without a place.
 */
#include "ui/canvas/signature_marks.hpp"

namespace ts::ui {

std::vector<SignatureMark> signature_marks(const engine::Session& session) {
    std::vector<SignatureMark> marks;
    const auto* records = session.signatures.if_ready();
    if (!records) return marks;
    for (const sign::SignatureInfo& record : *records) {
        if (!record.page_index || !record.rect) continue;
        // Unsigned records get marks too, with validated false. The status cast relies on both
        // enums numbering their values alike.
        marks.push_back({record.is_signed, *record.page_index, *record.rect, record.is_signed,
                         static_cast<SignatureStatus>(record.status)});
    }
    return marks;
}

}  // namespace ts::ui
