/*
 * Holding the keys means stamping the context's current frame number, so a hold lapses by itself
 * in the next frame unless it is asked for again.
 */
#include "ui/toolkit/keyboard_wait.hpp"

#include <imgui_internal.h>

#include "ui/toolkit/memory.hpp"

namespace ts::ui {

namespace {

struct KeysHeld {
    int frame = -1;  // the last frame that asked
};

const ImGuiID kKeysHeld = memory_id("keys-held-for-input");

}  // namespace

void hold_keys_for_input(ImGuiContext* context) {
    memory_get_or_insert<KeysHeld>(context, kKeysHeld, MemoryLife::Context).frame =
        context->FrameCount;
}

bool keys_held_for_input(ImGuiContext* context) {
    // Null until the first hold in this context.
    const KeysHeld* held = memory_get<KeysHeld>(context, kKeysHeld);
    return held != nullptr && held->frame == context->FrameCount;
}

}  // namespace ts::ui
