#pragma once
// Test support: an App with one tab on a real one-page document, where
// comments are added through the engine as the tools add them.
#include <gtest/gtest.h>

#include "engine/testing/session_fixtures.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/command_rules/availability.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/testing/one_page_app.hpp"

namespace ts::ui::testing {

struct CommentApp : OnePageApp {
    // The active tab's session, wherever a test has moved the tab.
    engine::Session& session() { return *active_session(app.documents); }

    // Adds a comment on page 0 with the given look; its /Annots index.
    std::uint64_t add(annot::NewCommentKind kind, annot::Rgb colour = {0, 0, 1},
                      std::optional<annot::Rgb> fill = std::nullopt, double opacity = 1.0,
                      double width = 1.0) {
        annot::NewComment comment;
        comment.colour = colour;
        comment.fill = fill;
        comment.opacity = opacity;
        comment.width = width;
        comment.kind = std::move(kind);
        apply_edit(edit_scope(app), engine::edits::AddComment{std::move(comment)});
        EXPECT_FALSE(session().edit_error.has_value()) << session().edit_error.value_or("");
        return added++;
    }

    std::uint64_t added = 0;
};

}  // namespace ts::ui::testing
