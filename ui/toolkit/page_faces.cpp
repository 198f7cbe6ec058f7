#include "ui/toolkit/page_faces.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "ui/toolkit/memory.hpp"

namespace ts::ui {

namespace {

struct KeptProgram {
    FaceProgram program;
    int last_used = 0;
};

struct Bake {
    std::string key;
    float size = 0;  // points
    ImFont* font = nullptr;  // none until the rebuild that bakes it
    int last_used = 0;
    int first_asked = 0;
};

// Frames a new size of a face already baked at another waits before its bake.
constexpr int kSettleFrames = 3;
// Frames after which a face nothing was drawn in goes at the next rebuild.
constexpr int kUnusedFrames = 600;

struct PageFaceState {
    std::map<std::string, KeptProgram, std::less<>> programs;
    std::vector<Bake> bakes;
    bool waiting = false;
};

PageFaceState& page_face_state(ImGuiContext* context) {
    static const ImGuiID id = memory_id("tessolan-page-faces");
    return memory_get_or_insert<PageFaceState>(context, id, MemoryLife::Context);
}

int frame_of(ImGuiContext* context) { return context ? context->FrameCount : 0; }

float bake_size(float size) {
    if (!std::isfinite(size)) return 12.0f;
    return std::clamp(std::round(size * 2.0f) / 2.0f, 1.0f, 400.0f);
}

// Keeps the newest `limit` entries by last use.
template <typename T, typename Used>
void keep_newest(std::vector<T>& entries, std::size_t limit, Used used) {
    if (entries.size() <= limit) return;
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const T& a, const T& b) { return used(a) > used(b); });
    entries.resize(limit);
}

}  // namespace

void offer_page_face(ImGuiContext* context, const std::string& key, FaceProgram program) {
    if (!program || program->empty()) return;
    PageFaceState& state = page_face_state(context);
    auto [it, added] = state.programs.try_emplace(key, KeptProgram{std::move(program), 0});
    it->second.last_used = frame_of(context);
}

bool has_page_face(ImGuiContext* context, std::string_view key) {
    return page_face_state(context).programs.contains(key);
}

ImFont* page_face_font(ImGuiContext* context, std::string_view key, float size) {
    PageFaceState& state = page_face_state(context);
    const auto program = state.programs.find(key);
    if (program == state.programs.end()) return nullptr;
    const int frame = frame_of(context);
    program->second.last_used = frame;
    const float wanted = bake_size(size);
    ImFont* other = nullptr;
    for (Bake& bake : state.bakes) {
        if (bake.key != key) continue;
        if (bake.size == wanted) {
            bake.last_used = frame;
            if (bake.font) return bake.font;
        } else if (bake.font && !other) {
            other = bake.font;
        }
    }
    auto asked = std::find_if(state.bakes.begin(), state.bakes.end(), [&](const Bake& b) {
        return b.key == key && b.size == wanted;
    });
    if (asked == state.bakes.end()) {
        // A size asked for on the way to another (a zoom going on) is
        // forgotten: only the last one is baked.
        std::erase_if(state.bakes, [&](const Bake& b) { return b.key == key && !b.font; });
        state.bakes.push_back({std::string(key), wanted, nullptr, frame, frame});
        asked = state.bakes.end() - 1;
    }
    // The whole atlas is built again for a bake: a size is baked once it
    // has held for a few frames, the first at once.
    if (!other || frame - asked->first_asked >= kSettleFrames) state.waiting = true;
    return other;
}

bool page_faces_waiting(ImGuiContext* context) { return page_face_state(context).waiting; }

void add_page_faces(ImGuiContext* context, ImFontAtlas& atlas, float pixels_per_point,
                    const ImWchar* ranges) {
    PageFaceState& state = page_face_state(context);
    state.waiting = false;
    // The atlas was cleared: no font of the last build is left.
    // Faces no text has been drawn in for a while are let go of.
    const int frame = frame_of(context);
    std::erase_if(state.programs,
                  [&](const auto& entry) { return frame - entry.second.last_used > kUnusedFrames; });
    std::vector<std::pair<std::string, int>> programs;
    for (const auto& [key, kept] : state.programs) programs.emplace_back(key, kept.last_used);
    keep_newest(programs, kMaxPageFacePrograms, [](const auto& p) { return p.second; });
    std::erase_if(state.programs, [&](const auto& entry) {
        return std::none_of(programs.begin(), programs.end(),
                            [&](const auto& p) { return p.first == entry.first; });
    });
    std::erase_if(state.bakes, [&](const Bake& b) { return !state.programs.contains(b.key); });
    keep_newest(state.bakes, kMaxPageFaceBakes, [](const Bake& b) { return b.last_used; });
    for (Bake& bake : state.bakes) {
        const FaceProgram& program = state.programs.find(bake.key)->second.program;
        ImFontConfig config;
        config.SizePixels = bake.size * pixels_per_point;
        config.FontDataOwnedByAtlas = false;
        std::snprintf(config.Name, sizeof(config.Name), "%s %gpx", bake.key.c_str(),
                      config.SizePixels);
        bake.font = atlas.AddFontFromMemoryTTF(const_cast<std::uint8_t*>(program->data()),
                                               static_cast<int>(program->size()),
                                               config.SizePixels, &config, ranges);
    }
}

void scale_page_faces(ImGuiContext* context, float pixels_per_point) {
    for (Bake& bake : page_face_state(context).bakes)
        if (bake.font) bake.font->Scale = 1.0f / pixels_per_point;
}

}  // namespace ts::ui
