#pragma once
// What a tab keeps of the page under the paragraph open in the in-place
// editor: the worker taking the paragraph out of a copy of the document,
// the pool rendering that copy's page, and the picture it made, shown
// under the editor so that the paragraph's old text does not show twice.
#include <imgui.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/edit_previews.hpp"
#include "js/script_channel.hpp"
#include "renderpool/render_pool.hpp"
#include "renderpool/worker_thread.hpp"

namespace ts::ui {

struct ParagraphBackdropKey {
    std::uint64_t edit = 0;  // the session's edit counter
    std::uint64_t page = 0;
    std::uint64_t region = 0;
    friend bool operator==(const ParagraphBackdropKey&, const ParagraphBackdropKey&) = default;
};

// The worker making the copy without the paragraph. Dropping it never
// waits: a stale copy goes on being made, and its answer is let go of.
struct PreparingBackdrop {
    js::ChannelReceiver<std::optional<engine::EditPreview>> receiver;
    renderpool::WorkerThread worker;
};

struct ParagraphBackdrop {
    std::optional<ParagraphBackdropKey> key;
    std::unique_ptr<PreparingBackdrop> preparing;
    std::optional<renderpool::RenderPool> pool;  // over the copy without the paragraph
    std::optional<std::uint64_t> requested;      // scale key of the last request
    std::optional<std::uint64_t> received;       // scale key of the picture held
    std::optional<ImTextureID> picture;
};

}  // namespace ts::ui
