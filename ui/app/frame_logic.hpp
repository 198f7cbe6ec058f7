#pragma once
// The per-frame logic: everything of a frame that is not drawing, in a fixed
// order of steps.
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "ui/files/generated_document.hpp"
#include "ui/organize/extract_run.hpp"
#include "ui/organize/queued_tab_actions.hpp"

namespace ts::ui {

struct App;
struct DialogKind;
class ShellContext;

struct FrameStep {
    std::string_view name;
    void (*run)(App& app, ShellContext& context);
};

inline constexpr double kAutosaveInterval = 60.0;

// The timers of background work: the crash-recovery autosave, every
// kAutosaveInterval seconds of input time, and the file watch.
void run_timers_and_autosave(App& app, double input_time);

// The steps in the order they run.
std::span<const FrameStep> frame_logic_steps();

// Runs every step; the observer (tests) hears each step's name before it runs.
void frame_logic(App& app, ShellContext& context,
                 const std::function<void(std::string_view step)>& observer = {});

// The program's open of a made document and its folder writes, which the
// extract hands its files to; `open` stands in for the open in tests.
ExtractHandOver extract_hand_over(App& app, OpenGenerated open = open_generated_document);

// Saving a tab and running a command, which a page command queued on a tab
// may ask for.
TabActionServices tab_action_services(App& app);

// Equal when both are none, or the same kind with equal payloads for the
// three kinds that carry one.
bool same_dialog(const std::optional<DialogKind>& a, const std::optional<DialogKind>& b);

}  // namespace ts::ui
