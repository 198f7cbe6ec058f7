// A control request from arbitrary bytes: the first line is the method, the
// rest its params (JSON when it reads as JSON, else the text as a string),
// run on a headless App with the control plug-in installed. Every request
// ends in an answer or an error text, and an answer writes out as JSON.
// Opening files and running commands reach the disk and child programs, so
// those two methods are left out here.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ui/app/app.hpp"
#include "ui/automation/control_channel.hpp"
#include "ui/app/control/control_requests.hpp"
#include "ui/shell/fake_shell.hpp"

namespace {

using namespace ts;

struct HeadlessControl {
    ui::FakeShell shell;
    ui::App app = ui::default_app();
    std::shared_ptr<ui::ControlChannel> channel = ui::install_control_plugin(shell.context()).first;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static HeadlessControl control;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t line_end = text.find('\n');
    const std::string method(text.substr(0, line_end));
    if (method == "ui.open" || method == "ui.command") return 0;
    const std::string_view rest =
        line_end == std::string_view::npos ? "" : text.substr(line_end + 1);
    nlohmann::json params = nlohmann::json::parse(rest, nullptr, false);
    if (params.is_discarded()) params = std::string(rest);
    const ui::ControlOutcome outcome = ui::run_control_request(
        {method, control.app, control.shell.context(), params, *control.channel});
    if (const auto* failed = std::get_if<ui::control_outcome::Failed>(&outcome)) {
        if (failed->text.empty()) __builtin_trap();
    } else if (const auto* ready = std::get_if<ui::control_outcome::Ready>(&outcome)) {
        if (ready->answer)
            (void)ready->answer->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        else if (ready->answer.error().empty())
            __builtin_trap();
    }
    // Queued input and window commands are dropped between runs.
    control.channel->queue->batches.clear();
    control.shell.context().commands().clear();
    return 0;
}
