/*
 * Hangs one ContextMemory on each ImGui context by way of context hooks. The first call of
 * context_memory allocates it and adds two hooks: one frees it at shutdown, the other sweeps old
 * entries at frame starts. Later calls find it again through the shutdown hook's user data.
 */
#include "ui/toolkit/memory.hpp"

#include <imgui_internal.h>

#include <cstdint>

namespace ts::ui {

namespace {

// Our hooks are found again by their owner ids; the shutdown hook's user
// data is the memory.
const ImGuiID kOwner = ImHashStr("tessolan-context-memory");
const ImGuiID kSweepOwner = ImHashStr("tessolan-context-memory-sweep");

void free_memory(ImGuiContext*, ImGuiContextHook* hook) {
    delete static_cast<ContextMemory*>(hook->UserData);
    // With the pointer cleared, context_memory passes this hook over instead of returning freed
    // memory.
    hook->UserData = nullptr;
}

void sweep_at_frame_start(ImGuiContext* context, ImGuiContextHook*) {
    // Sweeps fall on multiples of 120, so an entry can outstay its limit: last seen at frame 120,
    // it is exactly 120 old at 240, stays, and goes at 360.
    if (context->FrameCount % kMemoryFrames == 0) sweep_context_memory(context);
}

}  // namespace

ContextMemory& context_memory(ImGuiContext* context) {
    for (ImGuiContextHook& hook : context->Hooks) {
        if (hook.Owner == kOwner && hook.UserData != nullptr) {
            return *static_cast<ContextMemory*>(hook.UserData);
        }
    }
    auto* memory = new ContextMemory();
    ImGuiContextHook hook;
    hook.Type = ImGuiContextHookType_Shutdown;
    hook.Owner = kOwner;
    hook.Callback = free_memory;
    hook.UserData = memory;
    // ImGui copies the hook, so the local may go out of scope.
    ImGui::AddContextHook(context, &hook);
    ImGuiContextHook sweep;
    sweep.Type = ImGuiContextHookType_NewFramePost;
    sweep.Owner = kSweepOwner;
    sweep.Callback = sweep_at_frame_start;
    ImGui::AddContextHook(context, &sweep);
    return *memory;
}

int memory_frame(ImGuiContext* context) { return context->FrameCount; }

ImGuiID memory_id(std::string_view key, ImGuiID parent) {
    return ImHashStr(key.data(), key.size(), parent);
}

void sweep_context_memory(ImGuiContext* context) {
    auto& values = context_memory(context).values;
    const std::int64_t now = context->FrameCount;
    std::erase_if(values, [&](const auto& item) {
        const MemoryEntry& entry = item.second;
        return entry.life == MemoryLife::WhileDrawn && now - entry.seen_frame > kMemoryFrames;
    });
}

MemoryScope::MemoryScope(ImGuiContext* context, ImGuiID scope) : context_(context) {
    context_memory(context).scopes.push_back(scope);
}

// Pops whatever is last, so scopes must end in the reverse of the order they began.
MemoryScope::~MemoryScope() { context_memory(context_).scopes.pop_back(); }

void memory_forget_scope(ImGuiContext* context, ImGuiID scope) {
    // 0 marks entries stored outside any scope; they are not a group to drop.
    if (scope == 0) return;
    std::erase_if(context_memory(context).values,
                  [&](const auto& item) { return item.second.scope == scope; });
}

}  // namespace ts::ui
