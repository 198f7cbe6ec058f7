#pragma once
// What a tab keeps of the stamp drag preview between frames: the selected
// stamp it follows, the worker preparing it, the stamp's picture with the
// pool rendering the page without it, and the background that pool made.
#include <imgui.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

#include "engine/picture_stamp_drag.hpp"
#include "js/script_channel.hpp"
#include "renderpool/render_pool.hpp"

namespace ts::ui {

struct StampPreviewKey {
    std::uint64_t edit = 0;  // the session's edit counter
    std::uint64_t page = 0;
    std::uint64_t index = 0;  // annotation index
    friend bool operator==(const StampPreviewKey&, const StampPreviewKey&) = default;
};

struct StampPreviewImages {
    ImTextureID stamp = nullptr;  // "signature-drag-image"
    renderpool::RenderPool pool;  // one worker, over the document without the stamp
};

// The worker running a preparation; dropping it waits for the worker.
struct PreparingStampPreview {
    js::ChannelReceiver<std::optional<engine::PictureStampDrag>> receiver;
    std::jthread thread;  // declared last: joined before the rest goes
};

struct StampDragPreview {
    std::optional<StampPreviewKey> key;
    std::unique_ptr<PreparingStampPreview> preparing;
    std::optional<StampPreviewImages> preview;
    std::optional<std::uint64_t> requested;  // scale key of the last background request
    std::optional<std::uint64_t> received;   // scale key of the background held
    std::optional<ImTextureID> background;   // "signature-drag-background"
    std::uint64_t rotation = 0;
    float opacity = 1.0f;
    bool hold = false;            // painted after the edit until a new page image arrives
    std::optional<float> aspect;  // the picture's width over height on the page
};

}  // namespace ts::ui
