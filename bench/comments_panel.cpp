// One frame of the comments panel over a document of 20,000 comments with
// 20,000 replies (a review status or checkmark on every other one), under
// the Author sort and scrolled to the middle of the list: the frame as it
// comes while nothing changes, all 20,000 listed; and, with a status and a
// checkmark filter, the frame after the search changes (the list filtered
// and sorted again).
// Beside them, qpdf's JSON listing of the same file, the cheapest outside
// way to see every annotation once.
#include "ui/comments/comments_panel.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "annot/comment_list.hpp"
#include "cos/open.hpp"
#include "cos/testing/save_oracle.hpp"
#include "render/testing/pdf_builder.hpp"
#include "ui/comments/comment_rows.hpp"
#include "ui/canvas/comment_threads.hpp"
#include "ui/theme/palette.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace {

using namespace ts;
using ts::ui::testing::WidgetFrame;

constexpr int kComments = 20000;
constexpr int kPages = 100;

// Indexed by i % 4: one reply in four accepts its comment, one marks it, and the two empty entries
// leave plain replies without a state.
const char* const kStates[] = {"/State (Accepted) /StateModel (Review)",
                               "/State (Marked) /StateModel (Marked)", "", ""};
// Capital and small initials and one name with bytes outside ASCII give the Author sort more than
// plain letters to order. The hex escape ends at the m, which is not a hex digit.
const char* const kAuthors[] = {"Ann", "bob", "Cleo", "dan", "\xc3\x89mile"};

std::vector<std::uint8_t> reviewed_document() {
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    std::vector<std::string> annots(kPages);
    for (int i = 0; i < kComments; ++i) {
        const std::string n = std::to_string(i);
        // i / kPages is the comment's place on its page, 0 to 199, so y runs from 10 to 209.
        // Comment 12345 is number 123 on page index 45, at y = 133.
        const std::string y = std::to_string(10 + (i / kPages) % 700);
        const std::string rect =
            " /Rect [10 " + y + " 40 " + std::to_string(10 + (i / kPages) % 700 + 20) + "]";
        // The comment is added before its reply because the reply's /IRT needs the comment's
        // object number.
        const int parent =
            pdf.add("<< /Type /Annot /Subtype /Square" + rect + " /NM (c" + n + ") /T (" +
                    kAuthors[i % 5] + ") /Contents (Comment " + n + ") /M (D:2024" +
                    std::to_string(100000 + i) + ") /C [1 0 " + std::to_string(i % 2) + "] >>");
        const int reply =
            pdf.add("<< /Type /Annot /Subtype /Text" + rect + " /IRT " + std::to_string(parent) +
                    " 0 R /T (Rev) " + kStates[i % 4] + " /Contents (Reply " + n + ") >>");
        // Comments are dealt out to the pages in turn, so each page gets 200 comments and 200
        // replies, and every reply directly follows its comment in the page's list.
        annots[i % kPages] += std::to_string(parent) + " 0 R " + std::to_string(reply) + " 0 R ";
    }
    std::string kids;
    for (int p = 0; p < kPages; ++p) {
        kids +=
            std::to_string(pdf.add("<< /Type /Page /Parent " + std::to_string(tree) +
                                   " 0 R /MediaBox [0 0 612 792] /Annots [" + annots[p] + "] >>")) +
            " 0 R ";
    }
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " >>");
    return pdf.finish(catalog);
}

// The file is built on the first call and kept for the whole run, so all three benchmarks read the
// same bytes and the returned reference stays valid.
const std::vector<std::uint8_t>& document_bytes() {
    static const std::vector<std::uint8_t> bytes = reviewed_document();
    return bytes;
}

// Holds everything the panel keeps from one frame to the next. It must live across frames, because
// a panel made anew would have to build its list each time and the unchanged frame could not be
// measured.
struct PanelBench {
    WidgetFrame ui{false, ImVec2(360.0f, 900.0f)};
    std::vector<annot::CommentRecord> records;
    ui::CommentThreads threads;
    ui::CommentsPanelState panel;
    ui::CommentSelection selection;
    ui::CommentToolState tools{"Me", {}};
    ui::FrameKeys keys;
    std::optional<ui::CommentViewRequest> view;
    std::optional<ui::AttachmentRequest> attachment;
    // An int does not convert to a PageInfo, so the braces choose the count and value constructor:
    // 100 equal pages, not a list of two.
    std::vector<ui::PageInfo> pages{kPages, ui::PageInfo{0, 0, 612, 792, 612, 792, 0, "1"}};

    PanelBench() {
        const std::vector<std::uint8_t>& bytes = document_bytes();
        const cos::Document document =
            *cos::load_document(cos::share_bytes(cos::Bytes(bytes.begin(), bytes.end())),
                                cos::OpenCredentials::password(), cos::kFullDecodeLimit);
        records = annot::read_comment_list(document);
        // Built once per change of the comment list, not per frame.
        threads = ui::index_comment_threads(records);
        panel.sort_mode = ui::CommentSortMode::Author;
        // These filters are the starting state, which the search benchmark keeps and the plain
        // frame benchmark clears. No reply in the built document has the state Rejected.
        panel.hidden_statuses = {"Rejected"};
        panel.hidden_checkmarks = {"Unchecked"};
        panel.search = "";
    }
    // The keys begin their frame before the panel can ask for them. The document and inputs are
    // put together again each time, but refer to the records, threads and state that stay in this
    // object.
    void frame() {
        keys.begin_frame();
        ui.frame([&] {
            ImGui::BeginChild("scroll", ImVec2(0, 0));
            const ui::CommentsDocument document{records, &threads, pages, 0, {}};
            ui::CommentsPanelInputs in{ui::theme_palette(ImGui::GetCurrentContext()),
                                       document,
                                       panel,
                                       selection,
                                       tools,
                                       keys,
                                       view,
                                       attachment,
                                       true,
                                       {}};
            benchmark::DoNotOptimize(ui::comments_panel(in));
            ImGui::EndChild();
        });
    }
    // Needs at least one frame() before it, because the column's end comes from rows the panel has
    // already laid out. Both callers draw one first.
    void scroll_to_middle() {
        ui.frame([&] {
            // The same name and parent as in frame() address the same child window, so the scroll
            // position set here belongs to the window the panel is drawn in.
            ImGui::BeginChild("scroll", ImVec2(0, 0));
            ImGui::SetScrollY(panel.rows.get().column.end / 2);
            ImGui::EndChild();
        });
        for (int i = 0; i < 3; ++i) frame();
    }
};

// Every one of the 20,000 comments listed.
void BM_CommentsPanelFrame(benchmark::State& state) {
    PanelBench bench;
    bench.panel.hidden_statuses.clear();
    bench.panel.hidden_checkmarks.clear();
    // Every comment brings one reply, so 40,000 records are expected. Fewer would make the panel
    // look faster than it is.
    if (bench.records.size() != 2 * kComments)
        state.SkipWithError("the comments were not all read");
    bench.frame();
    bench.scroll_to_middle();
    for (auto _ : state) bench.frame();
    // Reports how many rows the list really holds, so a filter left on by mistake shows up beside
    // the time.
    state.counters["listed"] = static_cast<double>(bench.panel.rows.get().listed.size());
}
BENCHMARK(BM_CommentsPanelFrame)->Unit(benchmark::kMicrosecond);

void BM_CommentsPanelFrameAfterASearch(benchmark::State& state) {
    PanelBench bench;
    bench.frame();
    bench.scroll_to_middle();
    // Flips on each pass, so the search goes \"c\", empty, \"c\" and so on. Setting the same text
    // twice would leave the list unchanged and time the cheap frame instead.
    bool typed = false;
    for (auto _ : state) {
        *bench.panel.search = (typed = !typed) ? "c" : "";
        bench.frame();
    }
}
BENCHMARK(BM_CommentsPanelFrameAfterASearch)->Unit(benchmark::kMillisecond);

// qpdf writing every object of the file as JSON, to /dev/null.
void BM_QpdfJsonListing(benchmark::State& state) {
    const std::vector<std::uint8_t>& bytes = document_bytes();
    // The temporary file has to stay in scope until the loop ends, since each run of qpdf opens it
    // again by its path.
    const cos::testing::TempFile file(cos::Bytes(bytes.begin(), bytes.end()));
    const std::string command =
        "qpdf --json --json-key=qpdf " + file.path().string() + " > /dev/null";
    for (auto _ : state) {
        // The time includes starting a shell and the program. Any status but 0 counts as failure,
        // including the one qpdf returns for mere warnings.
        if (std::system(command.c_str()) != 0) state.SkipWithError("qpdf failed");
    }
}
BENCHMARK(BM_QpdfJsonListing)->Unit(benchmark::kMillisecond);

}  // namespace
