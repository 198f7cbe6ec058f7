#pragma once
// A link to another PDF file, resolved against the folder of the document
// holding it.
#include "ui/canvas/link_action.hpp"

namespace ts::ui {

struct App;
struct DocumentTab;

// A relative specification opens at once; an absolute one waits for the
// user's yes while no other link request waits (else it is dropped); one
// that names no local PDF path gives "Couldn't follow linked PDF: …".
void follow_file_link(App& app, const DocumentTab& tab, const LinkAction::GoToFile& link);

}  // namespace ts::ui
