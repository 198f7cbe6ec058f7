#pragma once
// Opening a linked PDF at the place its link names.
#include <string>

#include "ui/canvas/link_action.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/open_worker/open_worker.hpp"
#include "ui/requests/prompt_records.hpp"

namespace ts::ui {

struct AreaScope;

// Acts on the last tab (the one just added): a page or a position on it is
// shown when the page exists, else a notice says so; a named destination
// gives a notice that it was not applied.
void apply_linked_pdf_destination(const AreaScope& scope, const LinkedDestination& destination);

// Opens the linked file ("….pdf" only, read by the open worker) and then
// shows the destination; a tab that shows the file already is activated and
// shown there.
void follow_linked_pdf(const AreaScope& scope, const std::string& path,
                       LinkedDestination destination);

// A link to another PDF file, resolved against the folder of the document
// holding it. A relative specification opens at once; an absolute one
// waits for the user's yes while no other link request waits (else it is
// dropped); one that names no local PDF path gives "Couldn't follow linked
// PDF: …".
void follow_file_link(const AreaScope& scope, const DocumentTab& tab,
                      const LinkAction::GoToFile& link);

// The answer of "Open this local PDF?": takes the prompt out of the requests
// first, and follows the link when it is accepted and its document is open.
void answer_linked_pdf_prompt(const AreaScope& scope, PromptChoice answer);

}  // namespace ts::ui
