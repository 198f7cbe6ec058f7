/*
 * Zeroes buffers that held typed secrets, using explicit_bzero because the compiler may drop a
 * plain memset on memory that is not read again.
 */
#include "ui/dialogs/secret_text.hpp"

#include <imgui_internal.h>

#include <cstring>

namespace ts::ui {

namespace {

template <typename T>
void wipe_vector(ImVector<T>& values) {
    // Must come before clear(), which frees the buffer. The whole capacity is covered, since
    // longer earlier text may remain past the current size.
    if (values.Data != nullptr) explicit_bzero(values.Data, sizeof(T) * values.Capacity);
    values.clear();
}

}  // namespace

void wipe_text(std::string& text) {
    if (text.capacity() > 0) explicit_bzero(text.data(), text.capacity());
    text.clear();
}

void wipe_field_state(ImGuiID id) {
    ImGuiInputTextState* state = ImGui::GetInputTextState(id);
    if (state == nullptr) return;
    wipe_vector(state->TextW);
    wipe_vector(state->TextA);
    wipe_vector(state->InitialTextA);
    explicit_bzero(&state->Stb, sizeof(state->Stb));
    state->CurLenA = 0;
    state->CurLenW = 0;
    if (ImGui::GetActiveID() == id) ImGui::ClearActiveID();
}

}  // namespace ts::ui
