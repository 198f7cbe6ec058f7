/*
 * Settles the waits left by earlier control requests, then runs the requests that have arrived.
 * Each wait sits in the channel's pending list with its promise and start time. A frame wait ends
 * when the delivered count reaches its target, a screenshot wait when a picture with its number or
 * a later one is there, and either fails once the time limit has passed. A new request is answered
 * at once or joins the list, to be checked from the next call on. Pictures go through
 * screenshot_answer, which cuts, converts and encodes them.
 */
#include "ui/app/control/control_step.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "create/image_export.hpp"
#include "ui/app/control/control_requests.hpp"
#include "ui/settings/base64.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

namespace {

void send_control_answer(std::promise<ControlAnswer>& reply, ControlAnswer answer) {
    // A requester that has gone leaves nobody to hear it.
    try {
        // set_value throws future_error when the promise already has an answer or has no shared
        // state, so a second answer is dropped without a sign.
        reply.set_value(std::move(answer));
    } catch (const std::future_error&) {
    }
}

// round() halves away from zero, then clamped into the unsigned range.
std::uint32_t scaled_edge(float points, float scale, std::uint32_t limit) {
    const float product = points * scale;
    // NaN passes both range checks below, and casting it to an integer is undefined.
    if (std::isnan(product)) return 0;
    const float rounded = std::round(product);
    if (rounded <= 0.0f) return 0;
    // The largest unsigned value becomes 4294967296 as a float; anything from there on has to
    // leave before the cast, which would be undefined.
    if (rounded >= static_cast<float>(std::numeric_limits<std::uint32_t>::max())) return limit;
    return std::min(limit, static_cast<std::uint32_t>(rounded));
}

// Divides the alpha back out of one colour byte, so a must not be 0. For c 64 and a 128: 64 *
// 1.9921875 + 0.5 = 128. The 0.5 makes the truncating cast round.
std::uint8_t straight_channel(std::uint8_t c, std::uint8_t a) {
    const float value = static_cast<float>(c) * (255.0f / static_cast<float>(a)) + 0.5f;
    return static_cast<std::uint8_t>(std::min(255.0f, std::max(0.0f, value)));
}

float step_pixels_per_point(const ShellContext& context) {
    return context.viewport().native_pixels_per_point.value_or(1.0f) * context.zoom_factor();
}

}  // namespace

std::string control_timeout_text(std::string_view what) {
    return fmt::format(
        "{} did not happen within {:.0f} s: the window is not being drawn (it may be hidden, "
        "minimized or covered); bring it to the front and retry",
        what, kControlWaitLimitSeconds);
}

ControlAnswer screenshot_answer(const Screenshot& picture,
                                const std::optional<ScreenRegion>& region, float p) {
    const auto w = static_cast<std::uint32_t>(std::max(picture.width, 0));
    const auto h = static_cast<std::uint32_t>(std::max(picture.height, 0));
    std::uint32_t x0 = 0, y0 = 0, x1 = w, y1 = h;
    if (region) {
        // The edges are rounded separately and the size follows from them: at scale 1.5 the points
        // 10 to 20 become pixels 15 to 30, which is 15 wide.
        x0 = scaled_edge(region->x0, p, w);
        y0 = scaled_edge(region->y0, p, h);
        x1 = scaled_edge(region->x1, p, w);
        y1 = scaled_edge(region->y1, p, h);
    }
    // Clamping pushes both edges of an outside region onto the same limit, which leaves it empty.
    // The length check keeps the row pointers inside the buffer, and size_t keeps the product from
    // wrapping at 32 bits.
    if (x0 >= x1 || y0 >= y1 || picture.rgba.size() < std::size_t{w} * h * 4)
        return std::unexpected(std::string("the region is outside the window"));
    const std::uint32_t width = x1 - x0, height = y1 - y0;
    std::vector<std::uint8_t> rgba;
    rgba.reserve(std::size_t{width} * height * 4);
    for (std::uint32_t y = y0; y < y1; ++y) {
        const std::uint8_t* row = picture.rgba.data() + (std::size_t{y} * w + x0) * 4;
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t* px = row + std::size_t{x} * 4;
            const std::uint8_t a = px[3];
            // Alpha 0 cannot be divided by and 255 changes nothing, so those pixels are copied as
            // they are.
            const bool partial = a > 0 && a < 255;
            for (int c = 0; c < 3; ++c)
                rgba.push_back(partial ? straight_channel(px[c], a) : px[c]);
            rgba.push_back(a);
        }
    }
    auto png = create::write_rgba_png(width, height, rgba);
    if (!png) return std::unexpected(std::move(png.error()));
    nlohmann::json answer = {{"png_base64", base64_encode(*png)},
                             {"width", width},
                             {"height", height},
                             {"pixels_per_point", finite_or_null(p)}};
    return answer;
}

void run_control_step(std::shared_ptr<ControlChannel>& control, App& app, ShellContext& context) {
    // The App's pointer is empty from here to the last line; a return added in between must hand
    // the channel back first.
    std::shared_ptr<ControlChannel> channel = std::move(control);
    if (!channel) return;
    std::optional<Screenshot> picture;
    // A picture numbered 0, or with a number this channel has not given out yet, is left in the
    // context.
    if (context.screenshot() && context.screenshot()->number != 0 &&
        context.screenshot()->number < channel->next_screenshot) {
        // A moved-from optional still counts as filled, hence the reset.
        picture = std::move(context.screenshot());
        context.screenshot().reset();
    }
    const float scale = step_pixels_per_point(context);
    const double now = channel->clock();
    const std::uint64_t frames = delivered_input_seq(*channel->queue);

    std::vector<PendingAnswer> waiting;
    bool input_discarded = false;
    for (PendingAnswer& pending : std::exchange(channel->pending, {})) {
        const bool late = now - pending.started > kControlWaitLimitSeconds;
        if (auto* wait = std::get_if<FrameWait>(&pending.wait)) {
            // Checked before the limit, so input that did get drawn is answered with its value
            // even when late.
            if (frames >= wait->target) {
                send_control_answer(pending.reply, std::move(wait->value));
            } else if (late || input_discarded) {
                // The queue is emptied for every request, so no wait for
                // input can succeed any more: all of them end here.
                if (!input_discarded) discard_synthetic_input(*channel->queue);
                input_discarded = true;
                send_control_answer(pending.reply,
                                    std::unexpected(control_timeout_text("handling the input")));
            } else {
                waiting.push_back(std::move(pending));
            }
        } else {
            auto& shot = std::get<ScreenshotWait>(pending.wait);
            // The window holds one picture a frame; one taken for a later
            // number was taken after this request's command too.
            if (picture && shot.number <= picture->number) {
                send_control_answer(pending.reply, screenshot_answer(*picture, shot.region, scale));
            } else if (late) {
                send_control_answer(pending.reply,
                                    std::unexpected(control_timeout_text("the screenshot")));
            } else {
                waiting.push_back(std::move(pending));
            }
        }
    }
    if (input_discarded) {
        // These waits were kept before the late one was met, but their input went with the same
        // discard. They are then erased, because a promise can be answered just once.
        for (PendingAnswer& kept : waiting) {
            if (std::holds_alternative<FrameWait>(kept.wait))
                send_control_answer(kept.reply,
                                    std::unexpected(control_timeout_text("handling the input")));
        }
        std::erase_if(waiting, [](const PendingAnswer& kept) {
            return std::holds_alternative<FrameWait>(kept.wait);
        });
    }
    channel->pending = std::move(waiting);

    // Runs after the old waits are sorted, so a wait added here is not judged against the picture
    // and frame count read above.
    while (std::optional<ControlRequest> request = channel->requests->try_receive()) {
        ControlOutcome outcome =
            run_control_request({request->method, app, context, request->params, *channel});
        if (auto* ready = std::get_if<control_outcome::Ready>(&outcome)) {
            send_control_answer(request->reply, std::move(ready->answer));
        } else if (auto* failed = std::get_if<control_outcome::Failed>(&outcome)) {
            send_control_answer(request->reply, std::unexpected(std::move(failed->text)));
        } else if (auto* after = std::get_if<control_outcome::AfterFrames>(&outcome)) {
            // The target is counted from the frames delivered by now, after the request has run.
            channel->pending.push_back(
                {std::move(request->reply),
                 FrameWait{delivered_input_seq(*channel->queue) + after->frames,
                           std::move(after->value)},
                 channel->clock()});
        } else {
            const auto& shot = std::get<control_outcome::Screenshot>(outcome);
            const std::uint64_t number = channel->next_screenshot++;
            context.send(command::Screenshot{number});
            channel->pending.push_back(
                {std::move(request->reply), ScreenshotWait{number, shot.region}, channel->clock()});
        }
    }
    // Waits are looked at only when this step runs, so another frame is asked for while one is
    // open.
    if (!channel->pending.empty()) context.request_repaint();
    control = std::move(channel);
}

}  // namespace ts::ui
