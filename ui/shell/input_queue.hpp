#pragma once
// Key, character and mouse-button events between the window and the
// toolkit. ImGui 1.86 reads key and button states once per frame, so a
// press and release within one frame (fast typing, xdotool, a remote
// desktop) would never be seen. The shell queues every event as the window
// reports it and hands the toolkit at most one transition per key and per
// button each frame, in order, keeping the rest for the following frames;
// only the repeated presses of a scrolling key are taken together.
#include <imgui.h>

#include <array>
#include <deque>
#include <optional>
#include <variant>

#include "ui/toolkit/key_events.hpp"

namespace ts::ui {

struct QueuedKey {
    int key = 0;     // GLFW key code
    int action = 0;  // GLFW_PRESS, GLFW_RELEASE or GLFW_REPEAT
    int mods = 0;    // GLFW modifier bits
};

struct QueuedCharacter {
    unsigned int code_point = 0;
};

struct QueuedButton {
    int button = 0;  // GLFW mouse button
    bool down = false;
    ImVec2 position;    // where the pointer was, in window pixels
    double time = 0.0;  // when the window reported it, in seconds
};

using QueuedInput = std::variant<QueuedKey, QueuedCharacter, QueuedButton>;

class InputQueue {
  public:
    void push(QueuedInput event) { queue_.push_back(event); }

    // Moves this frame's share of the queue into the toolkit's input and
    // the frame's key events: events in order until one would be a second
    // transition of a key or button already changed this frame, a modifier
    // would change after another key or a button did, a key or text would
    // follow a button change (the press may open or activate the input the
    // keys are for, which takes them only from the next frame), or text would
    // mix with a key change that acts beside it (an editing or moving key, or
    // a shortcut), or, while an input has the keyboard, a button would be
    // pressed after text or a key press other than a modifier's (the input
    // that the press lets go drops the text and keys of its frame); the
    // presses and releases of typing come along with their characters, so
    // fast typing shows within a frame or two. A release a drag's distance
    // from its press is shown first as the button held where it is let go,
    // for one frame.
    // While `keys_wait` (the last frame had an input waiting for the
    // keyboard) keys and text wait, for a few frames at most. Returns the
    // pointer position of the last button event fed, if any (window pixels).
    std::optional<ImVec2> feed(ImGuiIO& io, FrameKeys& keys, bool keys_wait);

    // The buttons as the toolkit should see them this frame (the window
    // backend reads the live state, which would skip queued transitions).
    void apply_buttons(ImGuiIO& io) const;

    // After the toolkit's new frame: a press fed this frame that followed
    // the button's last press within the double-click time and distance, by
    // the events' own times, counts as a double click. The toolkit measures
    // by frame times, and frames that fall behind (a loaded machine, a
    // remote desktop) turn every double click into two single ones.
    void apply_double_clicks(ImGuiIO& io) const;

    // The window lost the keyboard focus: held buttons count as released.
    void release_buttons() { buttons_down_.fill(false); }

    bool empty() const { return queue_.empty(); }

  private:
    // A release of a scrolling key already pressed this frame, followed in
    // the queue by its next press: that press joins this frame.
    bool takes_repeated_press(const QueuedKey& release) const;
    void note_press(const ImGuiIO& io, std::size_t slot, const QueuedButton& press);

    struct LastPress {
        double time = 0.0;
        ImVec2 position;
        bool counts = false;  // false after a double click, as a third press starts anew
    };

    std::deque<QueuedInput> queue_;
    int frames_keys_waited_ = 0;  // in a row, so that an input that never comes cannot keep them
    std::array<bool, 5> buttons_down_{};
    std::array<LastPress, 5> last_press_{};
    std::array<bool, 5> double_clicked_{};
};

}  // namespace ts::ui
