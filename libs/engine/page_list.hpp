#pragma once
// The pages a session shows come from the renderer's page list; edits name
// pages through the object layer's list (cos::collect_pages). A document is
// editable only while both lists name the same page objects in the same
// order, and a saved file must read back with the pages and values the
// session holds.
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "inspect/summary.hpp"

namespace ts::engine {

// Why the document's page tree cannot be edited as shown; none when the
// object layer lists exactly the pages shown.
std::optional<std::string> page_list_mismatch(const cos::Document& document,
                                              const std::vector<inspect::SummaryPage>& shown);

// Checks `saved`, the document read back from the bytes a save wrote,
// against `session`, the document that was saved: the same number of pages,
// each with the same rotation, boxes and unit, the same information
// entries, and, when the save kept object numbers (an update), every object
// the session changed reads back equal. The failure is a text for the user.
std::expected<void, std::string> check_saved_document(const cos::Document& session,
                                                      const cos::Document& saved,
                                                      bool same_numbers);

}  // namespace ts::engine
