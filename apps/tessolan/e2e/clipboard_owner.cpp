// The clipboard check's owner: puts a file (clipboard_owner file <path>) or
// a picture of noise (clipboard_owner png <width> <height> <out.png>, the
// offered PNG also written to <out.png>) on the X clipboard through the
// program's own selection layer, prints "ready", and keeps the selection
// until its standard input closes.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "create/image_export.hpp"
#include "ui/zoom_snap/x11_clipboard.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const char* display = std::getenv("DISPLAY");
    auto clipboard = ts::ui::open_x11_clipboard(display ? display : "");
    if (!clipboard) {
        std::cerr << "no X display\n";
        return 1;
    }
    std::expected<void, ts::ui::ClipboardError> put;
    if (args.size() == 2 && args[0] == "file") {
        put = clipboard->put_file(args[1]);
    } else if (args.size() == 4 && args[0] == "png") {
        const auto w = static_cast<std::uint32_t>(std::stoul(args[1]));
        const auto h = static_cast<std::uint32_t>(std::stoul(args[2]));
        std::vector<ts::render::Rgba> pixels(std::size_t{w} * h);
        std::uint32_t state = 12345;
        for (auto& p : pixels) {
            state = state * 1664525u + 1013904223u;  // noise: the PNG stays large
            p = {static_cast<std::uint8_t>(state >> 24), static_cast<std::uint8_t>(state >> 16),
                 static_cast<std::uint8_t>(state >> 8), 255};
        }
        const auto png = ts::create::write_rgba_png(
            w, h, {reinterpret_cast<const std::uint8_t*>(pixels.data()), pixels.size() * 4});
        if (!png) return 1;
        std::ofstream(args[3], std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
        put = clipboard->put_image(w, h, pixels);
    } else {
        std::cerr << "usage: clipboard_owner file <path> | png <width> <height> <out.png>\n";
        return 2;
    }
    if (!put) {
        std::cerr << put.error().message() << "\n";
        return 1;
    }
    std::cout << "ready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}
