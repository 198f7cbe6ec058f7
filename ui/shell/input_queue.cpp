#include "ui/shell/input_queue.hpp"

#include <GLFW/glfw3.h>

#include <bitset>

namespace ts::ui {

namespace {

void update_modifiers(ImGuiIO& io) {
    io.KeyCtrl = io.KeysDown[GLFW_KEY_LEFT_CONTROL] || io.KeysDown[GLFW_KEY_RIGHT_CONTROL];
    io.KeyShift = io.KeysDown[GLFW_KEY_LEFT_SHIFT] || io.KeysDown[GLFW_KEY_RIGHT_SHIFT];
    io.KeyAlt = io.KeysDown[GLFW_KEY_LEFT_ALT] || io.KeysDown[GLFW_KEY_RIGHT_ALT];
    io.KeySuper = io.KeysDown[GLFW_KEY_LEFT_SUPER] || io.KeysDown[GLFW_KEY_RIGHT_SUPER];
}

bool is_modifier(int key) { return key >= GLFW_KEY_LEFT_SHIFT && key <= GLFW_KEY_RIGHT_SUPER; }

// The keys that move the view: pressed again and again, their presses are
// taken together in one frame instead of one every other frame, so that the
// view does not go on moving long after the last press.
bool scrolling_key(int key) {
    switch (key) {
        case GLFW_KEY_PAGE_DOWN:
        case GLFW_KEY_PAGE_UP:
        case GLFW_KEY_DOWN:
        case GLFW_KEY_UP:
        case GLFW_KEY_LEFT:
        case GLFW_KEY_RIGHT:
            return true;
        default:
            return false;
    }
}

// A key event that an input could act on beside the text typed in the same
// frame. The toolkit takes a frame's characters before its key presses, and
// ignores characters while Ctrl is down: a press of a key that edits or
// moves (Backspace, Return, an arrow), of Ctrl, Alt or Super, or of any key
// with one of them, keeps its place before or after the text only in a frame
// of its own. Releases, Shift and the presses that only type a character go
// along with the text.
bool acts_beside_text(const QueuedKey& key) {
    if (key.action == GLFW_RELEASE) return false;
    if (key.key == GLFW_KEY_LEFT_SHIFT || key.key == GLFW_KEY_RIGHT_SHIFT) return false;
    const bool typing_key = key.key >= GLFW_KEY_SPACE && key.key <= GLFW_KEY_WORLD_2;
    return !typing_key || (key.mods & (GLFW_MOD_CONTROL | GLFW_MOD_ALT | GLFW_MOD_SUPER)) != 0;
}

// A key event that only types its character: a press (or repeat) of a
// letter, digit or punctuation key without Ctrl, Alt or Super, Space while
// an input has the keyboard, or the release of such a key. The toolkit acts
// on these keys only with Ctrl (Ctrl+A, Ctrl+C...), and the shortcuts read
// the frame's events, so their states are left alone and any number of them
// go in one frame with their characters.
bool only_types(const QueuedKey& key, const ImGuiIO& io) {
    const bool printable = key.key > GLFW_KEY_SPACE && key.key <= GLFW_KEY_WORLD_2;
    const bool space = key.key == GLFW_KEY_SPACE && io.WantTextInput;
    if (!printable && !space) return false;
    if (key.action == GLFW_RELEASE) return !io.KeysDown[key.key];
    return (key.mods & (GLFW_MOD_CONTROL | GLFW_MOD_ALT | GLFW_MOD_SUPER)) == 0;
}

// The pointer went from one place to the other far enough for a drag.
bool moved_as_a_drag(const ImGuiIO& io, ImVec2 from, ImVec2 to) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    return dx * dx + dy * dy >= io.MouseDragThreshold * io.MouseDragThreshold;
}

constexpr int kKeySlots = static_cast<int>(sizeof(ImGuiIO::KeysDown) / sizeof(bool));

// An input takes the keyboard within two or three frames of being opened.
constexpr int kMostFramesKeysWait = 8;

}  // namespace

void InputQueue::note_press(const ImGuiIO& io, std::size_t slot, const QueuedButton& press) {
    LastPress& last = last_press_[slot];
    const float dx = press.position.x - last.position.x;
    const float dy = press.position.y - last.position.y;
    const float reach = io.MouseDoubleClickMaxDist;
    const bool doubled = last.counts && press.time - last.time >= 0.0 &&
                         press.time - last.time < io.MouseDoubleClickTime &&
                         dx * dx + dy * dy < reach * reach;
    double_clicked_[slot] = doubled;
    last = {press.time, press.position, !doubled};
}

bool InputQueue::takes_repeated_press(const QueuedKey& release) const {
    if (release.action != GLFW_RELEASE || !scrolling_key(release.key) || queue_.size() < 2)
        return false;
    const auto* press = std::get_if<QueuedKey>(&queue_[1]);
    return press && press->key == release.key && press->action == GLFW_PRESS &&
           press->mods == release.mods;
}

std::optional<ImVec2> InputQueue::feed(ImGuiIO& io, FrameKeys& keys, bool keys_wait) {
    frames_keys_waited_ = keys_wait ? frames_keys_waited_ + 1 : 0;
    const bool keys_held = keys_wait && frames_keys_waited_ <= kMostFramesKeysWait;
    std::bitset<kKeySlots> keys_changed;
    unsigned buttons_changed = 0;
    bool acting_key_changed = false;  // one that acts beside text (acts_beside_text)
    bool other_key_changed = false;
    bool key_pressed = false;  // other than a modifier
    bool text_fed = false;
    std::optional<ImVec2> position;
    double_clicked_.fill(false);
    while (!queue_.empty()) {
        const QueuedInput& next = queue_.front();
        if (const auto* key = std::get_if<QueuedKey>(&next)) {
            if (keys_held || buttons_changed != 0) break;
            const bool in_range = key->key >= 0 && key->key < kKeySlots;
            const bool transition = key->action != GLFW_REPEAT && in_range && !only_types(*key, io);
            if (transition && keys_changed.test(key->key) && !text_fed &&
                takes_repeated_press(*key)) {
                // The toolkit keeps the state of the first press; the view
                // reads every press of a scrolling key from the frame's events.
                keys.record(key->key, GLFW_PRESS, key->mods);
                queue_.pop_front();
                queue_.pop_front();
                continue;
            }
            if (transition && keys_changed.test(key->key)) break;
            if (transition && text_fed && acts_beside_text(*key)) break;
            // The toolkit reads the modifiers once a frame: one that changes
            // after another key did waits, or that key would be seen with
            // the wrong modifiers (xdotool lets go of Ctrl before Return).
            if (transition && is_modifier(key->key) && other_key_changed) break;
            if (transition) {
                io.KeysDown[key->key] = key->action == GLFW_PRESS;
                keys_changed.set(key->key);
                acting_key_changed = acting_key_changed || acts_beside_text(*key);
                other_key_changed = other_key_changed || !is_modifier(key->key);
                key_pressed = key_pressed ||
                              (key->action == GLFW_PRESS && !is_modifier(key->key));
                update_modifiers(io);
            }
            keys.record(key->key, key->action, key->mods);
        } else if (const auto* character = std::get_if<QueuedCharacter>(&next)) {
            if (keys_held || acting_key_changed || buttons_changed != 0) break;
            io.AddInputCharacter(character->code_point);
            text_fed = true;
        } else if (const auto* button = std::get_if<QueuedButton>(&next)) {
            if (button->button < 0 || button->button >= static_cast<int>(buttons_down_.size())) {
                queue_.pop_front();
                continue;
            }
            const unsigned bit = 1u << button->button;
            if (buttons_changed & bit) break;
            // An input drops the text and key presses of the frame in which
            // a press outside it lets it go: while one has the keyboard, a
            // press right after typing waits for the next frame. A modifier
            // held for the press goes along with it.
            if (button->down && io.WantTextInput && (text_fed || key_pressed)) break;
            // Several buttons may change in one frame, but each at the
            // pointer position of its own event: a second position waits.
            if (position &&
                (position->x != button->position.x || position->y != button->position.y)) {
                break;
            }
            const auto slot = static_cast<std::size_t>(button->button);
            if (!button->down && buttons_down_[slot] &&
                moved_as_a_drag(io, last_press_[slot].position, button->position)) {
                // The toolkit reads the pointer once a frame, and when frames
                // fall behind a whole drag can come between two of them: it
                // would see the press, then a release far away, and take the
                // drag for a click there. It sees the button held where it is
                // let go for a frame first; the release itself comes next.
                last_press_[slot].position = button->position;
                last_press_[slot].counts = false;  // a press after a drag is no double click
                buttons_changed |= bit;
                position = button->position;
                continue;
            }
            buttons_down_[slot] = button->down;
            if (button->down) note_press(io, slot, *button);
            buttons_changed |= bit;
            position = button->position;
        }
        queue_.pop_front();
    }
    return position;
}

void InputQueue::apply_buttons(ImGuiIO& io) const {
    for (std::size_t i = 0; i < buttons_down_.size(); ++i) io.MouseDown[i] = buttons_down_[i];
}

void InputQueue::apply_double_clicks(ImGuiIO& io) const {
    for (std::size_t i = 0; i < double_clicked_.size(); ++i) {
        if (double_clicked_[i] && io.MouseClicked[i] && io.MouseClickedCount[i] < 2) {
            io.MouseClickedCount[i] = 2;
            io.MouseClickedLastCount[i] = 2;
            io.MouseDoubleClicked[i] = true;
        }
    }
}

}  // namespace ts::ui
