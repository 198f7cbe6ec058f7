#pragma once
// Polls as the frames do until every reload and revert started has landed
// (or a minute has gone).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ui/app/app.hpp"
#include "ui/document_files/document_reloads.hpp"

namespace ts::ui::testing {

inline void finish_reloads(App& app) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((!app.files.reloads.running.empty() || !app.files.reloads.waiting.empty()) &&
           std::chrono::steady_clock::now() < give_up) {
        poll_document_reloads(app.files.reloads, area_scope(app));
        std::this_thread::yield();
    }
    ASSERT_TRUE(app.files.reloads.running.empty()) << "the reload did not finish";
}

}  // namespace ts::ui::testing
