// The command palette runs the row it shows, read as the real window reads
// keys (GLFW key codes through ImGui's key map): Enter and keypad Enter run
// the selected row, a click runs the clicked one.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// Frames of the App whose fake window maps keys as GLFW does.
struct GlfwFrames : AppFrames {
    GlfwFrames() { shell.use_glfw_key_map(); }
};

TEST(PaletteRuns, EnterAndKeypadEnterRunTheSelectedRow) {
    for (const ImGuiKey key : {ImGuiKey_Enter, ImGuiKey_KeyPadEnter}) {
        GlfwFrames frames;
        frames.start();
        ASSERT_NE(frames.app.settings.theme, 2);
        frames.app.chrome.palette_open = true;
        frames.app.chrome.palette_query = "dark";
        frames.frame();
        frames.frame();  // the query field has the focus
        frames.shell.press_key(key);
        frames.frame();
        EXPECT_EQ(frames.app.settings.theme, 2) << "Dark theme ran, key " << key;
        EXPECT_FALSE(frames.app.chrome.palette_open);
        EXPECT_EQ(frames.app.chrome.palette_query, "");
    }
}

TEST(PaletteRuns, EnterWithNoMatchRunsNothingAndKeepsThePaletteOpen) {
    GlfwFrames frames;
    frames.start();
    frames.app.chrome.palette_open = true;
    frames.app.chrome.palette_query = "zzqqxx";
    frames.frame();
    frames.frame();
    frames.shell.press_key(ImGuiKey_Enter);
    frames.frame();
    EXPECT_TRUE(frames.app.chrome.palette_open);
}

TEST(PaletteRuns, AClickOnARowRunsIt) {
    TestFolder folder;
    GlfwFrames frames;
    // Opened before the first frame, so at once rather than on a worker.
    open_paths(area_scope(frames.app), testing::write_pdf(folder.path() / "doc.pdf", 2));
    ASSERT_TRUE(frames.app.documents.active_tab);
    frames.start();
    const DocumentId id =
        frames.app.documents.tabs.at(*frames.app.documents.active_tab).document_id;
    frames.app.chrome.palette_open = true;
    frames.app.chrome.palette_query = "rot";
    frames.frame();
    frames.frame();
    const ImGuiWindow* palette = ImGui::FindWindowByName("palette");
    ASSERT_NE(palette, nullptr);
    // The first row ("Rotate pages clockwise") lies below the search row and
    // its separator; its middle is well inside it.
    const ImVec2 row(palette->Pos.x + 200, palette->Pos.y + 10 + ImGui::GetFrameHeight() + 30);
    frames.shell.move_pointer(row);
    frames.frame();
    frames.shell.click(row);  // down for one frame, up on the next
    frames.frame();
    frames.shell.move_pointer(row);
    frames.frame();
    const engine::Session* session = session_of(frames.app.documents, id);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->undo.size(), 1u) << "the pages were rotated";
    EXPECT_FALSE(frames.app.chrome.palette_open);
}

}  // namespace
}  // namespace ts::ui
