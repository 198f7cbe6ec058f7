#pragma once
// Building the App once the window and its renderer exist, and the App as
// the window shell's application object.
#include <atomic>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/app/command_line.hpp"
#include "ui/shell/shell_uploader.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

struct App;

// What main hands to create_app.
struct StartupRequest {
    std::vector<std::string> files;
    std::vector<LaunchOption> launch_options;
    bool create_images = false;
    // The automation channel's control file; main never sets it, since this
    // edition refuses the option that names one.
    std::optional<std::string> control_file;
    // False until create_app is first entered; main reads it after a run.
    std::shared_ptr<std::atomic<bool>> app_started = std::make_shared<std::atomic<bool>>(false);
};

// The App, or why it cannot start (a control file names the automation
// channel, which this edition does not open).
std::expected<std::unique_ptr<App>, std::string> create_app(CreationContext& context,
                                                            const StartupRequest& request);

// The App of the window shell, which keeps drawing while a long edit or save
// runs; null when create_app refused to start (it has logged why).
std::unique_ptr<ShellApp> create_shell_app(CreationContext& context,
                                           const StartupRequest& request);

// The App's slots for the window shell.
class AppSlots : public ShellApp {
  public:
    explicit AppSlots(std::unique_ptr<App> app);
    ~AppSlots() override;
    AppSlots(const AppSlots&) = delete;
    AppSlots& operator=(const AppSlots&) = delete;
    App& app() { return *app_; }

    void frame_logic(ShellContext& context) override;
    void frame_ui(ShellContext& context) override;
    void save(KvStore* storage) override;
    void raw_input_hook(ShellContext& context, RawInput& input) override;

  private:
    std::unique_ptr<App> app_;
    // Handed to the toolkit context on the first frame; its textures are
    // released before it goes, while the renderer still lives.
    std::unique_ptr<ShellUploader> uploader_;
    ImGuiContext* uploader_context_ = nullptr;
};

}  // namespace ts::ui
