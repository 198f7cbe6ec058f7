/*
 * Decides which pointer shape a frame shows and puts it on a GLFW window. A shape asked for
 * through set_pointer_shape waits in the context's memory; frame_pointer_shape prefers it to
 * ImGui's own cursor when it was asked for in the same frame. WindowPointer::apply reads that
 * answer, so it must run after the frame's widgets and before the next frame starts. Cursors are
 * made on first use, from GLFW's standard ones or from pixels drawn here, and kept until the
 * WindowPointer is destroyed.
 */
#include "ui/toolkit/pointer.hpp"

#include <GLFW/glfw3.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "ui/toolkit/memory.hpp"
#include "ui/toolkit/style.hpp"

namespace ts::ui {

namespace {

struct PointerWish {
    // No frame has this count, so a wish left at its defaults never applies.
    int frame = -1;
    PointerShape shape = PointerShape::Default;
};

ImGuiID wish_id() {
    static const ImGuiID id = memory_id("tessolan-pointer");
    return id;
}

PointerShape from_imgui(ImGuiMouseCursor cursor) {
    switch (cursor) {
        case ImGuiMouseCursor_None:
            return PointerShape::Hidden;
        case ImGuiMouseCursor_TextInput:
            return PointerShape::Text;
        case ImGuiMouseCursor_ResizeAll:
            return PointerShape::Move;
        case ImGuiMouseCursor_ResizeNS:
            return PointerShape::ResizeVertical;
        case ImGuiMouseCursor_ResizeEW:
            return PointerShape::ResizeHorizontal;
        case ImGuiMouseCursor_ResizeNESW:
            return PointerShape::ResizeNeSw;
        case ImGuiMouseCursor_ResizeNWSE:
            return PointerShape::ResizeNwSe;
        case ImGuiMouseCursor_Hand:
            return PointerShape::PointingHand;
        case ImGuiMouseCursor_NotAllowed:
            return PointerShape::NotAllowed;
        // The arrow ends up here too, and frame_pointer_shape may still turn it into the hand.
        default:
            return PointerShape::Default;
    }
}

// Shapes are drawn from signed distances (negative inside) on a 32 x 32
// grid: black with a white outline, as system cursors are.
constexpr int kSize = 32;
using Distance = std::function<float(float x, float y)>;

// Signed distance to a line with round ends. t is the nearest place along the line, held between
// its ends, which must differ because their squared distance divides. For a line from (0, 0) to
// (10, 0) with r 2, the point (13, 4) gives t 1.3, held to 1, and a distance of 5 - 2 = 3.
float capsule(float x, float y, float ax, float ay, float bx, float by, float r) {
    const float px = x - ax;
    const float py = y - ay;
    const float dx = bx - ax;
    const float dy = by - ay;
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - r;
}

// A double-headed arrow from (ax, ay) to (bx, by).
float arrow(float x, float y, float ax, float ay, float bx, float by) {
    const float length = std::hypot(bx - ax, by - ay);
    const float ux = (bx - ax) / length;
    const float uy = (by - ay) / length;
    const float head = 5.0f;
    float d = capsule(x, y, ax, ay, bx, by, 1.2f);
    for (const float side : {1.0f, -1.0f}) {
        // Barbs at both tips, 45 degrees off the shaft, pointing inwards.
        const float hx = (ux - side * uy) * head * 0.7071f;
        const float hy = (uy + side * ux) * head * 0.7071f;
        d = std::min(d, capsule(x, y, ax, ay, ax + hx, ay + hy, 1.2f));
        d = std::min(d, capsule(x, y, bx, by, bx - hx, by - hy, 1.2f));
    }
    return d;
}

float hand(float x, float y, bool closed) {
    // Palm, four fingers (short when closed) and a thumb.
    float d = capsule(x, y, 12.0f, 20.0f, 20.0f, 20.0f, 5.0f);
    const float top = closed ? 14.0f : 8.0f;
    for (int i = 0; i < 4; ++i) {
        const float fx = 10.5f + i * 3.2f;
        // y grows downwards, so adding 2 shortens the outer fingers: open, the four end at 10, 8,
        // 8 and 10.
        d = std::min(d, capsule(x, y, fx, 18.0f, fx, top + (i == 0 || i == 3 ? 2.0f : 0.0f), 1.5f));
    }
    d = std::min(d, capsule(x, y, 9.0f, 21.0f, closed ? 8.0f : 6.0f, closed ? 18.0f : 16.0f, 1.6f));
    return d;
}

CursorImage render(const Distance& distance, int hot_x, int hot_y) {
    CursorImage image{kSize, hot_x, hot_y, std::vector<std::uint8_t>(kSize * kSize * 4)};
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Sampled at the pixel's centre, hence the half.
            const float d = distance(x + 0.5f, y + 0.5f);
            // Inside black, then a 1.5-point white outline, antialiased.
            const float black = std::clamp(0.5f - d, 0.0f, 1.0f);
            // Alpha fades out 1.5 further from the shape than black does, and that gap is the
            // outline. At d = 0 the pixel is opaque mid-grey (128), at d = 1 opaque white, and at
            // d = 2 fully clear.
            const float alpha = std::clamp(2.0f - d, 0.0f, 1.0f);
            const auto grey = static_cast<std::uint8_t>(std::lround(255.0f * (1.0f - black)));
            std::uint8_t* p = &image.rgba[(y * kSize + x) * 4];
            // The colour is not multiplied by alpha, as GLFW expects of cursor images.
            p[0] = p[1] = p[2] = grey;
            p[3] = static_cast<std::uint8_t>(std::lround(255.0f * alpha));
        }
    }
    return image;
}

}  // namespace

void set_pointer_shape(ImGuiContext* context, PointerShape shape) {
    // There is one entry per context, so the last shape asked for in a frame wins.
    memory_insert(context, wish_id(), PointerWish{context->FrameCount, shape});
}

PointerShape frame_pointer_shape(ImGuiContext* context) {
    const PointerWish* wish = memory_get<PointerWish>(context, wish_id());
    // The entry outlives its frame in memory; without this check an old wish would stay on after
    // its widget stopped asking. A wish for Default also ends here, and so keeps the theme's hand
    // away.
    if (wish != nullptr && wish->frame == context->FrameCount) return wish->shape;
    const PointerShape shape = from_imgui(context->MouseCursor);
    // The theme asks for the pointing hand over whatever reacts to the pointer.
    if (shape == PointerShape::Default && context->HoveredId != 0 &&
        toolkit_style(context).pointing_hand_over_interactive)
        return PointerShape::PointingHand;
    return shape;
}

std::optional<CursorImage> drawn_cursor(PointerShape shape) {
    switch (shape) {
        case PointerShape::ResizeNwSe:
            // The hot spot is the middle of the arrow, so the point being dragged sits under its
            // centre.
            return render([](float x, float y) { return arrow(x, y, 8, 8, 24, 24); }, 16, 16);
        case PointerShape::ResizeNeSw:
            return render([](float x, float y) { return arrow(x, y, 24, 8, 8, 24); }, 16, 16);
        case PointerShape::Move:
            return render(
                [](float x, float y) {
                    return std::min(arrow(x, y, 16, 5, 16, 27), arrow(x, y, 5, 16, 27, 16));
                },
                16, 16);
        case PointerShape::NotAllowed:
            return render(
                [](float x, float y) {
                    // The distance to a circle of radius 9, less half the ring's thickness; the
                    // bar across it is joined by the smaller distance.
                    const float ring = std::abs(std::hypot(x - 16.0f, y - 16.0f) - 9.0f) - 1.6f;
                    return std::min(ring, capsule(x, y, 10.0f, 10.0f, 22.0f, 22.0f, 1.6f));
                },
                16, 16);
        case PointerShape::Grab:
            return render([](float x, float y) { return hand(x, y, false); }, 15, 15);
        case PointerShape::Grabbing:
            return render([](float x, float y) { return hand(x, y, true); }, 15, 15);
        default:
            return std::nullopt;
    }
}

// GLFW must still be initialized when this runs.
WindowPointer::~WindowPointer() {
    for (GLFWcursor* cursor : cursors_) {
        if (cursor != nullptr) glfwDestroyCursor(cursor);
    }
}

GLFWcursor* WindowPointer::cursor(PointerShape shape) {
    // A reference into the cache, so the assignments below also store the cursor for the next
    // call.
    GLFWcursor*& slot = cursors_[static_cast<int>(shape)];
    // A failed creation leaves the slot null and is tried again at the next call.
    if (slot != nullptr) return slot;
    int standard = 0;
    switch (shape) {
        case PointerShape::Text:
            standard = GLFW_IBEAM_CURSOR;
            break;
        case PointerShape::PointingHand:
            standard = GLFW_HAND_CURSOR;
            break;
        case PointerShape::Crosshair:
            standard = GLFW_CROSSHAIR_CURSOR;
            break;
        case PointerShape::ResizeHorizontal:
            standard = GLFW_HRESIZE_CURSOR;
            break;
        case PointerShape::ResizeVertical:
            standard = GLFW_VRESIZE_CURSOR;
            break;
        default:
            break;
    }
    // 0 stands for no standard cursor; such shapes are drawn, or stay null when drawn_cursor has
    // no picture.
    if (standard != 0) {
        slot = glfwCreateStandardCursor(standard);
    } else if (const std::optional<CursorImage> image = drawn_cursor(shape)) {
        const GLFWimage glfw_image{image->size, image->size,
                                   const_cast<unsigned char*>(image->rgba.data())};
        // GLFW copies the pixels, so the image may go at the end of this branch.
        slot = glfwCreateCursor(&glfw_image, image->hot_x, image->hot_y);
    }
    return slot;  // nullptr: the default arrow
}

void WindowPointer::apply(ImGuiContext* context) {
    // Keeps ImGui's GLFW backend from setting its own cursor over the one chosen here.
    context->IO.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    const PointerShape shape = frame_pointer_shape(context);
    // GLFW is called only when the shape changes, not in every frame.
    if (shown_ == shape) return;
    shown_ = shape;
    if (shape == PointerShape::Hidden) {
        glfwSetInputMode(window_, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);
        return;
    }
    // Needed when coming back from Hidden, where setting a cursor alone would not show it.
    glfwSetInputMode(window_, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
    glfwSetCursor(window_, shape == PointerShape::Default ? nullptr : cursor(shape));
}

}  // namespace ts::ui
