// Revealing a document's file from its tab: the checks made before any
// program starts, and their notice.
#include "ui/chrome/tab_actions.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ui/app/app.hpp"
#include "ui/document_files/tab_action_run.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

namespace fs = std::filesystem;

TEST(RevealPrecheck, MissingFileAndAbsolutePath) {
    TestFolder folder;
    std::string absolute;
    EXPECT_EQ(reveal_precheck((folder.path() / "gone.pdf").string(), absolute),
              "The file no longer exists");
    // A folder is not a file either.
    EXPECT_EQ(reveal_precheck(folder.path().string(), absolute), "The file no longer exists");
    const fs::path file = folder.path() / "here.pdf";
    // The content does not matter, since the check looks only at the kind of file.
    std::ofstream(file) << "%PDF";
    const fs::path old = fs::current_path();
    // The relative name must resolve inside the test folder. The current folder belongs to the
    // whole process, so it is put back right after the call; EXPECT rather than ASSERT lets that
    // line run even if the check fails.
    fs::current_path(folder.path());
    EXPECT_EQ(reveal_precheck("here.pdf", absolute), std::nullopt);
    fs::current_path(old);
    EXPECT_EQ(fs::path(absolute), fs::absolute(file));
}

TEST(RevealAction, MissingFileBecomesTheNotice) {
    App app = default_app();
    engine::Session session;
    session.file_name = "gone.pdf";
    // Nothing exists at this path, so the action ends at the check and no file manager is asked.
    session.file_path = "/nowhere/at/all/gone.pdf";
    const DocumentId id = engine::add_session(app.documents.engine, std::move(session));
    app.documents.tabs.push_back(new_tab(id, {}, app.documents.default_view));
    run_tab_action(area_scope(app), app.chrome, {TabAction::Kind::Reveal, id});
    // The notice is there without reaping, because a failed check sets it during the action
    // itself.
    EXPECT_EQ(app.notice.notice, std::optional<std::string>("The file no longer exists"));
}

}  // namespace
}  // namespace ts::ui
