// Our reader's run of page content on a processor: how it ends when the
// content is beyond the reader, when a resource it names is missing, and
// when the processor fails part-way.
#include "render/content_replay.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/testing/random_content.hpp"

namespace ts::render::content_replay_test {
namespace {

using mupdf::ReplayOutcome;

// A processor that counts the strings shown and fails on the third.
struct CountingProcessor {
    // The processor base comes first so that one address serves as both types: MuPDF is handed the
    // base pointer and count_shown casts it back.
    pdf_processor super;
    int shown;
};

void count_shown(fz_context* ctx, pdf_processor* proc, char*, std::size_t) {
    auto* counting = reinterpret_cast<CountingProcessor*>(proc);
    // The count goes up before the test, so the failing string is counted too: with four strings,
    // (c) makes it 3 and throws, and (d) is never counted.
    if (++counting->shown == 3) fz_throw(ctx, FZ_ERROR_GENERIC, "the third string fails");
}

// Runs `content` on a counting processor; `shown` is how many strings it
// was handed.
ReplayOutcome replay(const std::string& content, int* shown) {
    // The bytes must outlive the stream, since fz_open_memory reads them in place without copying.
    const std::vector<std::uint8_t> pdf = fixtures::content_page(content);
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    ReplayOutcome outcome = ReplayOutcome::ran;
    fz_stream* file = nullptr;
    pdf_document* doc = nullptr;
    pdf_page* page = nullptr;
    CountingProcessor* proc = nullptr;
    // Locals changed inside fz_try and read after it need fz_var, or a throw's longjmp may leave
    // them with stale values.
    fz_var(outcome);
    fz_var(file);
    fz_var(doc);
    fz_var(page);
    fz_var(proc);
    fz_try(ctx) {
        file = fz_open_memory(ctx, pdf.data(), pdf.size());
        doc = pdf_open_document_with_stream(ctx, file);
        page = pdf_load_page(ctx, doc, 0);
        // The size given is that of the whole struct, and MuPDF zeroes the block, so the count
        // starts at 0.
        proc = static_cast<CountingProcessor*>(pdf_new_processor(ctx, sizeof(CountingProcessor)));
        proc->super.op_Tj = count_shown;
        outcome = mupdf::replay_page_content(ctx, &proc->super, doc, pdf_page_resources(ctx, page),
                                             pdf_page_contents(ctx, page), nullptr);
        *shown = proc->shown;
    }
    // This runs after success and failure alike, so a pointer may still be null here. The page
    // goes before its document, and the document before the stream it reads from.
    fz_always(ctx) {
        pdf_drop_processor(ctx, reinterpret_cast<pdf_processor*>(proc));
        fz_drop_page(ctx, page ? &page->super : nullptr);
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, file);
    }
    // A processor failure has to come back as an outcome; an error that gets this far, from
    // loading or from the replay, fails the test.
    fz_catch(ctx) { ADD_FAILURE() << fz_caught_message(ctx); }
    fz_drop_context(ctx);
    return outcome;
}

TEST(ContentReplay, EndsAsTheContentAndTheProcessorHaveIt) {
    struct Case {
        const char* why;
        std::string content;
        ReplayOutcome outcome;
        int shown;
    };
    // A declined case expects 0 strings even where a valid (a) Tj precedes the unsupported
    // operator, which proves that declining happens before anything is run.
    const Case cases[] = {
        {"run whole", "BT /F1 9 Tf 1 1 Td (a) Tj (b) Tj ET", ReplayOutcome::ran, 2},
        {"beyond the reader", "BT /F1 9 Tf 1 1 Td (a) Tj ET BX EX", ReplayOutcome::declined, 0},
        {"a shading, and a save left open", "q /Sh0 sh BT /F1 9 Tf 1 1 Td (a) Tj ET",
         ReplayOutcome::ran, 1},
        {"a shading the resources lack", "/Sh7 sh", ReplayOutcome::declined, 0},
        {"a graphics state with a dash", "/GS2 gs BT /F1 9 Tf 1 1 Td (a) Tj ET",
         ReplayOutcome::declined, 0},
        {"a graphics state the resources lack", "/GS9 gs BT /F1 9 Tf 1 1 Td (a) Tj ET",
         ReplayOutcome::declined, 0},
        {"a plain graphics state", "/GS3 gs BT /F1 9 Tf 1 1 Td (a) Tj ET", ReplayOutcome::ran, 1},
        {"a font the resources lack", "BT /F9 9 Tf 1 1 Td (a) Tj ET", ReplayOutcome::declined, 0},
        {"a pattern space", "/Pattern cs BT /F1 9 Tf 1 1 Td (a) Tj ET", ReplayOutcome::declined, 0},
        {"failed part-way", "BT /F1 9 Tf 1 1 Td (a) Tj (b) Tj (c) Tj (d) Tj ET",
         ReplayOutcome::failed, 3},
    };
    for (const Case& c : cases) {
        int shown = 0;
        EXPECT_EQ(replay(c.content, &shown), c.outcome) << c.why;
        EXPECT_EQ(shown, c.shown) << c.why;
    }
}

}  // namespace
}  // namespace ts::render::content_replay_test
