// A signed file opened through the open worker: its tab shows before the
// signatures are checked, the interface shows them as pending meanwhile and
// never checks them itself, and the worker wakes it once they are read.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/deferred_views.hpp"
#include "engine/open_session.hpp"
#include "ui/app/main_area.hpp"
#include "ui/canvas/signature_marks.hpp"
#include "ui/chrome/side_panel.hpp"
#include "ui/document_files/saving.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/open_worker/open_worker.hpp"
#include "ui/open_worker/opening.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/inspector_frames.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"
#include "ui/testing/worker_gate.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {
namespace {

using SignatureList = std::vector<sign::SignatureInfo>;

constexpr auto kLongest = std::chrono::seconds(60);

// One page with a signed signature field whose widget is on it.
std::string signed_pdf(const std::filesystem::path& path) {
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int page = pdf.reserve();
    const int field = pdf.reserve();
    pdf.set(field, fmt::format("<< /FT /Sig /T (approval) /V << /Type /Sig >> /Type /Annot "
                               "/Subtype /Widget /Rect [10 10 90 40] /P {} 0 R >>",
                               page));
    pdf.set(page, fmt::format("<< /Type /Page /Parent {} 0 R /MediaBox [0 0 200 100] "
                              "/Annots [{} 0 R] >>",
                              tree, field));
    pdf.set(tree, fmt::format("<< /Type /Pages /Kids [{} 0 R] /Count 1 >>", page));
    pdf.set(catalog, fmt::format("<< /Type /Catalog /Pages {} 0 R /AcroForm << /Fields [{} 0 R] "
                                 ">> >>",
                                 tree, field));
    const std::vector<std::uint8_t> bytes = pdf.finish(catalog);
    return testing::write_file(path, std::string(bytes.begin(), bytes.end()));
}

// The open's own hooks, with the open's check of the signatures held at
// `gate` on whichever thread runs it.
OpenHooks hooks_holding_the_check(std::shared_ptr<WorkerGate> gate) {
    OpenHooks hooks = default_open_hooks();
    hooks.open_session = [gate](const engine::OpenContext& context, std::string name,
                                std::optional<std::string> path, cos::SharedBytes bytes,
                                std::optional<std::string> password) -> OpenOutcome {
        OpenOutcome opened = engine::open_session(context, std::move(name), std::move(path),
                                                  std::move(bytes), std::move(password));
        if (opened) {
            const engine::Deferred<SignatureList> check = opened->signatures;
            opened->signatures = engine::Deferred<SignatureList>::later([gate, check] {
                gate->pass();
                return check.shared();
            });
        }
        return opened;
    };
    return hooks;
}

struct SignedOpen {
    TestFolder folder;
    AppFrames frames;
    App& app = frames.app;
    std::shared_ptr<WorkerGate> gate = std::make_shared<WorkerGate>();
    ReleaseAtEnd release{*gate};

    SignedOpen() {
        app.workspace.mode = WorkspaceMode::Read;
        app.workspace.side_panel = static_cast<std::uint8_t>(SidePanel::Signatures);
        auto started = OpenWorkerThread::start(hooks_holding_the_check(gate));
        EXPECT_TRUE(started.has_value());
        if (started) app.opening.open_worker = std::move(*started);
        frames.start();
    }
    const engine::Session& session() const { return app.documents.engine.sessions.at(0); }
};

TEST(OpeningViews, TheSignaturesShowAsPendingUntilTheWorkerHasCheckedThem) {
    SignedOpen open;
    open_paths(area_scope(open.app), signed_pdf(open.folder.path() / "signed.pdf"));
    ASSERT_TRUE(inspector_frames_until(open.frames, kLongest,
                                       [&] { return !open.app.documents.tabs.empty(); }));

    // The tab is there while the check waits at the gate, on the open worker.
    const std::optional<std::thread::id> checker = open.gate->reached_by(kLongest);
    ASSERT_TRUE(checker.has_value());
    EXPECT_NE(*checker, std::this_thread::get_id()) << "the interface thread checked them";
    const std::string pending = inspector_frame(open.frames);
    EXPECT_NE(pending.find("Checking signatures…"), std::string::npos) << pending;
    EXPECT_EQ(pending.find("This document has no signatures."), std::string::npos);
    EXPECT_FALSE(open.session().signatures.ready());
    const ThemePalette& palette = light_palette();
    ASSERT_TRUE(rail_facts(open.app.documents, open.app.workspace, open.app.docking,
                           open.app.panels, palette));
    EXPECT_FALSE(rail_facts(open.app.documents, open.app.workspace, open.app.docking,
                            open.app.panels, palette)
                     ->is_signed)
        << "not shown before the verdict";
    EXPECT_TRUE(signature_marks(open.session()).empty());

    // The worker wakes the interface with the verdict.
    open.gate->release();
    ASSERT_TRUE(inspector_frames_until(open.frames, kLongest,
                                       [&] { return open.session().signatures.ready(); }));
    const std::string checked = inspector_frame(open.frames);
    EXPECT_EQ(checked.find("Checking signatures…"), std::string::npos) << checked;
    EXPECT_EQ(checked.find("This document has no signatures."), std::string::npos) << checked;
    ASSERT_EQ(open.session().signatures->size(), 1u);
    EXPECT_TRUE(open.session().signatures->front().is_signed);
    EXPECT_TRUE(rail_facts(open.app.documents, open.app.workspace, open.app.docking,
                           open.app.panels, palette)
                    ->is_signed);
    EXPECT_EQ(signature_marks(open.session()).size(), 1u);
}

// While the verdicts are read, a save neither waits for them nor goes ahead
// without them; once they are there, it saves.
TEST(OpeningViews, ASaveWaitsForTheVerdictsWithoutBlocking) {
    SignedOpen open;
    const std::string path = signed_pdf(open.folder.path() / "signed.pdf");
    open_paths(area_scope(open.app), path);
    ASSERT_TRUE(inspector_frames_until(open.frames, kLongest,
                                       [&] { return !open.app.documents.tabs.empty(); }));
    ASSERT_TRUE(open.gate->reached_by(kLongest).has_value());
    const DocumentId document = open.app.documents.tabs[0].document_id;
    const std::string copy = (open.folder.path() / "copy.pdf").string();

    EXPECT_FALSE(save_tab(open.app.files.saves, area_scope(open.app), document, copy, true));
    ASSERT_TRUE(open.app.notice.notice.has_value());
    EXPECT_NE(open.app.notice.notice->find("Still checking the signatures"), std::string::npos)
        << *open.app.notice.notice;
    EXPECT_FALSE(std::filesystem::exists(copy));

    // The save waits for every view the open's worker reads, not only the
    // verdicts.
    open.gate->release();
    ASSERT_TRUE(inspector_frames_until(
        open.frames, kLongest, [&] { return engine::opening_views_ready(open.session()); }));
    EXPECT_TRUE(save_tab(open.app.files.saves, area_scope(open.app), document, copy, true));
    // Signed: the update is appended, the signed bytes stay as they were.
    const auto read = [](const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string original = read(path);
    const std::string saved = read(copy);
    ASSERT_GE(saved.size(), original.size());
    EXPECT_EQ(saved.substr(0, original.size()), original);
}

}  // namespace
}  // namespace ts::ui
