// Copying every page of a 1,000-page file into a new document, beside qpdf's
// page copying between two QPDF objects (QPDFPageDocumentHelper::addPage);
// duplicating and extracting one page that carries 16,000 links, from the
// file's bytes to the written result, beside the qpdf program doing the same
// with --pages in the same run (the ratio is reported); and merging
// duplicate resources over 10,000 fonts, beside MuPDF's deduplicating save
// (garbage level 3).
#define POINTERHOLDER_TRANSITION 4
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "organize/dedupe.hpp"
#include "organize/derived_document.hpp"
#include "organize/page_copy.hpp"
#include "organize/page_duplication.hpp"

namespace {

using namespace ts;

// /Length counts only the data. The line break before endstream is not part of it, so a reader
// that trusts the length stops exactly at the end of the content.
std::string stream_object(std::int64_t number, const std::string& data) {
    return fmt::format("{} 0 obj\n<< /Length {} >>\nstream\n{}\nendstream\nendobj\n", number,
                       data.size(), data);
}

// Pages 4.. with their own content streams, sharing one font (3); no
// cross-reference data, so opening repairs.
std::string pages_file(std::int64_t pages) {
    std::string out = "%PDF-1.7\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n2 0 obj\n"
                      "<< /Type /Pages /Kids [";
    // Page i is object 4 + 2i and its content stream 5 + 2i, so page 2 is object 8 with content 9.
    // The loop below that writes the objects must use the same numbering.
    for (std::int64_t i = 0; i < pages; ++i) out += fmt::format("{} 0 R ", 4 + 2 * i);
    // The media box and the font resources stand on the page tree node and the pages inherit them,
    // so a page taken out alone lacks both unless they are carried along.
    out += fmt::format("] /Count {} /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> "
                       ">> >>\nendobj\n3 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont "
                       "/Helvetica >>\nendobj\n",
                       pages);
    for (std::int64_t i = 0; i < pages; ++i) {
        out += fmt::format("{} 0 obj\n<< /Type /Page /Parent 2 0 R /Contents {} 0 R >>\nendobj\n",
                           4 + 2 * i, 5 + 2 * i);
        out += stream_object(5 + 2 * i, fmt::format("BT /F1 24 Tf 72 700 Td (Page {}) Tj ET", i));
    }
    // The trailer names only the catalog; a repairing reader finds the objects by scanning for
    // their headers.
    out += "trailer\n<< /Root 1 0 R >>\n";
    return out;
}

// One page whose resources name `fonts` fonts, each written twice.
std::string fonts_file(std::int64_t fonts) {
    std::string out = "%PDF-1.7\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n2 0 obj\n"
                      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n3 0 obj\n<< /Type /Page "
                      "/Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << ";
    // Every font has its own resource name and object number, the duplicates too, so merging has
    // references to redirect.
    for (std::int64_t i = 0; i < fonts; ++i) out += fmt::format("/F{} {} 0 R ", i, 10 + i);
    out += ">> >> >>\nendobj\n";
    for (std::int64_t i = 0; i < fonts; ++i) {
        // The name repeats after half the fonts: with 10,000, objects 10 and 5010 are both Font0
        // and otherwise identical. The count must be at least 2, or the divisor would be zero.
        out += fmt::format("{} 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Font{} >>\nendobj\n",
                           10 + i, i % (fonts / 2));
    }
    out += "trailer\n<< /Root 1 0 R >>\n";
    return out;
}

// The result is dereferenced directly, so this is for bytes known to open, such as the files
// generated here.
cos::Document load(const cos::SharedBytes& bytes) {
    return std::move(
        *cos::load_document(bytes, cos::OpenCredentials::password(), cos::kFullDecodeLimit));
}

// Copies the text into shared bytes, so the caller's string is not tied to the document.
cos::Document open_text(const std::string& text) {
    return load(cos::share_bytes(cos::Bytes(text.begin(), text.end())));
}

void BM_CopyPages(benchmark::State& state) {
    // The source is opened, and so repaired, once before the loop; only the copying is measured.
    const cos::Document source = open_text(pages_file(state.range(0)));
    std::vector<std::uint64_t> indices(static_cast<std::size_t>(state.range(0)));
    // Fills in 0, 1, 2 and so on, which selects all pages in their order.
    std::iota(indices.begin(), indices.end(), 0);
    for (auto _ : state) {
        // Each round gets an empty target, otherwise the pages of earlier rounds would pile up in
        // it.
        cos::Document target = cos::new_document();
        auto copy = organize::copy_objects_with_map(target, source, indices, 0, true);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopyPages)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_QpdfCopyPages(benchmark::State& state) {
    // QPDF reads this memory in place. Declared before source, the string is destroyed after it.
    const std::string text = pages_file(state.range(0));
    QPDF source;
    // The file has no cross-reference table, so qpdf would otherwise print warnings about
    // rebuilding it.
    source.setSuppressWarnings(true);
    source.processMemoryFile("source.pdf", text.data(), text.size());
    for (auto _ : state) {
        QPDF target;
        target.emptyPDF();
        QPDFPageDocumentHelper pages(target);
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(source).getAllPages()) {
            // The second argument false appends the page at the end, which keeps the source order.
            pages.addPage(page, false);
        }
        benchmark::DoNotOptimize(target.getObjectCount());
    }
}
BENCHMARK(BM_QpdfCopyPages)->Arg(1000)->Unit(benchmark::kMillisecond);

// One page (3) carrying `links` link annotations (10..), each an object of
// its own: of every four, two open a web address, one goes to the page
// itself and one to a named destination (a name tree of one leaf, 4) on it.
// Written through a full save, so both readers find cross-reference data.
cos::SharedBytes linked_page_file(std::int64_t links) {
    std::string out =
        "%PDF-1.7\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R /Names << /Dests 4 0 R >> >>\n"
        "endobj\n2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n3 0 obj\n"
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [";
    for (std::int64_t i = 0; i < links; ++i) out += fmt::format("{} 0 R ", 10 + i);
    out += "] >>\nendobj\n4 0 obj\n<< /Names [";
    // Starting at 2 and stepping by 4 visits exactly the links for which i % 4 is 2 below, so each
    // named link has an entry. A name tree needs its keys in sorted order, and the padding to
    // eight digits makes text order agree with number order: n00000002 comes before n00000010.
    for (std::int64_t i = 2; i < links; i += 4) {
        out += fmt::format("(n{:08}) [3 0 R /XYZ 0 {} 0] ", i, i % 792);
    }
    out += "] >>\nendobj\n";
    for (std::int64_t i = 0; i < links; ++i) {
        std::string target;
        // With 16,000 links this gives 4,000 named destinations, 4,000 direct ones and 8,000 web
        // addresses. Link 6, for example, is object 16 and goes to n00000006.
        if (i % 4 == 2) {
            target = fmt::format("/Dest (n{:08})", i);
        } else if (i % 4 == 3) {
            target = "/Dest [3 0 R /XYZ 0 792 0]";
        } else {
            target = fmt::format("/A << /S /URI /URI (https://example.com/{}) >>", i);
        }
        // The remainders keep the 10-point rectangles inside the 612 by 792 page: the largest
        // right edge is 609 and the largest top edge 789.
        out += fmt::format(
            "{} 0 obj\n<< /Type /Annot /Subtype /Link /Rect [{} {} {} {}] "
            "/Border [0 0 0] {} >>\nendobj\n",
            10 + i, i % 600, i % 780, i % 600 + 10, i % 780 + 10, target);
    }
    out += "trailer\n<< /Root 1 0 R >>\n";
    // Opening the text repairs it, and saving the repaired document writes proper cross-reference
    // data, so neither side spends its measured time on repair.
    const cos::Document repaired = open_text(out);
    return cos::share_bytes(*cos::save_document(repaired, cos::SaveOptions{}));
}

// A folder of its own holding the linked page as in.pdf.
class LinkedPageFolder {
  public:
    explicit LinkedPageFolder(const cos::Bytes& bytes) {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a string of its
        // own that can be written to.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ts-organize-copy-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        // The stream is a temporary that is closed at the end of this statement, so the file is
        // complete before qpdf is started on it.
        std::ofstream(path_ / "in.pdf", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    ~LinkedPageFolder() {
        // Passing an error code selects the overload that reports failure through it, so a file
        // that cannot be removed does not throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // The destructor deletes the folder, so a copy would remove it while the other object still
    // used it.
    LinkedPageFolder(const LinkedPageFolder&) = delete;
    LinkedPageFolder& operator=(const LinkedPageFolder&) = delete;

    // Only builds a path inside the folder and creates nothing, so it also serves for the files
    // qpdf is to write.
    std::string file(const char* name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// Seconds the qpdf program takes for the arguments, started without a shell;
// negative when it did not succeed (exit code 3 is success with warnings).
double qpdf_seconds(std::vector<std::string> arguments) {
    // By convention the first argument is the program's own name. The vector is taken by value, so
    // it can be changed here.
    arguments.insert(arguments.begin(), "qpdf");
    std::vector<char*> argv;
    // These pointers refer to the strings' own storage, so arguments must not be changed from here
    // until the child has been started. The list ends with a null pointer, as the spawn call
    // requires.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    // The p variant looks the program up in PATH. It returns an error number, not -1, so anything
    // other than zero is a failure.
    if (::posix_spawnp(&child, "qpdf", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    // Waiting makes the time cover the whole run and also reaps the child, so no finished process
    // is left behind.
    if (::waitpid(child, &status, 0) != child) return -1;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // The exit code means something only if the program exited by itself, so ending by a signal is
    // ruled out first.
    if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 3)) return -1;
    return took.count();
}

// Times `ours` as the benchmark's time and the qpdf program beside it in
// every round, reporting qpdf's seconds and ours divided by qpdf's.
template <class Ours>
void beside_qpdf(benchmark::State& state, Ours ours, const std::vector<std::string>& qpdf) {
    double ours_total = 0;
    double qpdf_total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ours();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        // The benchmarks using this are registered with UseManualTime, so this value is what gets
        // reported; the qpdf run that follows in the same round is left out of it.
        state.SetIterationTime(took.count());
        const double theirs = qpdf_seconds(qpdf);
        if (theirs < 0) {
            state.SkipWithError("qpdf failed");
            break;
        }
        // Totals are added only after qpdf has succeeded, so both sums cover the same rounds.
        ours_total += took.count();
        qpdf_total += theirs;
    }
    // If the first qpdf run fails, no total exists and the division is skipped.
    if (qpdf_total > 0) {
        const auto rounds = static_cast<double>(state.iterations());
        state.counters["qpdf_s"] = qpdf_total / rounds;
        // Below 1 means our side was faster: 0.5 s against 2 s in total gives 0.25.
        state.counters["ratio"] = ours_total / qpdf_total;
    }
}

void BM_DuplicateLinkedPage(benchmark::State& state) {
    const cos::SharedBytes bytes = linked_page_file(state.range(0));
    const LinkedPageFolder folder(*bytes);
    const std::string in = folder.file("in.pdf");
    // Page indices count from 0 here while qpdf counts from 1, so this is the page its arguments
    // call 1.
    const std::vector<std::uint64_t> first{0};
    beside_qpdf(state,
                [&] {
                    // The document is loaded inside the timed part because qpdf also reads its
                    // input anew in each run, and because duplicating changes it.
                    cos::Document document = load(bytes);
                    // A failure ends the whole program, so no time is reported for work that was
                    // not done.
                    if (!organize::duplicate_pages(document, first, std::nullopt)) std::abort();
                    auto saved = cos::save_document(document, cos::SaveOptions{});
                    benchmark::DoNotOptimize(saved->size());
                },
                {in, "--pages", in, "1,1", "--", folder.file("duplicated.pdf")});
}
BENCHMARK(BM_DuplicateLinkedPage)->Arg(16000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ExtractLinkedPage(benchmark::State& state) {
    const cos::SharedBytes bytes = linked_page_file(state.range(0));
    const LinkedPageFolder folder(*bytes);
    const std::vector<std::uint64_t> first{0};
    beside_qpdf(
        state,
        [&] {
            // The source is only read, but it is still opened in every round to match qpdf's full
            // path from file to result.
            const cos::Document source = load(bytes);
            auto built = organize::build_document_from_pages(source, first);
            if (!built) std::abort();
            auto saved = cos::save_document(*built, cos::SaveOptions{});
            benchmark::DoNotOptimize(saved->size());
        },
        {"--empty", "--pages", folder.file("in.pdf"), "1", "--", folder.file("extracted.pdf")});
}
BENCHMARK(BM_ExtractLinkedPage)->Arg(16000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MergeDuplicateFonts(benchmark::State& state) {
    const cos::Document document = open_text(fonts_file(state.range(0)));
    std::vector<cos::Reference> everything;
    // Lists every object with its generation, so the merge is offered the whole file and not just
    // the fonts.
    for (const std::uint32_t number : cos::object_numbers(document)) {
        everything.push_back({number, cos::object_generation(document, number)});
    }
    for (auto _ : state) {
        // Merging changes the document, so each round works on a copy, whose making is included in
        // the time. The references were collected from the original, so the copy has to keep the
        // same object numbers.
        cos::Document copy = cos::copy_document(document);
        benchmark::DoNotOptimize(organize::merge_duplicate_resources(copy, everything, false));
    }
}
BENCHMARK(BM_MergeDuplicateFonts)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_MupdfDeduplicatingSave(benchmark::State& state) {
    const std::string text = fonts_file(state.range(0));
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    // Repairing a file without cross-reference data makes MuPDF report messages; both kinds are
    // silenced so they do not fill the output.
    fz_set_warning_callback(ctx, [](void*, const char*) {}, nullptr);
    fz_set_error_callback(ctx, [](void*, const char*) {}, nullptr);
    // Each round opens the file (with its repair) before saving: MuPDF
    // deduplicates only while writing.
    for (auto _ : state) {
        // The buffer owns a copy of the text, made anew in each round and counted in its time.
        fz_buffer* in = fz_new_buffer_from_copied_data(
            ctx, reinterpret_cast<const unsigned char*>(text.data()), text.size());
        fz_stream* stream = fz_open_buffer(ctx, in);
        pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
        fz_buffer* out = fz_new_buffer(ctx, text.size());
        fz_output* output = fz_new_output_with_buffer(ctx, out);
        pdf_write_options options = pdf_default_write_options;
        // Compression is left at its default here, so the save is chiefly about finding
        // duplicates.
        options.do_garbage = 3;
        pdf_write_document(ctx, doc, output, &options);
        fz_close_output(ctx, output);
        // The length is read after closing has flushed the output and before the buffer is
        // dropped.
        benchmark::DoNotOptimize(out->len);
        fz_drop_output(ctx, output);
        fz_drop_buffer(ctx, out);
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
        fz_drop_buffer(ctx, in);
    }
    fz_drop_context(ctx);
}
BENCHMARK(BM_MupdfDeduplicatingSave)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
