#pragma once
// The Attachments tab: one row per attached file with its size, page and
// description, and buttons to save a copy or open a PDF in a new tab.
#include <optional>
#include <span>
#include <string>

#include "inspect/summary.hpp"
#include "ui/panels/inspector_requests.hpp"

namespace ts::ui {

void show_attachments_tab(PanelContext& context);

// The details line: size, "on page {label}" for a comment's attachment and
// the description, joined by "  ·  ".
std::string attachment_details(const inspect::AttachmentEntry& entry,
                               std::span<const PageInfo> pages);

// Whether the attachment may open as a document: its name ends in ".pdf" in
// any letter case.
bool opens_as_pdf(const inspect::AttachmentEntry& entry);

}  // namespace ts::ui
