#pragma once
// Test support: edits that outlive the call that started them, as a long
// edit does in the program. apply_edit waits the program's kEditFrameWait,
// and every edit's run is held on its worker until the test lets go; then
// the edits are finished as the frame that finds them ended finishes them.
#include <chrono>
#include <future>

#include "ui/app/app.hpp"
#include "ui/editing/apply_edit.hpp"

namespace ts::ui::testing {

class HeldEdits {
  public:
    // Edits started before this are not held.
    explicit HeldEdits(App& app) : app_(app) {
        app.editing.edit_frame_wait = kEditFrameWait;
        // A run not let go ends on its own, so a test that fails before
        // letting go does not hang.
        app.documents.engine.edit_run_hook = [held = release_.get_future().share()] {
            held.wait_for(std::chrono::seconds(20));
        };
    }
    ~HeldEdits() { let_go(); }
    HeldEdits(const HeldEdits&) = delete;
    HeldEdits& operator=(const HeldEdits&) = delete;

    bool running() const { return app_.editing.running_edit.has_value(); }

    // Lets every edit run, and finishes them with what waited for them.
    void finish() {
        let_go();
        settle_running_edit(edit_scope(app_));
    }

    // Lets every edit run: the frames that find them ended finish them.
    void let_go() {
        if (let_go_) return;
        release_.set_value();
        let_go_ = true;
    }

  private:
    App& app_;
    std::promise<void> release_;
    bool let_go_ = false;
};

}  // namespace ts::ui::testing
