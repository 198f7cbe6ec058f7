#include "ui/shell/shell_context.hpp"

#include <algorithm>

namespace ts::ui {

ShellContext::ShellContext(ImGuiContext* imgui, std::function<void()> waker,
                           TextureBackend* textures)
    : imgui_(imgui), waker_(std::move(waker)), textures_(textures) {}

std::function<void()> repaint_from_worker(std::weak_ptr<ShellContext> shell) {
    return [shell = std::move(shell)] {
        if (const auto alive = shell.lock()) alive->request_repaint();
    };
}

void ShellContext::request_repaint() {
    repaints_.fetch_add(1, std::memory_order_relaxed);
    if (waker_) waker_();
}

void ShellContext::request_repaint_after(double seconds) {
    if (!(seconds > 0.0)) {
        request_repaint();
        return;
    }
    // An hour at most keeps the sum within the clock's range.
    const auto wait = std::chrono::duration_cast<RepaintClock::duration>(
        std::chrono::duration<double>(std::min(seconds, 3600.0)));
    const auto at = RepaintClock::now() + wait;
    if (!repaint_deadline_ || at < *repaint_deadline_) repaint_deadline_ = at;
}

bool ShellContext::take_due_repaint(RepaintClock::time_point now) {
    if (!repaint_deadline_ || now < *repaint_deadline_) return false;
    repaint_deadline_.reset();
    return true;
}

double ShellContext::input_time() const {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(imgui_);
    const double time = ImGui::GetTime();
    ImGui::SetCurrentContext(previous);
    return time;
}

std::optional<TextureId> ShellContext::upload_texture(const std::uint8_t* rgba, int width,
                                                      int height) {
    if (!textures_ || width <= 0 || height <= 0) return std::nullopt;
    const auto id = textures_->upload(rgba, width, height);
    if (!id) return std::nullopt;
    const std::uint64_t bytes = std::uint64_t(width) * std::uint64_t(height) * 4;
    texture_sizes_.emplace_back(*id, bytes);
    texture_bytes_ += bytes;
    return id;
}

void ShellContext::release_texture(TextureId id) {
    const auto it =
        std::ranges::find(texture_sizes_, id, &std::pair<TextureId, std::uint64_t>::first);
    if (it == texture_sizes_.end()) return;
    texture_bytes_ -= it->second;
    texture_sizes_.erase(it);
    if (textures_) textures_->release(id);
}

}  // namespace ts::ui
