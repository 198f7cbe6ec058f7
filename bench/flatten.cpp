// Flattening the comments of 1,000 pages with ten comments each, of one
// page with N comments, and of 100,000 comments of every kind over about a
// thousand pages, beside qpdf's annotation flattening of the same files.
// Both open the file from memory, flatten every page and write the result
// to memory. The mixed comments are also flattened through the engine as
// the interface runs it: open, the edit, and the save with its check.
#include "edit/flatten.hpp"

// qpdf's headers without the old PointerHolder interface.
#define POINTERHOLDER_TRANSITION 4
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <string>
#include <vector>

#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "engine/edit_history.hpp"
#include "engine/open_session.hpp"
#include "engine/save_session.hpp"
#include "render/testing/pdf_builder.hpp"

namespace {

using namespace ts;

// BM_FlattenPages checks its result against the product of these two, 10,000, and the item rates
// are worked out from it, so sample() has to be built with the same values.
constexpr int kPages = 1000;
constexpr int kCommentsPerPage = 10;

// Catalog 1, page tree 2, one shared page content 3; each page has its
// own object, ten square comments and their ten appearance streams.
std::string many_comments(int pages_count = kPages, int comments_per_page = kCommentsPerPage) {
    // Object n is bodies[n - 1], and the references written below lean on that, so an entry can't
    // be inserted or moved without shifting them. The page tree holds its place as an empty
    // string, since its list of kids is known only after the loop.
    std::vector<std::string> bodies{
        "<< /Type /Catalog /Pages 2 0 R >>", "",
        "<< /Length 25 >>\nstream\n0 0 1 rg 10 10 50 50 re f\nendstream"};
    std::string kids;
    for (int p = 0; p < pages_count; ++p) {
        // The number this page gets when it is pushed, as nothing else is pushed before it. After
        // the three shared objects the first page is 4; with ten comments a page takes 21 numbers,
        // so the second is 25.
        const std::size_t page = bodies.size() + 1;
        kids += fmt::format("{} 0 R ", page);
        std::string annots;
        for (int c = 0; c < comments_per_page; ++c) {
            // Each comment is followed directly by its appearance, hence the step of two: on page
            // 4 the comments are 5, 7, 9 and so on, the appearances 6, 8, 10. The loop further
            // down has to push them in that order.
            annots += fmt::format("{} 0 R ", page + 1 + 2 * c);
        }
        bodies.push_back(fmt::format(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 3 0 R /Annots [{}] >>",
            annots));
        for (int c = 0; c < comments_per_page; ++c) {
            // Ten places from 20 to 515, so the rightmost square ends at 565 on a page 612 wide.
            // Comment 10 lands on the place of comment 0 again, which means that on a page with
            // thousands of comments the squares lie on top of each other.
            const int x = 20 + c % 10 * 55;
            // The size is read before the push, when it is one less than this comment's own
            // number, so adding 2 names the object after it. For comment 5 the vector holds 4
            // entries and /N becomes 6 0 R.
            bodies.push_back(
                fmt::format("<< /Type /Annot /Subtype /Square /Rect [{} 100 {} 160] /C [1 0 0] "
                            "/AP << /N {} 0 R >> >>",
                            x, x + 50, bodies.size() + 2));
            // The form's box is 50 by 60, the size of the /Rect, so the drawing needs no scaling.
            // The stroke is 2 wide and its path runs one unit inside the box, so it just reaches
            // the edge without being clipped.
            const std::string data = "1 0 0 RG 2 w 1 1 48 58 re S";
            bodies.push_back(fmt::format(
                "<< /Type /XObject /Subtype /Form /BBox [0 0 50 60] /Length {} >>\nstream\n{}\n"
                "endstream",
                data.size(), data));
        }
    }
    bodies[1] = fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, pages_count);
    std::string out = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // Taken before the object is appended, so the offset points at the first digit of its "n 0
        // obj" line, where the cross-reference table has to lead.
        offsets.push_back(out.size());
        out += fmt::format("{} 0 obj\n{}\nendobj\n", i + 1, bodies[i]);
    }
    const std::size_t xref = out.size();
    out += fmt::format("xref\n0 {}\n0000000000 65535 f \n", bodies.size() + 1);
    // An entry of this table is exactly 20 bytes, because readers find entry n by multiplying. The
    // space before the newline is one of those bytes and can't be dropped.
    for (std::size_t offset : offsets) out += fmt::format("{:010} 00000 n \n", offset);
    // /Size is one more than the highest object number, as the free entry for object 0 counts too:
    // 1,000 pages of ten comments make 21,003 objects and a /Size of 21004.
    out += fmt::format("trailer\n<< /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n",
                       bodies.size() + 1, xref);
    return out;
}

// A file as a reviewed document has its comments: `total` of them of every
// kind, spread unevenly over pages with content of their own. Notes with
// pop-ups and replies, text boxes, highlights, ink, stamps, lines and
// shapes, about half of them saved with an appearance stream and the others
// without (the flattening draws those first).
std::string mixed_comments(int total) {
    render::fixtures::PdfBuilder pdf;
    // Both numbers are needed before their bodies can be written: each page names the tree as its
    // parent, while the tree lists pages that don't exist yet. The bodies are set after the loop.
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    auto ref = [](int n) { return std::to_string(n) + " 0 R"; };
    // Adds a new stream object on each call and returns only the /AP entry to splice into the
    // comment, so no two comments share an appearance. The box of 40 by 20 is the size of the
    // comments' rectangles.
    auto appearance = [&](const std::string& data, const std::string& resources = "") {
        return " /AP << /N " +
               ref(pdf.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 40 20]" + resources,
                                  data)) +
               " >>";
    };
    std::string kids;
    int pages = 0;
    // The inner loop advances `made`, this one only counts pages. A page takes at least one
    // comment while any are left, so the loop ends, with the last page holding whatever remains.
    for (int made = 0; made < total; ++pages) {
        // Worked from left to right, (pages * 37) % 161, which gives 20 to 180 comments a page:
        // 20, 57, 94, 131, 168, then 44. Over 161 pages each value comes up once and the mean is
        // 100, so 100,000 comments fill about a thousand pages.
        const int on_page = std::min(total - made, 20 + pages * 37 % 161);
        // Reserved before the comments are built, as their /P points back to the page; its body is
        // set once the /Annots list is complete.
        const int page = pdf.reserve();
        kids += ref(page) + " ";
        const int contents = pdf.add_stream(
            "",
            fmt::format("BT /F1 11 Tf 72 720 Td (Page {} of a reviewed report) Tj ET", pages + 1));
        std::string annots;
        // Back to 0 on each page, so a reply can only point to a note on its own page. No real
        // object has the number 0, so it can stand for "no note yet".
        int last_note = 0;
        for (int c = 0; c < on_page; ++c, ++made) {
            // x stays within 30 to 549 and y within 40 to 739, so with 40 by 20 added the
            // rectangle is still inside the 612 by 792 page.
            const int x = 30 + c * 53 % 520, y = 40 + c * 97 % 700;
            const std::string rect = fmt::format("/Rect [{} {} {} {}]", x, y, x + 40, y + 20);
            const std::string common = fmt::format(
                "/Type /Annot {} /P {} /M (D:20260101120000Z) /T (Reviewer {}) "
                "/NM (c{}) /Contents (Comment {} on page {})",
                rect, ref(page), made % 7, made, made, pages + 1);
            std::string body;
            // `made` runs on across pages, so pages start at different kinds: the second page
            // begins at comment 20, which is kind 6. Kinds 0, 2, 5, 7, 8 and 11 carry an
            // appearance, six of the fourteen.
            switch (made % 14) {
                case 0: {
                    // The note and its pop-up name each other through /Popup and /Parent, so the
                    // note's number has to exist before either body is written.
                    last_note = pdf.reserve();
                    const int popup = pdf.add(fmt::format(
                        "<< /Type /Annot /Subtype /Popup /Rect [{} {} {} {}] /Parent {} >>", x + 40,
                        y - 60, x + 200, y + 20, ref(last_note)));
                    pdf.set(last_note, "<< /Subtype /Text " + common +
                                           " /Name /Comment /C [1 0.82 0] /Popup " + ref(popup) +
                                           appearance("1 0.82 0 rg 0 0 20 20 re f") + " >>");
                    annots += ref(last_note) + " " + ref(popup) + " ";
                    // Goes on to the next comment, with `made` still advanced, and skips the
                    // shared add below the switch, which would write this comment again. The
                    // pop-up is not counted in `made`: 100,000 comments bring 7,143 pop-ups on
                    // top.
                    continue;
                }
                case 1:
                    body = "/Subtype /Text /Name /Note /C [0 0.5 1]";
                    break;
                case 2:
                    body = "/Subtype /FreeText /DA (0 g /Helv 10 Tf)" +
                           appearance("BT /Helv 10 Tf 2 6 Td (Box) Tj ET",
                                      " /Resources << /Font << /Helv << /Type /Font /Subtype "
                                      "/Type1 /BaseFont /Helvetica >> >> >>");
                    break;
                case 3:
                    body = "/Subtype /FreeText /DA (0 0 1 rg /Helv 10 Tf)";
                    break;
                case 4:
                    // The corners go top left, top right, bottom left, bottom right, not around
                    // the outline. With x = 30 and y = 40 that is 30 60 70 60 30 40 70 40.
                    body = fmt::format(
                        "/Subtype /Highlight /C [1 1 0] /QuadPoints [{0} {3} {1} {3} "
                        "{0} {2} {1} {2}]",
                        x, x + 40, y, y + 20);
                    break;
                case 5:
                    body = "/Subtype /Highlight /C [1 1 0]" + appearance("1 1 0 rg 0 0 40 20 re f");
                    break;
                case 6:
                    body = fmt::format("/Subtype /Ink /C [1 0 0] /InkList [[{} {} {} {} {} {}]]", x,
                                       y, x + 20, y + 15, x + 40, y + 5);
                    break;
                case 7:
                    body = "/Subtype /Ink /C [1 0 0]" + appearance("1 0 0 RG 0 0 m 40 20 l S");
                    break;
                case 8:
                    body = "/Subtype /Stamp /Name /Approved" +
                           appearance("0 0.6 0 RG 2 w 1 1 38 18 re S");
                    break;
                case 9:
                    body = fmt::format("/Subtype /Line /C [0 0 1] /L [{} {} {} {}]", x, y, x + 40,
                                       y + 20);
                    break;
                case 10:
                    body = "/Subtype /Square /C [1 0 0]";
                    break;
                case 11:
                    body = "/Subtype /Circle /C [0 0 1]" + appearance("0 0 1 RG 20 10 m 40 10 l S");
                    break;
                case 12:
                    body = fmt::format("/Subtype /Polygon /C [0 1 0] /Vertices [{} {} {} {} {} {}]",
                                       x, y, x + 40, y, x + 20, y + 20);
                    break;
                default:
                    // Kind 13 replies to the latest note on the page. On the first page comment 13
                    // answers comment 0; on the second, comment 27 comes before any note, so it is
                    // written without /IRT as a note of its own.
                    body = "/Subtype /Text /Name /Comment" +
                           (last_note ? " /IRT " + ref(last_note) : std::string());
                    break;
            }
            annots += ref(pdf.add("<< " + body + " " + common + " >>")) + " ";
        }
        pdf.set(page, "<< /Type /Page /Parent " + ref(tree) +
                          " /MediaBox [0 0 612 792] /Resources << /Font << /F1 << /Type /Font "
                          "/Subtype /Type1 /BaseFont /Helvetica >> >> >> /Contents " +
                          ref(contents) + " /Annots [" + annots + "] >>");
    }
    pdf.set(tree, fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, pages));
    pdf.set(catalog, "<< /Type /Catalog /Pages " + ref(tree) + " >>");
    const std::vector<std::uint8_t> bytes = pdf.finish(catalog);
    return {bytes.begin(), bytes.end()};
}

// Built on the first call and kept until exit, so the engine and qpdf read the same bytes and the
// reference stays valid between benchmarks.
const std::string& sample() {
    static const std::string file = many_comments();
    return file;
}

void BM_FlattenPages(benchmark::State& state) {
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(sample().begin(), sample().end()));
    std::vector<std::uint64_t> pages(kPages);
    // Page indexes count from 0 here, unlike the object numbers in the file.
    for (int i = 0; i < kPages; ++i) pages[i] = static_cast<std::uint64_t>(i);
    for (auto _ : state) {
        // Flattening changes the document, so each iteration needs a fresh one from the shared
        // bytes. The parsing is therefore part of the time, as it is in qpdf_flattened.
        auto document =
            cos::load_document(bytes, cos::OpenCredentials::password(), cos::kFullDecodeLimit);
        auto count = edit::flatten_pages(*document, pages, edit::CommentScope::AllComments, true);
        // A count that is too low would make the run look fast, so it is an error like a failed
        // call. SkipWithError doesn't leave the loop by itself; the break has to.
        if (!count || *count != static_cast<std::size_t>(kPages * kCommentsPerPage)) {
            state.SkipWithError("flattening failed");
            break;
        }
        auto saved = cos::save_document(*document, cos::SaveOptions{});
        benchmark::DoNotOptimize(saved);
    }
    state.SetItemsProcessed(state.iterations() * kPages * kCommentsPerPage);
}
BENCHMARK(BM_FlattenPages)->Unit(benchmark::kMillisecond);

void BM_FlattenOnePage(benchmark::State& state) {
    const int comments = static_cast<int>(state.range(0));
    // The file is built before the loop and stays out of the time. Its one page has the index 0,
    // whatever the number of comments.
    const std::string file = many_comments(1, comments);
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(file.begin(), file.end()));
    const std::vector<std::uint64_t> pages{0};
    for (auto _ : state) {
        auto document =
            cos::load_document(bytes, cos::OpenCredentials::password(), cos::kFullDecodeLimit);
        auto count = edit::flatten_pages(*document, pages, edit::CommentScope::AllComments, true);
        if (!count || *count != static_cast<std::size_t>(comments)) {
            state.SkipWithError("flattening failed");
            break;
        }
        auto saved = cos::save_document(*document, cos::SaveOptions{});
        benchmark::DoNotOptimize(saved);
    }
}
// Each size is ten times the one before, so a cost that grows in step with the comments shows
// times about ten times as long, and anything steeper stands out.
BENCHMARK(BM_FlattenOnePage)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// qpdf's flattening of a file in memory, written back to memory.
std::shared_ptr<Buffer> qpdf_flattened(const std::string& file) {
    QPDF pdf;
    // qpdf reads from this memory without copying it, so `file` has to outlive `pdf`. The name is
    // only used in messages.
    pdf.processMemoryFile("sample", file.data(), file.size());
    QPDFPageDocumentHelper(pdf).flattenAnnotations();
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.write();
    // The buffer exists only after write() on a writer set to memory output. The shared pointer
    // keeps it alive once the writer and the document are gone.
    return writer.getBufferSharedPointer();
}

void BM_QpdfFlattenAnnotations(benchmark::State& state) {
    for (auto _ : state) {
        std::shared_ptr<Buffer> out = qpdf_flattened(sample());
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * kPages * kCommentsPerPage);
}
BENCHMARK(BM_QpdfFlattenAnnotations)->Unit(benchmark::kMillisecond);

constexpr int kMixedComments = 100'000;

const std::string& mixed_sample() {
    static const std::string file = mixed_comments(kMixedComments);
    return file;
}

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The two steps a user waits for, flattening every page and saving, each
// timed apart; the time is the two together.
void BM_FlattenMixedComments(benchmark::State& state) {
    const std::string& file = mixed_sample();
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(file.begin(), file.end()));
    double flatten = 0, save = 0;
    std::size_t drawn = 0;
    for (auto _ : state) {
        // Loading and listing the pages come before the clock starts. The document and the saved
        // result are destroyed after SetIterationTime, so freeing them isn't measured either.
        auto document =
            cos::load_document(bytes, cos::OpenCredentials::password(), cos::kFullDecodeLimit);
        // The number of pages follows from how the comments were spread, so it is asked of the
        // document instead of being a constant.
        std::vector<std::uint64_t> pages(cos::shared_pages(*document)->size());
        for (std::size_t i = 0; i < pages.size(); ++i) pages[i] = i;
        const Clock::time_point start = Clock::now();
        auto count = edit::flatten_pages(*document, pages, edit::CommentScope::AllComments, true);
        // Returning ends the benchmark at once, so a failed run reports no counters.
        if (!count) return state.SkipWithError("flattening failed");
        const Clock::time_point between = Clock::now();
        auto saved = cos::save_document(*document, cos::SaveOptions{});
        if (!saved) return state.SkipWithError("the save failed");
        flatten += std::chrono::duration<double>(between - start).count();
        save += seconds_since(between);
        drawn = *count;
        // With UseManualTime this value is what the report shows, and it has to be set in each
        // iteration that completes.
        state.SetIterationTime(seconds_since(start));
    }
    const auto iterations = static_cast<double>(state.iterations());
    // The sums are in seconds over all iterations, so dividing by their number and multiplying by
    // 1e3 gives the mean in milliseconds. `drawn` is just the count of the last iteration.
    state.counters["flatten_ms"] = flatten / iterations * 1e3;
    state.counters["save_ms"] = save / iterations * 1e3;
    state.counters["drawn"] = static_cast<double>(drawn);
}
BENCHMARK(BM_FlattenMixedComments)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// The same file as the interface takes it, each step timed apart: opening
// the session, the Flatten edit (prepared, run on its worker, finished) and
// the save that follows (write, its check, read back, adopt).
void BM_FlattenMixedCommentsInSession(benchmark::State& state) {
    const std::string& file = mixed_sample();
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(file.begin(), file.end()));
    constexpr auto kLater = engine::SignatureRecheck::Later;
    double open = 0, edit = 0, save = 0;
    for (auto _ : state) {
        // A new engine for each iteration, so that no session with already flattened pages is
        // carried over. It is made before the clock starts.
        engine::Engine engine;
        // Returns the same number on each call, so whatever takes its time from this hook gets the
        // same value in both iterations.
        engine.now_hook = [] { return std::int64_t{1'700'000'000}; };
        const Clock::time_point start = Clock::now();
        auto id =
            engine::open_session_guarded(engine, "mixed.pdf", std::nullopt, bytes, std::nullopt);
        if (!id) return state.SkipWithError("the file did not open");
        const Clock::time_point opened = Clock::now();
        auto prepared = engine::prepare_edit(engine, *id, engine::edits::Flatten{true, true});
        if (!prepared) return state.SkipWithError("the flattening was refused");
        // Called directly on the benchmark's own thread, so the edit time holds the three steps
        // but no hand-over to a worker. The order is fixed: finishing moves from `prepared`, which
        // can't be used afterwards.
        engine::run_prepared_edit(*prepared);
        if (!engine::finish_prepared_edit(engine, std::move(*prepared), kLater))
            return state.SkipWithError("the flattening failed");
        const Clock::time_point flattened = Clock::now();
        auto prepared_save = engine::prepare_save(engine, *id, false);
        if (!prepared_save) return state.SkipWithError("the save was refused");
        auto written = engine::write_prepared_save(*prepared_save);
        if (!written) return state.SkipWithError("the save failed");
        // The check comes before the read back, so bytes that fail it are neither reopened nor
        // adopted.
        if (!engine::verify_prepared_save(*prepared_save, *written))
            return state.SkipWithError("the check failed");
        auto reopened = engine::reopen_prepared_save(*prepared_save, *written);
        if (!reopened) return state.SkipWithError("the read back failed");
        // Has to happen before the adopt, which moves the reopened document away; the views read
        // from it are handed over in the same call.
        std::optional<engine::SavedViews> views =
            engine::read_saved_views(*prepared_save, **reopened);
        if (!engine::adopt_saved_document(engine, *id, *written, std::move(*reopened), "mixed.pdf",
                                          kLater, std::move(views)))
            return state.SkipWithError("the adopt failed");
        open += std::chrono::duration<double>(opened - start).count();
        edit += std::chrono::duration<double>(flattened - opened).count();
        save += seconds_since(flattened);
        state.SetIterationTime(seconds_since(start));
    }
    // The three means add up to almost the whole reported time, as each step starts at the clock
    // reading that ended the one before.
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["open_ms"] = open / iterations * 1e3;
    state.counters["flatten_ms"] = edit / iterations * 1e3;
    state.counters["save_ms"] = save / iterations * 1e3;
}
BENCHMARK(BM_FlattenMixedCommentsInSession)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);

// qpdf draws only the comments saved with an appearance.
void BM_QpdfFlattenMixedComments(benchmark::State& state) {
    const std::string& file = mixed_sample();
    // The time covers parsing, flattening and writing together, while BM_FlattenMixedComments
    // leaves the loading out of its own.
    for (auto _ : state) {
        std::shared_ptr<Buffer> out = qpdf_flattened(file);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_QpdfFlattenMixedComments)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
