// Small files of the shapes whose first page took ten times MuPDF's time:
// from the bytes to the first page's pixels as the program gets there (a
// session opened, its render pool drawing page 1 at zoom 1), beside MuPDF
// opening the same bytes and drawing that page in the same run. Each
// iteration times both sides one after the other; "ratio" is the quotient
// of their totals.
extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/open_session.hpp"
#include "render/testing/pdf_builder.hpp"
#include "renderpool/poll_render_pool.hpp"
#include "text/testing/benchmark_pages.hpp"

namespace {

using namespace ts;
using render::fixtures::PdfBuilder;

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

const std::string kText =
    "BT /F1 11 Tf 14 TL 72 720 Td (A plain page of a few lines of text.) ' "
    "(The second line, and a third below it.) ' (The end.) ' ET";
const std::string kFont =
    "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
    ">> >> >>";

// One letter page; `catalog_entries` and `trailer_entries` add to the
// catalog and the trailer.
std::string one_page_file(const std::string& catalog_entries = "",
                          const std::string& trailer_entries = "",
                          const std::string& resources = kFont) {
    PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int contents = pdf.add_stream("", kText);
    const int page =
        pdf.add("<< /Type /Page /Parent " + ref(tree) + " /MediaBox [0 0 612 792] /Resources " +
                resources + " /Contents " + ref(contents) + " >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + ref(page) + "] /Count 1 >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + ref(tree) + " " + catalog_entries + " >>");
    const std::vector<std::uint8_t> bytes = pdf.finish(catalog);
    std::string out(bytes.begin(), bytes.end());
    if (!trailer_entries.empty()) {
        const std::size_t at = out.rfind("/Root");
        out.insert(at, trailer_entries + " ");
    }
    return out;
}

// An update appended after the file that gives page 1 a new content stream
// whose /Length runs past its data, and a cross-reference table whose
// offsets are off, so the reader must find the objects by scanning.
std::string appended_damaged_stream() {
    std::string out = one_page_file();
    const std::size_t contents_at = out.size();
    const std::string more = "BT /F1 11 Tf 72 600 Td (Added by an update.) Tj ET";
    out += "5 0 obj\n<< /Length 4000 >>\nstream\n" + more + "\nendstream\nendobj\n";
    const std::size_t page_at = out.size();
    out += "4 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources " + kFont +
           " /Contents [3 0 R 5 0 R] >>\nendobj\n";
    const std::size_t xref = out.size();
    const auto offset = [](std::size_t at) {
        std::string digits = std::to_string(at + 7);
        return std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
    };
    const std::size_t previous = std::stoul(out.substr(out.find("startxref") + 10));
    out += "xref\n4 2\n" + offset(page_at) + offset(contents_at) +
           "trailer\n<< /Size 6 /Root 1 0 R /Prev " + std::to_string(previous) +
           " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

// A file that ends inside a literal string: its last object, a document
// information dictionary, is cut off, and with it the trailer.
std::string unterminated_literal_at_end() {
    std::string out = one_page_file();
    out += "6 0 obj\n<< /Title (A title that never ends";
    return out;
}

// A trailer /ID of two 4,000-byte strings.
std::string long_id() {
    const std::string part(8000, 'a');
    return one_page_file("", "/ID [<" + part + "> <" + part + ">]");
}

// An outline whose items lead back to the first: /Next and /First in a loop.
std::string outline_loop() {
    PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int outlines = pdf.reserve();
    const int first = pdf.reserve();
    const int second = pdf.reserve();
    const int contents = pdf.add_stream("", kText);
    const int page =
        pdf.add("<< /Type /Page /Parent " + ref(tree) + " /MediaBox [0 0 612 792] /Resources " +
                kFont + " /Contents " + ref(contents) + " >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + ref(page) + "] /Count 1 >>");
    pdf.set(outlines,
            "<< /Type /Outlines /First " + ref(first) + " /Last " + ref(second) + " /Count 2 >>");
    pdf.set(first, "<< /Title (One) /Parent " + ref(outlines) + " /Next " + ref(second) +
                       " /First " + ref(second) + " /Dest [" + ref(page) + " /Fit] >>");
    pdf.set(second, "<< /Title (Two) /Parent " + ref(first) + " /Next " + ref(first) + " /Prev " +
                        ref(first) + " /First " + ref(first) + " /Dest [" + ref(page) +
                        " /Fit] >>");
    pdf.set(catalog,
            "<< /Type /Catalog /Pages " + ref(tree) + " /Outlines " + ref(outlines) + " >>");
    const std::vector<std::uint8_t> bytes = pdf.finish(catalog);
    return {bytes.begin(), bytes.end()};
}

// Page 1 with 50,000 annotations of `subtype` on one spot `rect`, none with
// an appearance of its own.
std::string crowded_spot(const std::string& subtype, const std::string& rect,
                         const std::string& entries) {
    PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int page = pdf.reserve();
    const int contents = pdf.add_stream("", kText);
    std::string annots;
    for (int i = 0; i < 50'000; ++i) {
        annots += ref(pdf.add("<< /Type /Annot /Subtype /" + subtype + " /Rect [" + rect + "] " +
                              "/Contents (Note " + std::to_string(i) + ") /P " + ref(page) + " " +
                              entries + " >>")) +
                  " ";
    }
    pdf.set(page, "<< /Type /Page /Parent " + ref(tree) + " /MediaBox [0 0 612 792] /Resources " +
                      kFont + " /Contents " + ref(contents) + " /Annots [" + annots + "] >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + ref(page) + "] /Count 1 >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + ref(tree) + " >>");
    const std::vector<std::uint8_t> bytes = pdf.finish(catalog);
    return {bytes.begin(), bytes.end()};
}

struct Shape {
    const char* name;
    std::string (*make)();
};

const Shape kShapes[] = {
    {"plain_page", [] { return one_page_file(); }},
    {"appended_damaged_stream", appended_damaged_stream},
    {"unterminated_literal_at_end", unterminated_literal_at_end},
    {"long_id", long_id},
    {"outline_loop", outline_loop},
    {"notes_on_one_spot", [] { return crowded_spot("Text", "100 500 120 520", "/Name /Comment"); }},
    {"free_texts_on_one_spot",
     [] { return crowded_spot("FreeText", "100 500 300 540", "/DA (/Helv 12 Tf 0 g)"); }},
    // A TrueType font named but not embedded, as office programs write them.
    {"unembedded_truetype",
     [] {
         return one_page_file("", "",
                              "<< /Font << /F1 << /Type /Font /Subtype /TrueType /BaseFont /Arial "
                              "/FirstChar 32 /LastChar 126 /Encoding /WinAnsiEncoding >> >> >>");
     }},
};

// Waits for the pool's results without polling on a timer.
struct ResultSignal {
    std::mutex mutex;
    std::condition_variable woken;
    bool wake = false;
    void notify() {
        {
            std::lock_guard lock(mutex);
            wake = true;
        }
        woken.notify_one();
    }
    void wait() {
        std::unique_lock lock(mutex);
        woken.wait_for(lock, std::chrono::milliseconds(50), [&] { return wake; });
        wake = false;
    }
};

// The session whose render pool drew its first page at zoom 1, which the
// caller ends outside the timing; none when the file did not open or the
// page did not draw.
std::optional<engine::Session> program_first_page(const cos::SharedBytes& bytes,
                                                  bool want_text = false) {
    auto session =
        engine::open_session(engine::OpenContext{}, "small.pdf", std::nullopt, bytes, std::nullopt);
    if (!session || !session->render_pool) return std::nullopt;
    renderpool::RenderPool& pool = *session->render_pool;
    ResultSignal signal;
    renderpool::set_result_waker(pool, [&] { signal.notify(); });
    renderpool::RenderRequest first;
    first.scale = 1.0f;
    first.want_text = want_text;
    renderpool::queue_render_requests(pool, {first});
    for (;;) {
        if (std::optional<renderpool::RenderResult> result = renderpool::poll_render_pool(pool)) {
            if (result->error || (want_text ? !result->page_text : result->width == 0))
                return std::nullopt;
            renderpool::set_result_waker(pool, nullptr);
            return std::move(*session);
        }
        signal.wait();
    }
}

// MuPDF's open of the same bytes and its drawing of page 1 at zoom 1, or
// with `want_text` its structured text of page 1 read out.
bool mupdf_first_page(const cos::Bytes& bytes, bool want_text = false) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_set_error_callback(
        ctx, [](void*, const char*) {}, nullptr);
    bool drawn = false;
    fz_stream* stream = nullptr;
    fz_document* doc = nullptr;
    fz_page* page = nullptr;
    fz_pixmap* pixmap = nullptr;
    fz_stext_page* text = nullptr;
    fz_var(stream);
    fz_var(doc);
    fz_var(page);
    fz_var(pixmap);
    fz_var(text);
    fz_try(ctx) {
        stream = fz_open_memory(ctx, bytes.data(), bytes.size());
        doc = &pdf_open_document_with_stream(ctx, stream)->super;
        page = fz_load_page(ctx, doc, 0);
        if (want_text) {
            text = fz_new_stext_page_from_page(ctx, page, nullptr);
            std::string utf8;
            for (fz_stext_block* block = text->first_block; block; block = block->next) {
                if (block->type != FZ_STEXT_BLOCK_TEXT) continue;
                for (fz_stext_line* line = block->u.t.first_line; line; line = line->next) {
                    for (fz_stext_char* ch = line->first_char; ch; ch = ch->next) {
                        char bytes_of[8];
                        utf8.append(bytes_of,
                                    static_cast<std::size_t>(fz_runetochar(bytes_of, ch->c)));
                    }
                    utf8 += '\n';
                }
            }
            drawn = !utf8.empty();
        } else {
            pixmap = fz_new_pixmap_from_page(ctx, page, fz_identity, fz_device_rgb(ctx), 0);
            drawn = pixmap->w > 0;
        }
    }
    fz_always(ctx) {
        fz_drop_stext_page(ctx, text);
        fz_drop_pixmap(ctx, pixmap);
        fz_drop_page(ctx, page);
        fz_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
    }
    fz_catch(ctx) { drawn = false; }
    fz_drop_context(ctx);
    return drawn;
}

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The seconds to the first page drawn, negative when it was not; a session
// is ended after its time is taken.
using Side = double (*)(const cos::SharedBytes&);

double program_side(const cos::SharedBytes& bytes) {
    const Clock::time_point start = Clock::now();
    const std::optional<engine::Session> session = program_first_page(bytes);
    return session ? seconds_since(start) : -1;
}

double mupdf_side(const cos::SharedBytes& bytes) {
    const Clock::time_point start = Clock::now();
    return mupdf_first_page(*bytes) ? seconds_since(start) : -1;
}

// `side` run in a child process forked for it, so that every first use
// (fonts, tables, contexts, threads, fresh memory) falls in the time as in
// a program just started. The benchmark's own process never opens a file
// before it forks.
struct ColdRun {
    double seconds = -1;  // negative when the side failed
    double faults = 0;    // the child's minor page faults during the side
};

double minor_faults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_minflt);
}

ColdRun cold_run(Side side, const cos::SharedBytes& bytes) {
    int channel[2];
    if (pipe(channel) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const double faults = minor_faults();
        ColdRun run{side(bytes), 0};
        run.faults = minor_faults() - faults;
        const ssize_t written = write(channel[1], &run, sizeof run);
        _exit(written == sizeof run ? 0 : 1);
    }
    close(channel[1]);
    ColdRun run;
    if (child < 0 || read(channel[0], &run, sizeof run) != sizeof run) run.seconds = -1;
    close(channel[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return run;
}

// Each iteration runs both sides in fresh processes, ours first.
void BM_FirstPageOfSmallFileCold(benchmark::State& state) {
    const Shape& shape = kShapes[state.range(0)];
    state.SetLabel(shape.name);
    const std::string text = shape.make();
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(text.begin(), text.end()));
    double program = 0, mupdf = 0, program_faults = 0, mupdf_faults = 0;
    for (auto _ : state) {
        const ColdRun ours = cold_run(program_side, bytes);
        const ColdRun theirs = cold_run(mupdf_side, bytes);
        if (ours.seconds < 0 || theirs.seconds < 0) {
            state.SkipWithError("a first page was not drawn");
            return;
        }
        program += ours.seconds;
        mupdf += theirs.seconds;
        program_faults += ours.faults;
        mupdf_faults += theirs.faults;
        state.SetIterationTime(ours.seconds);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["mupdf_ms"] = mupdf / iterations * 1e3;
    state.counters["faults"] = program_faults / iterations;
    state.counters["mupdf_faults"] = mupdf_faults / iterations;
    state.counters["ratio"] = program / mupdf;
}
// Before the warm runs, which open files in this process.
BENCHMARK(BM_FirstPageOfSmallFileCold)
    ->DenseRange(0, std::size(kShapes) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

void BM_FirstPageOfSmallFile(benchmark::State& state) {
    const Shape& shape = kShapes[state.range(0)];
    state.SetLabel(shape.name);
    const std::string text = shape.make();
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(text.begin(), text.end()));
    double program = 0, mupdf = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::optional<engine::Session> session = program_first_page(bytes);
        if (!session) {
            state.SkipWithError("the first page was not drawn");
            return;
        }
        const Clock::time_point between = Clock::now();
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
        const Clock::time_point mupdf_start = Clock::now();
        if (!mupdf_first_page(*bytes)) {
            state.SkipWithError("MuPDF did not draw the first page");
            return;
        }
        const Clock::time_point end = Clock::now();
        program += std::chrono::duration<double>(between - start).count();
        mupdf += std::chrono::duration<double>(end - mupdf_start).count();
        state.SetIterationTime(std::chrono::duration<double>(between - start).count());
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["mupdf_ms"] = mupdf / iterations * 1e3;
    state.counters["ratio"] = program / mupdf;
}
// Text of page 1 from the bytes: the session opened and its render pool's
// text of the page (the page text search and copy read), beside MuPDF's
// open and structured text of the page, on the pages text extraction is
// measured on. Each side opens the bytes anew every time, so fonts are
// loaded in every run, as for a file just opened.
struct TextShape {
    const char* name;
    std::vector<std::uint8_t> (*make)();
};

const TextShape kTextShapes[] = {
    {"latin_lines", text::fixtures::dense_page},
    {"small_fragments", text::fixtures::scattered_page},
    {"words", [] { return text::fixtures::word_page(false); }},
    {"rotated", text::fixtures::rotated_page},
    {"arabic", text::fixtures::arabic_page},
    {"cjk", text::fixtures::cjk_page},
    {"type3", text::fixtures::type3_page},
    {"big_font", text::fixtures::big_font_page},
};

void BM_TextOfFirstPage(benchmark::State& state) {
    const TextShape& shape = kTextShapes[state.range(0)];
    state.SetLabel(shape.name);
    const cos::SharedBytes bytes = cos::share_bytes(shape.make());
    double program = 0, mupdf = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::optional<engine::Session> session = program_first_page(bytes, true);
        const double ours = seconds_since(start);
        if (!session) {
            state.SkipWithError("the page's text was not read");
            return;
        }
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
        const Clock::time_point mupdf_start = Clock::now();
        if (!mupdf_first_page(*bytes, true)) {
            state.SkipWithError("MuPDF read no text");
            return;
        }
        program += ours;
        mupdf += seconds_since(mupdf_start);
        state.SetIterationTime(ours);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["mupdf_ms"] = mupdf / iterations * 1e3;
    state.counters["ratio"] = program / mupdf;
}
BENCHMARK(BM_TextOfFirstPage)
    ->DenseRange(0, std::size(kTextShapes) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

BENCHMARK(BM_FirstPageOfSmallFile)
    ->DenseRange(0, std::size(kShapes) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
