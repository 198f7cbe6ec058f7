// What one frame of the comments panel computes over a document of 20,000
// comments with 20,000 replies (a review status or checkmark on every
// other one): the search-free filtering with a status and a checkmark
// filter, each listed comment's status and checkmark, and the Author sort.
// Beside it, qpdf's JSON listing of the same file, the cheapest outside
// way to see every annotation once.
#include "ui/comments/comments_panel.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "annot/comment_list.hpp"
#include "cos/open.hpp"
#include "cos/testing/save_oracle.hpp"
#include "render/testing/pdf_builder.hpp"
#include "ui/comments/comment_filters.hpp"
#include "ui/comments/comment_threads.hpp"

namespace {

using namespace ts;

constexpr int kComments = 20000;
constexpr int kPages = 100;

const char* const kStates[] = {"/State (Accepted) /StateModel (Review)",
                               "/State (Marked) /StateModel (Marked)", "", ""};
const char* const kAuthors[] = {"Ann", "bob", "Cleo", "dan", "\xc3\x89mile"};

std::vector<std::uint8_t> reviewed_document() {
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    std::vector<std::string> annots(kPages);
    for (int i = 0; i < kComments; ++i) {
        const std::string n = std::to_string(i);
        const std::string y = std::to_string(10 + (i / kPages) % 700);
        const std::string rect =
            " /Rect [10 " + y + " 40 " + std::to_string(10 + (i / kPages) % 700 + 20) + "]";
        const int parent =
            pdf.add("<< /Type /Annot /Subtype /Square" + rect + " /NM (c" + n + ") /T (" +
                    kAuthors[i % 5] + ") /Contents (Comment " + n + ") /M (D:2024" +
                    std::to_string(100000 + i) + ") /C [1 0 " + std::to_string(i % 2) + "] >>");
        const int reply =
            pdf.add("<< /Type /Annot /Subtype /Text" + rect + " /IRT " + std::to_string(parent) +
                    " 0 R /T (Rev) " + kStates[i % 4] + " /Contents (Reply " + n + ") >>");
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

const std::vector<std::uint8_t>& document_bytes() {
    static const std::vector<std::uint8_t> bytes = reviewed_document();
    return bytes;
}

void BM_CommentsPanelFrame(benchmark::State& state) {
    const std::vector<std::uint8_t>& bytes = document_bytes();
    const cos::Document document =
        *cos::load_document(cos::share_bytes(cos::Bytes(bytes.begin(), bytes.end())),
                            cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    const std::vector<annot::CommentRecord> records = annot::read_comment_list(document);
    if (records.size() != 2 * kComments) state.SkipWithError("the comments were not all read");
    // Built once per change of the comment list, not per frame.
    const ui::CommentThreads threads = ui::index_comment_threads(records);
    const ui::CommentsDocument comments{records, &threads, {}, 0, {}};
    ui::CommentsPanelState panel;
    panel.sort_mode = ui::CommentSortMode::Author;
    panel.hidden_statuses = {"Rejected"};
    panel.hidden_checkmarks = {"Unchecked"};
    std::size_t shown = 0;
    for (auto _ : state) {
        const std::vector<std::size_t> listed = ui::listed_comments(comments, panel);
        std::size_t marked = 0;
        for (const std::size_t at : listed) {
            const auto replies = ui::comment_replies(comments, records[at]);
            marked += ui::review_status_of(records, replies).has_value();
            marked += ui::checked_of(records, replies);
        }
        shown = listed.size();
        benchmark::DoNotOptimize(marked);
    }
    state.counters["listed"] = static_cast<double>(shown);
}
BENCHMARK(BM_CommentsPanelFrame)->Unit(benchmark::kMillisecond);

// qpdf writing every object of the file as JSON, to /dev/null.
void BM_QpdfJsonListing(benchmark::State& state) {
    const std::vector<std::uint8_t>& bytes = document_bytes();
    const cos::testing::TempFile file(cos::Bytes(bytes.begin(), bytes.end()));
    const std::string command =
        "qpdf --json --json-key=qpdf " + file.path().string() + " > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("qpdf failed");
    }
}
BENCHMARK(BM_QpdfJsonListing)->Unit(benchmark::kMillisecond);

}  // namespace
