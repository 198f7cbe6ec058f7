// Crafted files that repeat one shape to multiply the work of the engine:
// each opens, takes a page rotation and an information field, saves both
// ways and undoes both edits quickly, in bounded memory, on one thread.
#include "inspect/testing/crafted_files.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/testing/cpu_time.hpp"
#include "base/testing/peak_memory.hpp"
#include "engine/edit_history.hpp"
#include "engine/open_session.hpp"
#include "engine/revert.hpp"
#include "engine/save_session.hpp"

namespace ts::engine {
namespace {

using inspect::testing::CraftedShape;

// Each case takes under 2 s of CPU alone; the bound leaves room for a shared
// machine's cache and memory contention, while the faults these cases guard
// against took from several seconds to minutes.
constexpr double kSecondsBound = 8.0;

using base::testing::process_cpu_seconds;

class CraftedFiles : public ::testing::TestWithParam<CraftedShape> {};

TEST_P(CraftedFiles, OpenEditSaveAndUndoQuickly) {
    const std::string file = GetParam().build();
    const base::testing::ResidentPeak memory;
    Engine engine;
    const auto start = process_cpu_seconds();
    const auto id =
        open_session_guarded(engine, "crafted.pdf", std::nullopt,
                             cos::share_bytes(cos::Bytes(file.begin(), file.end())), std::nullopt);
    ASSERT_TRUE(id) << id.error().message();
    const auto opened = process_cpu_seconds();
    const auto rotated = apply_to_document(engine, *id, edits::RotatePages{{0}, 90});
    EXPECT_TRUE(rotated) << rotated.error().message();
    const auto titled = apply_to_document(engine, *id, edits::SetInfo{"Title", "A title"});
    EXPECT_TRUE(titled) << titled.error().message();
    const auto edited = process_cpu_seconds();
    const auto incremental = save_incremental(engine, *id);
    EXPECT_TRUE(incremental) << incremental.error().message();
    const auto rewritten = save_rewritten(engine, *id);
    EXPECT_TRUE(rewritten) << rewritten.error().message();
    const auto saved = process_cpu_seconds();
    EXPECT_TRUE(undo_edit(engine, *id));
    EXPECT_TRUE(undo_edit(engine, *id));
    const auto end = process_cpu_seconds();

    const auto seconds = [](double from, double to) { return to - from; };
    EXPECT_LT(seconds(start, end), kSecondsBound)
        << "open " << seconds(start, opened) << " s, edits " << seconds(opened, edited)
        << " s, saves " << seconds(edited, saved) << " s, undo " << seconds(saved, end) << " s";
    EXPECT_LT(memory.above_start(), std::uint64_t{512} << 20);
}

std::string shape_name(const ::testing::TestParamInfo<CraftedShape>& info) {
    return std::string(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(SharedText, CraftedFiles,
                         ::testing::ValuesIn(inspect::testing::shared_text_shapes()), shape_name);
INSTANTIATE_TEST_SUITE_P(Repeated, CraftedFiles,
                         ::testing::ValuesIn(inspect::testing::repeated_shapes()), shape_name);

// Every whole-document step reads the annotations again; with 100,000 of
// them shared by 20 pages, each step must still read them once, not once
// per page: that took several seconds a step.
TEST(CraftedFileSteps, SharedAnnotationsEachStepQuickly) {
    constexpr double kStepSecondsBound = 2.0;
    const std::string file = inspect::testing::crafted::shared_annotations();
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(file.begin(), file.end()));
    Engine engine;
    double mark = process_cpu_seconds();
    const auto expect_quick = [&](std::string_view step) {
        const double now = process_cpu_seconds();
        EXPECT_LT(now - mark, kStepSecondsBound) << step << " took " << now - mark << " s";
        mark = now;
    };
    const auto id = open_session_guarded(engine, "crafted.pdf", std::nullopt, bytes, std::nullopt);
    ASSERT_TRUE(id) << id.error().message();
    expect_quick("open");
    const auto reloaded = reload_changed_file(engine, *id, bytes);
    ASSERT_TRUE(reloaded) << reloaded.error().message();
    expect_quick("reload");
    const auto rotated = apply_to_document(engine, *id, edits::RotatePages{{0}, 90});
    ASSERT_TRUE(rotated) << rotated.error().message();
    expect_quick("rotate");
    ASSERT_TRUE(undo_edit(engine, *id));
    expect_quick("undo");
    ASSERT_TRUE(apply_to_document(engine, *id, edits::RotatePages{{0}, 90}));
    mark = process_cpu_seconds();
    const auto reverted = reload_saved_version(engine, *id);
    ASSERT_TRUE(reverted) << reverted.error().message();
    expect_quick("revert");
    const Session& session = engine.sessions.front();
    EXPECT_FALSE(session.dirty);
    EXPECT_EQ(session.structure.inspected.comments.size(), 100'000u);
}

}  // namespace
}  // namespace ts::engine
