#pragma once
// Faces of a document's own text baked into the interface's atlas beside
// its fonts, for text drawn as the page draws it: a few programs by key,
// each baked at the sizes asked for lately, the rest let go at the next
// rebuild.
#include <imgui.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ts::ui {

using FaceProgram = std::shared_ptr<const std::vector<std::uint8_t>>;

// At most this many programs are kept, and this many bakes (a program at a
// size) made; the ones used longest ago go first, and a program nothing was
// drawn in for some ten seconds of frames goes at the next rebuild.
inline constexpr std::size_t kMaxPageFacePrograms = 4;
inline constexpr std::size_t kMaxPageFaceBakes = 4;

// Keeps a program under its key for bakes; the program must be one
// FreeType opens with a Unicode character map (the atlas build fails on
// any other). A later offer of a key already kept changes nothing.
void offer_page_face(ImGuiContext* context, const std::string& key, FaceProgram program);
bool has_page_face(ImGuiContext* context, std::string_view key);

// The key's face baked for `size` points (rounded to a half point), for
// text drawn at that size; until that bake is in (from the next rebuild on,
// which this asks for), another bake of the key, else nullptr.
ImFont* page_face_font(ImGuiContext* context, std::string_view key, float size);

// For the atlas rebuild: whether a bake is asked for, the faces to bake
// added to the atlas (after its Clear, before its Build), and their scale
// set back to points after the build.
bool page_faces_waiting(ImGuiContext* context);
void add_page_faces(ImGuiContext* context, ImFontAtlas& atlas, float pixels_per_point,
                    const ImWchar* ranges);
void scale_page_faces(ImGuiContext* context, float pixels_per_point);

}  // namespace ts::ui
