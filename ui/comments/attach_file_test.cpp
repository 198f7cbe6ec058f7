// The file attachment tool on real files: the click's request asks for a
// file (one dialog at a time), the answer is read and attached at the
// clicked point, and the saved document holds the file's exact bytes.
#include "ui/comments/attach_file.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "crypt/digest.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/comments/comment_layer_state.hpp"
#include "ui/comments/comment_records.hpp"
#include "ui/comments/tool_state.hpp"
#include "ui/document_files/saving.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/file_routes/file_pick_runs.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/files/file_picks.hpp"
#include "ui/page_tools/page_tool_requests.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

using namespace std::string_literals;

// Returns what a shell command writes to its standard output. The bytes are appended with their
// count, so zero bytes in a decoded stream survive. A pipe that cannot be opened gives an empty
// string, and the exit status is not looked at, so callers judge by the output alone.
std::string run_output(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[65536];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string.
std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The SHA-256 of every embedded file stream of the PDF, as qpdf reads them.
std::multiset<std::string> embedded_file_digests(const std::string& path) {
    // The false turns parse exceptions off: empty or broken output, as when qpdf is not installed,
    // gives a discarded value and so an empty set, which fails the comparison in the test instead
    // of throwing.
    const auto json =
        nlohmann::json::parse(run_output("qpdf --json=2 '" + path + "'"), nullptr, false);
    // The same bytes attached twice have to count twice, which a plain set would hide. Sorting by
    // digest makes the order of the objects in the file irrelevant.
    std::multiset<std::string> digests;
    if (json.is_discarded()) return digests;
    for (const auto& [key, value] : json["qpdf"][1].items()) {
        // Objects that are not streams have no "stream" member and are skipped through the null.
        const auto* dict = value.contains("stream") ? &value["stream"]["dict"] : nullptr;
        if (!dict || dict->value("/Type", "") != "/EmbeddedFile") continue;
        // The prefix "obj:" is 4 characters long. In the example the first space is at position 6,
        // so 2 characters from position 4 give "12".
        const std::string number = key.substr(4, key.find(' ') - 4);  // "obj:12 0 R"
        // qpdf decodes the stream's filters here, so the digest is of the attached file's own
        // bytes and not of a compressed form.
        const std::string bytes =
            run_output("qpdf --show-object=" + number + " --filtered-stream-data '" + path + "'");
        digests.insert(crypt::sha256({bytes}));
    }
    return digests;
}

// An app with one freshly written PDF open in its single tab. Tests drive the tool through
// attach(), or call attach_file_comment directly where something has to happen between the
// question and the answer.
struct AttachFile : ::testing::Test {
    TestFolder folder;
    App app = default_app();
    std::string pdf;

    void SetUp() override {
        pdf = testing::write_pdf(folder.path() / "doc.pdf");
        open_paths(area_scope(app), pdf);
        ASSERT_EQ(app.documents.tabs.size(), 1u);
        app.comment_tools.author = "Ann";
    }
    const engine::Session* session() {
        return session_of(app.documents, app.documents.tabs[0].document_id);
    }
    // The attach tool's click on page 0, answered by the paths.
    void attach(std::vector<std::string> paths, PdfPoint at = {50, 40}) {
        // The steps follow a real click: the tool is selected, the answer is laid ready, the layer
        // holds the clicked point, the request pass turns that into a file pick, and
        // run_file_picks delivers the answer. Without the last call the pick would stay queued and
        // nothing would be attached.
        app.workspace.page_tool =
            comment_page_tool(static_cast<std::uint8_t>(CommentKind::FileAttachment));
        app.transfers.preset_file_answer = std::move(paths);
        CommentLayerState& layer = tool_record<CommentLayerState>(app.documents.tabs[0]);
        layer.attach_at = std::pair{std::uint64_t{0}, at};
        carry_out_page_tool_requests(area_scope(app), page_tool_areas(app), 0);
        EXPECT_FALSE(layer.attach_at) << "the request is taken";
        run_file_picks(file_pick_targets(app), area_scope(app));
    }
};

TEST_F(AttachFile, SavedFilesKeepTheirBytesAndOnlyTheirNames) {
    // The s suffix keeps the zero byte inside the text, so three bytes are written; a plain
    // literal would end after "a".
    const std::string small = testing::write_file(folder.path() / "three.bin", "a\0b"s);
    std::string mebibyte(1u << 20, '\0');
    // Each byte is the low 8 bits of i * 7919 / 8, so neighbours differ: index 1 gives 989, stored
    // as 0xDD, and index 2 gives 1979, stored as 0xBB.
    for (std::size_t i = 0; i < mebibyte.size(); ++i) mebibyte[i] = char((i * 7919) >> 3);
    const std::string big = testing::write_file(folder.path() / "plan.xlsx", mebibyte);
    app.comment_tools.keep_tool_selected = true;
    attach({small});
    EXPECT_EQ(app.workspace.page_tool.kind, PageToolKind::Comment) << "kept selected";
    app.comment_tools.keep_tool_selected = false;
    attach({big, small});  // only the first path counts
    EXPECT_EQ(app.workspace.page_tool, PageTool::Select) << "given up after the comment";
    EXPECT_FALSE(app.notice.notice && app.notice.notice->starts_with("Couldn't"));

    ASSERT_TRUE(save_tab_command(app.files.saves, area_scope(app), 0, false));
    // qpdf exits with 0 only when it finds neither errors nor warnings.
    EXPECT_EQ(std::system(("qpdf --check '" + pdf + "' > /dev/null 2>&1").c_str()), 0);
    EXPECT_EQ(embedded_file_digests(pdf),
              (std::multiset<std::string>{crypt::sha256({"a\0b"s}), crypt::sha256({mebibyte})}));
    const std::string dump = run_output("qpdf --json=2 '" + pdf + "'");
    EXPECT_NE(dump.find("three.bin"), std::string::npos);
    EXPECT_NE(dump.find("plan.xlsx"), std::string::npos);
    // The folder's name is looked for twice: in qpdf's dump, which also shows strings from objects
    // kept in compressed streams, and in the raw bytes of the file.
    EXPECT_EQ(dump.find(folder.path().filename().string()), std::string::npos)
        << "no folder in the file names";
    EXPECT_EQ(read_all(pdf).find(folder.path().filename().string()), std::string::npos);
}

TEST_F(AttachFile, TheCommentHasTheToolsLookTheAuthorAndThePoint) {
    const std::string file = testing::write_file(folder.path() / "notes.txt", "notes");
    attach({file}, {120, 60});
    const auto& records = refresh_comment_records(app.documents.tabs[0].comment_reading, session());
    ASSERT_EQ(records.size(), 1u);
    const annot::CommentRecord& comment = records[0];
    EXPECT_EQ(comment.subtype, "FileAttachment");
    EXPECT_EQ(comment.author, "Ann");
    // The rectangle has to contain the clicked point (120, 60); where in the rectangle the point
    // lies is left open.
    EXPECT_LE(comment.rect[0], 120.0f);
    EXPECT_GE(comment.rect[2], 120.0f);
    EXPECT_LE(comment.rect[1], 60.0f);
    EXPECT_GE(comment.rect[3], 60.0f);
    ASSERT_TRUE(comment.colour);
    const ToolStyle look = tool_style(app.comment_tools, CommentKind::FileAttachment);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR((*comment.colour)[i], look.color[i], 0.01) << i;
}

TEST_F(AttachFile, AnotherDialogOpenShowsTheBusyNoticeAndPlacesNothing) {
    // Set by hand, the flag stands for a dialog that is still open. A preset answer does not get
    // past it, and attach() still expects the request to be taken, so the refused click is not
    // tried again.
    app.transfers.file_lists->file_dialog_open = true;
    const std::uint64_t edits = session()->edit_count;
    attach({testing::write_file(folder.path() / "a.txt", "a")});
    EXPECT_EQ(app.notice.notice, "Another file dialog is still open. Finish with it first.");
    EXPECT_EQ(session()->edit_count, edits);
}

TEST_F(AttachFile, CancelledOrUnreadableAnswersChangeNothing) {
    const std::string huge = (folder.path() / "huge.bin").string();
    std::ofstream(huge).close();
    // The size is 134217729 bytes, one more than 128 MiB, without that much being written to disk.
    std::filesystem::resize_file(huge, (128u << 20) + 1);  // sparse
    const std::uint64_t edits = session()->edit_count;
    attach({});
    EXPECT_FALSE(app.notice.notice) << "a cancelled dialog says nothing";
    // Besides the oversized file these are a folder, which has no bytes to read, and a device
    // whose data never ends, where a read without a limit would not return.
    for (const std::string& path : {huge, folder.path().string(), std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        attach({path});
        ASSERT_TRUE(app.notice.notice);
        // Searching backwards from position 0 tests for a prefix. The notice is not cleared
        // between passes, so the path in the prefix also proves that it belongs to this pass.
        EXPECT_EQ(app.notice.notice->rfind("Couldn't read " + path + ": ", 0), 0u)
            << *app.notice.notice;
    }
    EXPECT_EQ(session()->edit_count, edits);
}

TEST_F(AttachFile, AnAnswerForADocumentEditedMeanwhileIsDropped) {
    const std::string file = testing::write_file(folder.path() / "a.txt", "a");
    app.transfers.preset_file_answer = std::vector<std::string>{file};
    // Called directly so that the answer waits in the queue while the document is edited; attach()
    // would run the picks at once.
    attach_file_comment(app.transfers, app.notice, app.gui_context, app.documents, 0, {10, 10});
    ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::RotatePages{{0}, 90}));
    // Counted after the rotation, which is an edit itself, so that a difference later could come
    // only from the dropped answer.
    const std::uint64_t edits = session()->edit_count;
    run_file_picks(file_pick_targets(app), area_scope(app));
    EXPECT_EQ(app.notice.notice, std::string(kDocumentChangedNotice));
    EXPECT_EQ(session()->edit_count, edits);
}

}  // namespace
}  // namespace ts::ui
