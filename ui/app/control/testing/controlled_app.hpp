#pragma once
// Test support: a headless App with the control plug-in installed, driven
// through its window-shell slots (raw-input hook, logic, drawing) over the
// fake shell, with a clock the test moves.
#include <png.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/app/app.hpp"
#include "ui/automation/control_channel.hpp"
#include "ui/app/create_app.hpp"
#include "ui/settings/base64.hpp"
#include "ui/shell/fake_shell.hpp"

namespace ts::ui::testing {

struct ControlledApp {
    FakeShell shell;
    AppSlots slots{std::make_unique<App>(default_app())};
    ControlRequestHandle handle;
    std::shared_ptr<double> now = std::make_shared<double>(100.0);

    ControlledApp() {
        auto [channel, requests] = install_control_plugin(shell.context());
        channel->clock = [now = now] { return *now; };
        app().control = std::move(channel);
        handle = std::move(requests);
        frame();
        frame();
    }
    App& app() { return slots.app(); }
    ControlChannel& channel() { return *app().control; }
    void frame() { shell.frame(slots); }
    std::future<ControlAnswer> send(std::string method, nlohmann::json params = nullptr) {
        return send_control_request(handle, std::move(method), std::move(params));
    }
    static bool answered(std::future<ControlAnswer>& answer) {
        return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    // Frames until the answer comes, at most `limit`; the answer.
    std::optional<ControlAnswer> answer_within(std::future<ControlAnswer>& answer, int limit) {
        for (int i = 0; i < limit && !answered(answer); ++i) frame();
        if (!answered(answer)) return std::nullopt;
        return answer.get();
    }
    // A request answered in the frame that handles it.
    ControlAnswer ask(std::string method, nlohmann::json params = nullptr) {
        auto answer = send(std::move(method), std::move(params));
        frame();
        return answer.get();
    }
};

struct DecodedPicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

// The screenshot answer's PNG read back with libpng; none when it is not one.
inline std::optional<DecodedPicture> decode_answer_png(const nlohmann::json& answer) {
    const auto bytes =
        base64_decode(answer.at("png_base64").get<std::string>(), std::size_t{64} << 20);
    if (!bytes) return std::nullopt;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes->data(), bytes->size()))
        return std::nullopt;
    image.format = PNG_FORMAT_RGBA;
    DecodedPicture picture{image.width, image.height,
                           std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr))
        return std::nullopt;
    return picture;
}

}  // namespace ts::ui::testing
