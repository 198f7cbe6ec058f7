#pragma once
// Typed memory of one ImGui context, keyed by id: state that outlives a
// frame (the palette, the toolkit style, animations) without a global.
// Interface thread only. The memory is freed with the context.
#include <imgui.h>

#include <any>
#include <string_view>
#include <unordered_map>

namespace ts::ui {

struct ContextMemory {
    std::unordered_map<ImGuiID, std::any> values;
};

// The memory of `context` (created on first use).
ContextMemory& context_memory(ImGuiContext* context);

// The id of a memory key, combined with a parent id (0 for none).
ImGuiID memory_id(std::string_view key, ImGuiID parent = 0);

// The value under `id` when it holds a T; nullptr when absent or of another
// type. Looking up allocates nothing.
template <class T>
T* memory_get(ImGuiContext* context, ImGuiID id) {
    auto& values = context_memory(context).values;
    const auto it = values.find(id);
    return it == values.end() ? nullptr : std::any_cast<T>(&it->second);
}

// Stores `value` under `id`, replacing whatever was there.
template <class T>
T& memory_insert(ImGuiContext* context, ImGuiID id, T value) {
    std::any& slot = context_memory(context).values[id];
    return slot.emplace<T>(std::move(value));
}

// Frees the value under `id`, if any.
inline void memory_erase(ImGuiContext* context, ImGuiID id) { context_memory(context).values.erase(id); }

// The T under `id`, inserting a default T when absent or of another type.
template <class T>
T& memory_get_or_insert(ImGuiContext* context, ImGuiID id) {
    if (T* found = memory_get<T>(context, id)) return *found;
    return memory_insert(context, id, T{});
}

}  // namespace ts::ui
