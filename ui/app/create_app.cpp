/*
 * Builds the App in a fixed order and then serves it to the window shell frame by frame. Defaults
 * come first, stored settings are read over them, and what depends on the renderer, the recovery
 * folder and the command line follows. Most troubles met on the way become a notice in a running
 * App; only a control file stops the start. AppSlots owns the finished App and forwards the
 * shell's calls to it, adding the texture uploader's lifetime.
 */
#include "ui/app/create_app.hpp"

#include <fmt/format.h>

#include "base/log.hpp"
#include "print/print_handoff.hpp"
#include "ui/app/app_state.hpp"
#include "ui/app/control/automation_refusal.hpp"
#include "ui/app/control/control_channel.hpp"
#include "ui/app/frame_logic.hpp"
#include "ui/app/frame_ui.hpp"
#include "ui/shell/system_motion.hpp"
#include "ui/document_files/new_documents.hpp"
#include "ui/app/settings_record.hpp"
#include "ui/app/startup_opening.hpp"
#include "ui/comments/measure_units.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/portable/portable.hpp"
#include "ui/recovery/recovery_app.hpp"
#include "ui/shell/kv_store.hpp"
#include "ui/theme/icon_textures.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kTarget = "tessolan";

// The second key is read only when the first is absent; a value that is present but empty still
// counts as found. With neither key the settings stay as the caller left them, regional units
// included.
void restore_stored_state(App& app, const KvStore& storage) {
    std::optional<std::string> settings = storage.get("tessolan");
    if (!settings) settings = storage.get("quillmarsh");
    if (settings) restore_settings(app, *settings);
    app.chrome.held_window_state = storage.get("window");
    app.chrome.window_sized = false;
}

}  // namespace

std::expected<std::unique_ptr<App>, std::string> create_app(CreationContext& context,
                                                            const StartupRequest& request) {
    // Set before anything can fail, so the flag also reads true after a refused start.
    request.app_started->store(true);
    auto app = std::make_unique<App>(default_app());
    if (request.control_file) {
        // No listener is started: the request handle is dropped at once.
        app->control = install_control_plugin(*context.shell).first;
        const std::string refusal = fmt::format(
            "--control {}: {}. Use a control file in a folder only you can write, such as "
            "~/.tessolan-control.json",
            *request.control_file, kAutomationRefusal);
        base::log(base::LogLevel::error, kTarget, refusal);
        return std::unexpected(refusal);
    }
    // The regional unit is only the default: saved settings read over it.
    app->settings.units = static_cast<std::uint8_t>(regional_measure_units());
    // Without storage the App runs on its defaults and the regional unit set above.
    if (context.storage) restore_stored_state(*app, *context.storage);
    app->look.motion.system_reader = system_motion_reader();
    app->print_dialog.printer_list_provider = print::system_printers;
    app->sign.list_store_ids = true;
    if (context.clipboard) app->snapshots.image_clipboard = context.clipboard;

    if (auto folder = recovery_folder_path())
        offer_recovery(area_scope(*app), RecoveryStore{*folder});

    if (context.gpu_renderer) {
        base::logf(base::LogLevel::info, kTarget, "renderer: GPU on {}", context.renderer_name);
        // A GPU renderer can still run on an adapter that is really the processor, so this notice
        // belongs inside the GPU branch and not in the OpenGL one.
        if (context.cpu_adapter)
            set_notice(app->notice,
                       "Tessolan is drawing without a graphics processor, so it may be slow. "
                       "Updating the graphics driver may help.");
    } else {
        base::log(base::LogLevel::info, kTarget, "renderer: OpenGL");
    }

    // Not fatal: the user is told which folder failed and why, and the start goes on.
    if (const auto failure = portable_failure()) {
        const std::string folder = failure->data_folder.string();
        set_status_message(app->notice,
                           "Portable mode is off: {folder} can't be written ({error}). "
                           "Settings are kept in your user folder instead.",
                           {{"folder", folder}, {"error", failure->error}});
    }

    if (request.create_images) {
        // Deferred with an empty file list, because here the files are image sources and not
        // documents to open. The call has to come before the conversion result is stored, since
        // that goes into startup_opening. If the conversion fails, the App still starts and shows
        // the error.
        defer_startup_opening(*app, {}, request.launch_options, false);
        if (auto images = convert_launch_inputs(request.files))
            app->startup_opening->images = std::move(*images);
        else
            set_notice_text(app->notice, std::move(images.error()));
    } else {
        defer_startup_opening(*app, request.files, request.launch_options, true);
    }
    return app;
}

// The body runs before the members are destroyed, so the uploader is still alive while it is
// released. If no frame was ever drawn the context is null and there is nothing to release.
AppSlots::~AppSlots() {
    if (uploader_context_ != nullptr) release_texture_uploader(uploader_context_);
}

void AppSlots::frame_logic(ShellContext& context) {
    // Done on the first frame because the uploader needs the ShellContext, which the constructor
    // does not receive. Later frames find uploader_ set and skip this.
    if (!uploader_) {
        uploader_ = std::make_unique<ShellUploader>(context);
        uploader_context_ = context.imgui();
        set_texture_uploader(uploader_context_, uploader_.get());
    }
    // The ui:: qualifier is needed: the bare name would find this member and not the free
    // function.
    ui::frame_logic(*app_, context);
}

void AppSlots::frame_ui(ShellContext& context) { ui::frame_ui(*app_, context); }

void AppSlots::save(KvStore* storage) {
    if (storage) save_app_state(*app_, *storage);
}

void AppSlots::raw_input_hook(ShellContext& context, RawInput& input) {
    // The control queue, when there is one, handles the input before the wheel is scaled.
    if (app_->control) control_input_hook(*app_->control->queue, context, input);
    scale_wheel_input(*app_, context, input);
}

}  // namespace ts::ui
