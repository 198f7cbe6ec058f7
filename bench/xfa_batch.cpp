// One batch of 2000 calculate scripts on a laid-out XFA form (admission,
// filing, value changes and the write-back into fields and data), against
// the floor the batch cannot go below: the same 2000 requests sent bare to a
// script session. The batch should cost at most 1.3 times the bare runs.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>

#include "cos/testing/pdf_builder.hpp"
#include "engine/xfa_open.hpp"
#include "engine/xfa_script_batches.hpp"
#include "xfa/form_access.hpp"

namespace {

using namespace ts;
using Clock = std::chrono::steady_clock;

constexpr int kScripts = 2000;

// The length covers the data alone. The line breaks after "stream" and before "endstream" are not
// part of it.
std::string stream(std::string_view data) {
    return fmt::format("<< /Length {} >>\nstream\n{}\nendstream", data.size(), data);
}

// form1 with `kScripts` text fields, each calculating its own number.
cos::Document calculated_form() {
    // Field F7 calculates "v7". The data below holds an empty form1, so each script yields a new
    // value and causes a write, which the check at the end of the benchmark counts on.
    std::string fields;
    for (int i = 0; i < kScripts; ++i) {
        fields += fmt::format(
            "<field name=\"F{0}\" w=\"100pt\" h=\"12pt\"><ui><textEdit/></ui><calculate><script "
            "contentType=\"application/x-javascript\">'v' + {0}</script></calculate></field>",
            i);
    }
    const std::string xdp = fmt::format(
        "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template "
        "xmlns=\"http://www.xfa.org/schema/xfa-template/3.3/\"><subform name=\"form1\" "
        "layout=\"tb\">{}</subform></template><xfa:datasets "
        "xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data><form1/></xfa:data>"
        "</xfa:datasets></xdp:xdp>",
        fields);
    cos::testing::PdfBuilder pdf;
    // The form is reached from the catalog through /AcroForm, object 4, to the XML stream in
    // object 5.
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 4 0 R /NeedsRendering true >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
    pdf.object(4, "<< /Fields [] /XFA 5 0 R >>");
    pdf.object(5, stream(xdp));
    // The table is built after the last object has been added. Size 6 counts objects 1 to 5 and
    // the free entry 0.
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 6 /Root 1 0 R"));
    // There is no error result here: if opening or layout fails, the caller gets a new document
    // without this form and has to notice it itself.
    cos::PdfResult<cos::Document> document = cos::testing::open_text(pdf.str());
    if (!document) return cos::new_document();
    if (!engine::lay_out_xfa_on_open(*document)) return cos::new_document();
    return std::move(*document);
}

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_CalculateBatchAgainstBareRuns(benchmark::State& state) {
    const cos::Document form = calculated_form();
    const std::expected<xfa::XfaTemplate, xfa::XfaError> form_template =
        xfa::read_xfa_template(form);
    if (!form_template) {
        state.SkipWithError("the form did not lay out");
        return;
    }
    for (auto _ : state) {
        // The bare runs: the requests the batch sends, each with its copy
        // of the tree, as any caller of the session must make them.
        cos::Document scratch = cos::copy_document(form);
        // The bare side works on its own copy and state, so the form stays as it was for the batch
        // that follows.
        engine::FormScriptState bare_state;
        engine::ScriptRunContext requests(scratch, *form_template, bare_state,
                                          engine::kBatchTimeLimit);
        // Must come first, because the request builder and both uses of the script list read
        // requests.tree.
        engine::ensure_script_nodes(requests);
        // Called inside the timed loop, so cloning the tree for each script is part of the bare
        // time.
        const auto request_for = [&](const xfa::ScriptEntry& entry) {
            js::ScriptRunRequest request;
            request.root = engine::clone_script_node(requests.tree->root);
            request.source = entry.script;
            request.event_name = entry.activity;
            request.this_path = entry.som;
            request.time_limit = {1, 0};
            request.loop_limit = 100'000;
            request.depth_limit = 64;
            return request;
        };
        // One script is run before the clock starts, which keeps the session's first-run cost out
        // of the bare time. The session uses the host of bare_state, so that state is declared
        // earlier.
        js::ScriptSession session(bare_state.host);
        (void)js::run_script_session(session, request_for(requests.tree->scripts.front()));
        const auto bare_start = Clock::now();
        for (const xfa::ScriptEntry& entry : requests.tree->scripts) {
            benchmark::DoNotOptimize(js::run_script_session(session, request_for(entry)));
        }
        const auto bare = Clock::now() - bare_start;

        cos::Document document = cos::copy_document(form);
        engine::FormScriptState batch_state;
        // The clock starts before the context exists, so the batch also pays for its own
        // preparation, while the bare side built its nodes untimed.
        const auto batch_start = Clock::now();
        engine::ScriptRunContext context(document, *form_template, batch_state,
                                         std::chrono::milliseconds(60'000));
        const std::optional<std::string> failed = engine::run_calculate_scripts(context);
        const std::uint64_t runs = context.runs;
        // Asked for before the clock is read, so it counts towards the batch. It supplies the
        // number of written values for the check below.
        const auto counts = engine::scripts_stopped_message(context);
        const auto batch = Clock::now() - batch_start;
        // A batch that stopped early would look cheap, so anything short of 2,000 runs and 2,000
        // values is an error. The test for a missing result must stand before counts->values is
        // read.
        if (failed || !counts || runs != kScripts || counts->values != kScripts) {
            state.SkipWithError("the batch did not run and write every script");
            return;
        }
        state.counters["bare_ms"] = millis(bare);
        state.counters["batch_ms"] = millis(batch);
        // A batch of 260 ms over bare runs of 200 ms gives 1.3, the most it should cost.
        state.counters["batch_per_bare"] = millis(batch) / millis(bare);
    }
}
// The counters are set inside the loop and each round would overwrite them, so there is one round.
// The library's own time also includes the copies and both halves; the counters are the figures to
// read.
BENCHMARK(BM_CalculateBatchAgainstBareRuns)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
