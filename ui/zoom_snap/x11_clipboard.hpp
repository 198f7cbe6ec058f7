#pragma once
// The X11 clipboard for pictures and picture files. GLFW 3.3 carries text
// only, so the program owns the CLIPBOARD selection itself when it offers a
// PNG (image/png) or a copied file (text/uri-list and
// x-special/gnome-copied-files), until another client takes the selection.
//
// GLFW's event loop answers every SelectionRequest and SelectionClear that
// reaches its connection with its own text clipboard, so the owner window
// lives on a second connection to GLFW's display, served by a thread of its
// own: a paste in another program is answered at once, also while the
// window waits for input.
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "ui/zoom_snap/image_clipboard.hpp"

namespace ts::ui {

// One form of the clipboard's content: the target's name and its bytes.
struct SelectionOffer {
    std::string target;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
};

// The forms a copied file is offered in.
std::vector<SelectionOffer> file_offers(const std::string& path);

// The clipboard on the X display of that name (GLFW's); null when no
// connection can be made.
std::shared_ptr<ImageClipboard> open_x11_clipboard(const std::string& display_name);

// The clipboard on GLFW's own X display; null when GLFW runs without X11.
std::shared_ptr<ImageClipboard> glfw_x11_clipboard();

}  // namespace ts::ui
