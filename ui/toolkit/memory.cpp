#include "ui/toolkit/memory.hpp"

#include <imgui_internal.h>

namespace ts::ui {

namespace {

// Our hook is found again by this owner id; its user data is the memory.
const ImGuiID kOwner = ImHashStr("tessolan-context-memory");

void free_memory(ImGuiContext*, ImGuiContextHook* hook) {
    delete static_cast<ContextMemory*>(hook->UserData);
    hook->UserData = nullptr;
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
    ImGui::AddContextHook(context, &hook);
    return *memory;
}

ImGuiID memory_id(std::string_view key, ImGuiID parent) {
    return ImHashStr(key.data(), key.size(), parent);
}

}  // namespace ts::ui
