#pragma once
// Test support: an App with one tab on a real one-page document, where
// comments are added through the engine as the tools add them.
#include <gtest/gtest.h>

#include "engine/testing/session_fixtures.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/command_rules/availability.hpp"
#include "ui/editing/apply_edit.hpp"

namespace ts::ui::testing {

struct CommentApp {
    App app = default_app();

    CommentApp() {
        const engine::DocumentId id = engine::testing::open_in(
            app.documents.engine, engine::testing::shared(engine::testing::text_pages(1)));
        const engine::Session* session = engine::find_session(app.documents.engine, id);
        app.documents.tabs.push_back(
            new_tab(id, session ? session_pages(*session) : std::vector<PageInfo>{},
                    app.documents.default_view));
        app.documents.active_tab = 0;
    }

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
        apply_edit(app, engine::edits::AddComment{std::move(comment)});
        EXPECT_FALSE(session().edit_error.has_value()) << session().edit_error.value_or("");
        return added++;
    }

    std::uint64_t added = 0;
};

}  // namespace ts::ui::testing
