#pragma once
// The keyboard of the document view: find, zoom, rotation, history and
// paging keys acting on the active tab once per frame, and the page a user
// types into the view bar's page box.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ui/toolkit/layout_keys.hpp"

namespace ts::ui {

struct DocumentTab;
class FrameKeys;

// The arrow keys' line step in points for the scroll-speed setting (slow 0,
// normal 1, fast 2; others count as normal).
float line_step(std::uint8_t scroll_speed);

// Reads this frame's key presses and applies the view keys to the tab, in
// their fixed order; the Ctrl combinations are taken out of the frame's
// input, the plain keys are only read. Stops after Ctrl+F, Ctrl+G and
// Ctrl+Shift+G while a widget has keyboard focus.
void view_shortcuts(DocumentTab& tab, FrameKeys& keys, std::uint8_t scroll_speed,
                    KeyCharacter character = layout_key_character);

// Goes to the page the text names: its label (letters in any case) or its
// number counted from 1, optionally after "+". True when the text named a
// page (also the current one, unchanged); false for anything else.
bool go_to_typed_page(DocumentTab& tab, std::string_view typed,
                      std::span<const std::string> page_labels);

}  // namespace ts::ui
