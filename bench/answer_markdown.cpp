// parse_answer_markdown of a 24,000-byte answer (headings, lists, tables,
// code) beside cmark-gfm parsing and rendering the same text as HTML, and of
// hostile answers that must fall back quickly.
#include "local_ai/answer_markdown.hpp"

#include <benchmark/benchmark.h>
#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <cstdlib>
#include <string>

namespace {

// Appends whole sections until the text reaches 24,000 bytes, numbering each heading so that
// sections differ. Each one mixes a heading, inline marks, nested lists, a table with an inline
// tag, a code block and a quote.
std::string typical_answer() {
    std::string text;
    for (int section = 0; text.size() < 24000; ++section) {
        text += "## Section " + std::to_string(section) + "\n\n";
        text += "The warranty **covers** parts and *labour* [S1], see `clause 4` [S2].\n\n";
        text += "1. First point\n2. Second point\n   - nested ~~detail~~\n- [x] checked\n\n";
        text += "| Item | Cost | Note |\n|---|---|---|\n| a | 1 | <u>x</u> |\n| b | 2 | y |\n\n";
        text += "```\nint total = a + b;\n```\n\n> A quoted line.\n\n";
    }
    // The loop stops only after passing the limit, so this can only shorten the text. The cut may
    // fall inside a construct, but the text is plain ASCII, so it can't split a character.
    text.resize(24000);
    return text;
}

// Forty nested quote marks come first, then a blank line that ends the quote, then a one-column
// table. The opening takes 98 bytes and each row 6, so 3,984 rows reach 24,002 bytes and the cut
// drops the last row's closing bar and newline.
std::string hostile_answer() {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "> ";
    text += "deep\n\n| h |\n|---|\n";
    while (text.size() < 24000) text += "| c |\n";
    text.resize(24000);
    return text;
}

void BM_ParseAnswerMarkdown(benchmark::State& state) {
    const std::string text = typical_answer();
    for (auto _ : state) benchmark::DoNotOptimize(ts::local_ai::parse_answer_markdown(text));
}
BENCHMARK(BM_ParseAnswerMarkdown)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CmarkRenderHtml(benchmark::State& state) {
    const std::string text = typical_answer();
    // Must run before the lookups by name below, which find only registered extensions.
    cmark_gfm_core_extensions_ensure_registered();
    for (auto _ : state) {
        cmark_parser* parser = cmark_parser_new(CMARK_OPT_DEFAULT);
        cmark_llist* extensions = nullptr;
        for (const char* name : {"table", "strikethrough", "tasklist"}) {
            cmark_syntax_extension* extension = cmark_find_syntax_extension(name);
            cmark_parser_attach_syntax_extension(parser, extension);
        }
        // The list belongs to the parser, so it isn't freed here and must be used before
        // cmark_parser_free.
        extensions = cmark_parser_get_syntax_extensions(parser);
        cmark_parser_feed(parser, text.data(), text.size());
        cmark_node* root = cmark_parser_finish(parser);
        char* html = cmark_render_html(root, CMARK_OPT_DEFAULT, extensions);
        benchmark::DoNotOptimize(html);
        std::free(html);
        cmark_node_free(root);
        cmark_parser_free(parser);
    }
}
BENCHMARK(BM_CmarkRenderHtml)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ParseHostileAnswer(benchmark::State& state) {
    const std::string text = hostile_answer();
    for (auto _ : state) benchmark::DoNotOptimize(ts::local_ai::parse_answer_markdown(text));
}
BENCHMARK(BM_ParseHostileAnswer)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
