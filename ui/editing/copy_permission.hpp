#pragma once
// Whether a document's security settings allow copying out of it.
#include "ui/canvas/tab_state.hpp"

namespace ts::ui {

struct Documents;
struct NoticeState;

// True when copying is allowed; otherwise sets the notice and answers false.
bool check_copy_allowed(const Documents& documents, NoticeState& notice, DocumentId id);

}  // namespace ts::ui
