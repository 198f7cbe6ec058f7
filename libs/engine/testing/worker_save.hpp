#pragma once
// A save run in the steps its worker takes, up to the views it reads, and
// the landing that adopts it, for the tests of what a save's worker reads
// ahead.
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "cos/document.hpp"
#include "engine/engine.hpp"
#include "engine/save_session.hpp"

namespace ts::engine::testing {

struct WorkerSave {
    cos::SharedBytes bytes;
    std::optional<cos::Document> reopened;
    std::optional<SavedViews> views;
};

inline WorkerSave save_on_worker(Engine& engine, DocumentId id) {
    auto prepared = prepare_save(engine, id, false);
    EXPECT_TRUE(prepared);
    auto bytes = write_prepared_save(*prepared);
    EXPECT_TRUE(bytes && verify_prepared_save(*prepared, *bytes));
    auto reopened = reopen_prepared_save(*prepared, *bytes);
    EXPECT_TRUE(reopened && *reopened);
    WorkerSave save{*bytes, std::move(*reopened), std::nullopt};
    save.views = read_saved_views(*prepared, *save.reopened);
    return save;
}

inline void adopt_worker_save(Engine& engine, DocumentId id, WorkerSave save) {
    ASSERT_TRUE(adopt_saved_document(engine, id, save.bytes, std::move(save.reopened), "/tmp/a.pdf",
                                     SignatureRecheck::Later, std::move(save.views)));
}

}  // namespace ts::engine::testing
