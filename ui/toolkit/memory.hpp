#pragma once
// Typed memory of one ImGui context, keyed by id: state that outlives a
// frame (the palette, the toolkit style, animations) without a global.
// A widget's entry lives while the widget is drawn: each look-up marks it
// seen, and entries unseen for kMemoryFrames frames are dropped. State that
// must outlive a hidden widget is stored for the context's lifetime.
// Interface thread only. The memory is freed with the context.
#include <imgui.h>

#include <any>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ts::ui {

// Frames an entry of a widget that is no longer drawn is kept.
inline constexpr int kMemoryFrames = 120;

enum class MemoryLife : std::uint8_t {
    WhileDrawn,  // dropped once unseen for kMemoryFrames frames
    Context,     // kept until erased or the context ends
};

struct MemoryEntry {
    std::any value;
    int seen_frame = 0;  // the context's frame count at the last look-up
    ImGuiID scope = 0;   // the scope it was stored in (0: none)
    MemoryLife life = MemoryLife::WhileDrawn;
};

struct ContextMemory {
    std::unordered_map<ImGuiID, MemoryEntry> values;
    std::vector<ImGuiID> scopes;  // innermost last
};

// The memory of `context` (created on first use).
ContextMemory& context_memory(ImGuiContext* context);

// The context's frame count, which marks entries seen.
int memory_frame(ImGuiContext* context);

// The id of a memory key, combined with a parent id (0 for none).
ImGuiID memory_id(std::string_view key, ImGuiID parent = 0);

// The value under `id` when it holds a T, marked seen; nullptr when absent
// or of another type. Looking up allocates nothing.
template <class T>
T* memory_get(ImGuiContext* context, ImGuiID id) {
    auto& values = context_memory(context).values;
    const auto it = values.find(id);
    if (it == values.end()) return nullptr;
    it->second.seen_frame = memory_frame(context);
    return std::any_cast<T>(&it->second.value);
}

// Stores `value` under `id`, replacing whatever was there, in the current
// scope.
template <class T>
T& memory_insert(ImGuiContext* context, ImGuiID id, T value,
                 MemoryLife life = MemoryLife::WhileDrawn) {
    ContextMemory& memory = context_memory(context);
    MemoryEntry& entry = memory.values[id];
    entry.seen_frame = memory_frame(context);
    entry.scope = memory.scopes.empty() ? 0 : memory.scopes.back();
    entry.life = life;
    return entry.value.emplace<T>(std::move(value));
}

// Frees the value under `id`, if any.
inline void memory_erase(ImGuiContext* context, ImGuiID id) { context_memory(context).values.erase(id); }

// The T under `id`, inserting a default T when absent or of another type.
template <class T>
T& memory_get_or_insert(ImGuiContext* context, ImGuiID id,
                        MemoryLife life = MemoryLife::WhileDrawn) {
    if (T* found = memory_get<T>(context, id)) return *found;
    return memory_insert(context, id, T{}, life);
}

// Drops the entries of widgets unseen for kMemoryFrames frames. Runs by
// itself at the start of every kMemoryFrames-th frame.
void sweep_context_memory(ImGuiContext* context);

// While it lives, entries stored are of `scope` (a document tab, say), so
// that memory_forget_scope drops them together.
class MemoryScope {
  public:
    MemoryScope(ImGuiContext* context, ImGuiID scope);
    ~MemoryScope();
    MemoryScope(const MemoryScope&) = delete;
    MemoryScope& operator=(const MemoryScope&) = delete;

  private:
    ImGuiContext* context_;
};

// Drops every entry stored in `scope`, whatever its life.
void memory_forget_scope(ImGuiContext* context, ImGuiID scope);

}  // namespace ts::ui
