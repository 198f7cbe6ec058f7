// Creating 1,000 comments (rectangles and highlights) on one page with
// add_comments, beside MuPDF's pdf_create_annot and pdf_update_annot doing
// the same; and deleting a comment at the root of a 100,000-deep chain of
// replies.
#include <benchmark/benchmark.h>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <algorithm>

#include "annot/add_comments.hpp"
#include "annot/comment_model.hpp"
#include "annot/delete_comment.hpp"
#include "cos/open.hpp"
#include "render/testing/pdf_builder.hpp"

namespace {

using namespace ts;

// Both creating benchmarks use this count for their loop and for the items they report, so their
// rates per comment can be compared.
constexpr int kComments = 1000;

std::vector<std::uint8_t> one_page() {
    std::vector<render::fixtures::TestPage> pages(1);
    pages[0].entries = "/MediaBox [0 0 612 792]";
    return render::fixtures::make_pdf(pages);
}

cos::Document open(const std::vector<std::uint8_t>& bytes) {
    return *cos::load_document(cos::share_bytes(cos::Bytes(bytes)),
                               cos::OpenCredentials::password(), cos::kFullDecodeLimit);
}

annot::NewComment nth_comment(int i) {
    // A grid of ten by ten places, so 1,000 comments put ten on each place. Comment 37 has x = 20
    // + 7 * 50 = 370 and y = 20 + 3 * 70 = 230.
    const double x = 20 + (i % 10) * 50, y = 20 + (i / 10 % 10) * 70;
    annot::NewComment comment;
    comment.colour = {1, 0, 0};
    comment.contents = "comment";
    // Even numbers become rectangles and odd ones highlights, 500 of each. The MuPDF benchmark
    // repeats this split, the places, the colour and the text by hand, so a change here has to be
    // made there too.
    if (i % 2 == 0) {
        comment.kind = annot::kinds::Rectangle{{x, y}, {x + 40, y + 60}};
    } else {
        // The corners run upper left, upper right, lower left, lower right, and cover the same 40
        // by 60 area a rectangle would.
        comment.kind = annot::kinds::TextMarkup{annot::MarkupStyle::Highlight,
                                                {{x, y + 60, x + 40, y + 60, x, y, x + 40, y}}};
    }
    return comment;
}

void BM_AddComments(benchmark::State& state) {
    const cos::Document base = open(one_page());
    const annot::EditContext context{"id", "D:20260101000000Z"};
    for (auto _ : state) {
        // Each round edits its own copy, so it starts with a page without comments. The comments
        // are added by separate calls, so the time includes whatever a growing list of annotations
        // costs, up to the thousandth.
        cos::Document document = base;
        for (int i = 0; i < kComments; ++i) {
            benchmark::DoNotOptimize(annot::add_comments(document, nth_comment(i), context));
        }
    }
    state.SetItemsProcessed(state.iterations() * kComments);
}
BENCHMARK(BM_AddComments)->Unit(benchmark::kMillisecond);

void BM_MupdfCreateAnnot(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = one_page();
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    const float red[3] = {1, 0, 0};
    // The new annotations stay in the document, so it is opened afresh in each round to begin with
    // an empty page. The opening is measured as well.
    for (auto _ : state) {
        fz_stream* stream = fz_open_memory(ctx, bytes.data(), bytes.size());
        pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
        pdf_page* page = pdf_load_page(ctx, doc, 0);
        for (int i = 0; i < kComments; ++i) {
            const float x = 20.0f + float(i % 10) * 50, y = 20.0f + float(i / 10 % 10) * 70;
            const fz_rect rect{x, y, x + 40, y + 60};
            pdf_annot* annot =
                pdf_create_annot(ctx, page, i % 2 == 0 ? PDF_ANNOT_SQUARE : PDF_ANNOT_HIGHLIGHT);
            // A square takes its area from the rectangle, a highlight from its quad points, so
            // each kind is placed through its own call.
            if (i % 2 == 0) {
                pdf_set_annot_rect(ctx, annot, rect);
            } else {
                pdf_add_annot_quad_point(
                    ctx, annot, fz_quad{{x, y + 60}, {x + 40, y + 60}, {x, y}, {x + 40, y}});
            }
            pdf_set_annot_color(ctx, annot, 3, red);
            pdf_set_annot_contents(ctx, annot, "comment");
            // Builds the appearance once place, colour and text are set; called earlier, it would
            // draw an unfinished annotation.
            benchmark::DoNotOptimize(pdf_update_annot(ctx, annot));
            pdf_drop_annot(ctx, annot);
        }
        fz_drop_page(ctx, &page->super);
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
    }
    fz_drop_context(ctx);
    state.SetItemsProcessed(state.iterations() * kComments);
}
BENCHMARK(BM_MupdfCreateAnnot)->Unit(benchmark::kMillisecond);

void BM_DeleteDeepReplyChain(benchmark::State& state) {
    constexpr std::size_t kDepth = 100'000;
    cos::Document base = open(one_page());
    const cos::Reference page = annot::page_object_ids(base)->front();
    std::vector<cos::Object> annots;
    // Zero stands for no parent yet, which works because object number 0 is never an ordinary
    // object in a PDF. The first comment thus gets no /IRT and becomes the root, and each later
    // one replies to the one before it.
    std::uint32_t parent = 0;
    for (std::size_t i = 0; i < kDepth; ++i) {
        cos::Dictionary reply;
        cos::dict_set(reply, "Subtype", cos::name_object("Text"));
        if (parent) cos::dict_set(reply, "IRT", cos::Object(cos::Reference{parent, 0}));
        parent = cos::add_object(base, std::move(reply));
        annots.emplace_back(cos::Reference{parent, 0});
    }
    // After the reversal the deepest reply is first and the root last, at index 99,999. Replies
    // then stand before the comments they answer, so a single pass from the front meets each reply
    // before its parent.
    std::reverse(annots.begin(), annots.end());
    (void)annot::write_page_annots(base, page, std::move(annots));
    for (auto _ : state) {
        // Deleting changes the document, so each round needs a new copy. Timing is paused for
        // that, as copying 100,000 objects would otherwise be counted as deletion.
        state.PauseTiming();
        cos::Document document = base;
        state.ResumeTiming();
        // Page index 0 and the index of the root. All the other comments hang below it, so code
        // that took a stack frame per reply would need about 100,000 frames here.
        benchmark::DoNotOptimize(annot::delete_comment(document, 0, kDepth - 1));
    }
}
BENCHMARK(BM_DeleteDeepReplyChain)->Unit(benchmark::kMillisecond);

}  // namespace
