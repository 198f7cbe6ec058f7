#pragma once
// The text the assistant is shown for one content request: the tab's
// selection, read on the interface thread, or the texts of whole pages,
// extracted on a worker from a detached copy of the document. Image pixels
// are never taken; every refusal is the sentence that says what to select.
#include <atomic>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.hpp"
#include "engine/page_picture_export.hpp"
#include "local_ai/excerpts.hpp"
#include "local_ai/request_worker.hpp"

namespace ts::ui {

struct DocumentTab;

using SnapshotResult = std::expected<local_ai::ContentSnapshot, std::string>;

inline constexpr std::string_view kSelectionLabel =
    "Selected PDF text / objects; image pixels excluded";
inline constexpr std::string_view kNoImageText =
    "This image has no readable text. Run OCR and select its text first.";

local_ai::ContentSnapshot new_content_snapshot(std::string_view label);

// Whether the document lets the user copy its text and images; a view-only
// session of an encrypted file, whose permissions cannot be read, does not.
bool copying_permitted(const engine::Session& session);
// The engine's refusal for copying text and images.
std::string copy_refusal_text();

SnapshotResult local_ai_selection_snapshot(const engine::Session& session, const DocumentTab& tab);

// The pages one page scope reads, in order, from a copy of the document.
struct PageTextPages {
    engine::RenderSnapshot document;
    std::vector<std::uint64_t> pages;
    bool truncated = false;
    std::uint64_t scope = 1;  // 1 this page, 2 selected pages, 3 the document
};
using PageTextJob = std::expected<PageTextPages, std::string>;

// Thread bodies: each sends one ContentReady.
void run_selection_worker(local_ai::WorkerSender sender, SnapshotResult ready);
void run_image_worker(local_ai::WorkerSender sender, std::optional<std::string> refusal);
void run_page_text_worker(local_ai::WorkerSender sender, PageTextJob job,
                          const std::atomic<bool>& cancel);

// The page worker's result, on the calling thread.
SnapshotResult page_text_snapshot(const PageTextPages& job, const std::atomic<bool>& cancel);

}  // namespace ts::ui
