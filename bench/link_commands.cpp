// "Create links from URLs" on 500 pages of text, each with two addresses in
// its lines (text capture, the address search, one edit of 1,000 links),
// beside MuPDF extracting the text of the same pages. One run each: the
// command links the addresses once.
#include <benchmark/benchmark.h>
extern "C" {
#include <mupdf/fitz.h>
}

#include <string>

#include "engine/open_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "engine/web_links.hpp"
#include "ui/app/app.hpp"
#include "ui/links/link_area.hpp"

namespace {

using namespace ts;

// Sets the pages built, the links expected and the pages MuPDF reads, so the two benchmarks stay
// the same size.
constexpr int kPages = 500;

// Built on the first call and kept for the process, so both benchmarks read the same bytes. Each
// calls it outside its timed part, which keeps the building out of the results.
const std::vector<std::uint8_t>& text_file() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<render::fixtures::TestPage> pages;
        for (int p = 0; p < kPages; ++p) {
            std::string content;
            for (int line = 0; line < 40; ++line) {
                std::string text = "Line " + std::to_string(line) + " of the report on page " +
                                   std::to_string(p + 1);
                if (line == 5) text += " at https://example.org/page/" + std::to_string(p);
                if (line == 30) text += " or write to desk" + std::to_string(p) + "@example.com";
                content += "BT /F1 10 Tf 40 " + std::to_string(760 - line * 18) + " Td (" + text +
                           ") Tj ET ";
            }
            pages.push_back({"/MediaBox [0 0 612 792]", engine::testing::kHelvetica, content});
        }
        return render::fixtures::make_pdf(pages);
    }();
    return bytes;
}

void BM_CreateLinksFromUrls(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Each round needs a new app and a newly opened file: the command leaves its links in the
        // session, so a second run there would start from a different state.
        ui::App app = ui::default_app();
        // The search runs in the command, as headless runs have it.
        app.synchronous_work = true;
        const auto opened = engine::open_session_guarded(
            app.documents.engine, "report.pdf", std::nullopt,
            cos::share_bytes(cos::Bytes(text_file().begin(), text_file().end())), std::nullopt);
        if (!opened) {
            state.SkipWithError("the file did not open");
            break;
        }
        const engine::DocumentId id = *opened;
        // The command is handed the app's scope and not the id, so the document has to be the
        // active tab before the clock restarts.
        app.documents.tabs.push_back(
            ui::new_tab(id, ui::session_pages(*engine::find_session(app.documents.engine, id)),
                        app.documents.default_view));
        app.documents.active_tab = 0;
        state.ResumeTiming();
        ui::find_area_command(ui::link_commands(), "edit.links_from_urls")
            ->run(app.web_link_search, ui::area_scope(app), {});
        state.PauseTiming();
        const std::size_t links =
            engine::session_links(*engine::find_session(app.documents.engine, id)).size();
        // Two addresses on each of 500 pages must give 1,000 links; a search that misses some
        // fails here instead of looking fast.
        if (links != 2 * std::size_t{kPages}) state.SkipWithError("wrong number of links");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateLinksFromUrls)->Unit(benchmark::kMillisecond)->Iterations(1);

// The file is opened once, before the loop; a round loads each page, extracts its text and counts
// the lines, with no address search and no links made.
void BM_MupdfTextOfPages(benchmark::State& state) {
    const std::vector<std::uint8_t>& bytes = text_file();
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_register_document_handlers(ctx);
    fz_buffer* buffer = fz_new_buffer_from_copied_data(ctx, bytes.data(), bytes.size());
    fz_stream* stream = fz_open_buffer(ctx, buffer);
    fz_document* doc = fz_open_document_with_stream(ctx, "application/pdf", stream);
    for (auto _ : state) {
        std::size_t lines = 0;
        for (int p = 0; p < kPages; ++p) {
            fz_page* page = fz_load_page(ctx, doc, p);
            fz_stext_page* text = fz_new_stext_page_from_page(ctx, page, nullptr);
            // Blocks can also be images, and u is a union, so the type is tested before u.t is
            // read.
            for (fz_stext_block* b = text->first_block; b; b = b->next)
                if (b->type == FZ_STEXT_BLOCK_TEXT)
                    for (fz_stext_line* l = b->u.t.first_line; l; l = l->next) ++lines;
            fz_drop_stext_page(ctx, text);
            fz_drop_page(ctx, page);
        }
        benchmark::DoNotOptimize(lines);
    }
    // The context goes last because each of the other drops needs it.
    fz_drop_document(ctx, doc);
    fz_drop_stream(ctx, stream);
    fz_drop_buffer(ctx, buffer);
    fz_drop_context(ctx);
}
BENCHMARK(BM_MupdfTextOfPages)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
