/*
 * Decides from a document's security handler whether copying is allowed, and tells the user when
 * it is not.
 */
#include "ui/editing/copy_permission.hpp"

#include "crypt/security_handler.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

bool check_copy_allowed(const Documents& documents, NoticeState& notice, DocumentId id) {
    const engine::Session* session = session_of(documents, id);
    // No session, document or security handler means there is no restriction to apply.
    if (!session || !session->document || !session->document->security) return true;
    const crypt::Permissions permissions = crypt::permission_bits(*session->document->security);
    // Full access outweighs a cleared copy bit.
    if (permissions.full_access || (permissions.bits & crypt::kPermCopy) != 0) return true;
    set_status_message(notice,
                       "The document's security settings don't allow copying text and images", {});
    return false;
}

}  // namespace ts::ui
