#pragma once
// The control channel's step in every frame: answers that waited for frames
// or a screenshot, the 5-second limit on them, and the requests that
// arrived since the last frame.
#include <memory>

#include "ui/automation/control_channel.hpp"

namespace ts::ui {

struct App;
class ShellContext;
struct Screenshot;

inline constexpr double kControlWaitLimitSeconds = 5.0;

// The channel is the App's (`control`, null unless the plug-in is
// installed); it is held apart from the App while its requests run over it.
void run_control_step(std::shared_ptr<ControlChannel>& control, App& app, ShellContext& context);

// The picture (premultiplied) cut to the region in points, with straight
// alpha, as {"png_base64", "width", "height", "pixels_per_point"}.
ControlAnswer screenshot_answer(const Screenshot& picture,
                                const std::optional<ScreenRegion>& region, float pixels_per_point);

// The timeout error for `what`.
std::string control_timeout_text(std::string_view what);

}  // namespace ts::ui
