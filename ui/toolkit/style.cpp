/*
 * Hands out the one ToolkitStyle record of a context, creating it on first request.
 */
#include "ui/toolkit/style.hpp"

#include "ui/toolkit/memory.hpp"

namespace ts::ui {

ToolkitStyle& toolkit_style(ImGuiContext* context) {
    static const ImGuiID id = memory_id("tessolan-toolkit-style");
    return memory_get_or_insert<ToolkitStyle>(context, id, MemoryLife::Context);
}

}  // namespace ts::ui
