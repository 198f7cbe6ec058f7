// Page entries read from the object layer's plain page trees against the
// rendering parser's own: wherever the object layer answers, the rendering
// parser reads every page and gives the very same entries. The first byte
// picks the password as in inspect_structure: odd bytes "u", even none.
// A file MuPDF repaired as it opened is not compared: the inspection reads
// its pages through MuPDF. A tree it finds fit for MuPDF's own lookups is one
// MuPDF's walk finds so, unless MuPDF repaired the file later (its count is
// then walked all the same).
#include "inspect/plain_page_tree.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "cos/open.hpp"
#include "inspect/layer_source.hpp"
#include "inspect/structure_inspection.hpp"
#include "render/engine_document.hpp"
#include "render/mupdf_engine.hpp"
#include "render/page_tree_walk.hpp"

namespace {

namespace mupdf = ts::render::mupdf;

bool same_entry(const ts::render::PageEntry& a, const ts::render::PageEntry& b) {
    // Bytewise, so that equal NaNs compare equal too.
    return std::memcmp(a.media.data(), b.media.data(), sizeof a.media) == 0 &&
           std::memcmp(a.crop.data(), b.crop.data(), sizeof a.crop) == 0 &&
           std::memcmp(&a.user_unit, &b.user_unit, sizeof a.user_unit) == 0 &&
           a.rotation == b.rotation;
}

// Whether a plain tree's verdict may stand: MuPDF repaired the file (its
// count is then walked all the same) or its walk finds the tree as is.
// Before the engine counts its pages, which may flatten its tree.
bool verdict_may_stand(mupdf::Engine* engine) {
    mupdf::ErrorText error;
    mupdf::DrawSettings settings;
    mupdf::PageRun run;
    if (!mupdf::open_page_run(engine, &settings, &run, &error)) return false;
    if (pdf_was_repaired(run.ctx, run.doc)) return true;
    mupdf::PageTreeWalk walk;
    bool as_is = false;
    fz_try(run.ctx) { as_is = mupdf::walk_page_tree(run.ctx, run.doc, walk); }
    fz_catch(run.ctx) { as_is = false; }
    return as_is;
}

void compare(mupdf::Engine* engine, const ts::cos::SharedBytes& bytes,
             const std::optional<std::string>& password) {
    // The inspection reads a file MuPDF repaired as it opened through MuPDF.
    if (mupdf::engine_was_repaired(engine)) return;
    auto document = ts::cos::load_document(bytes, ts::cos::OpenCredentials::password(password),
                                           ts::inspect::kInspectDecodeLimit);
    if (!document || !document->warnings->empty()) return;
    auto source = ts::inspect::LayerSource::make(std::move(*document));
    if (!source) return;
    const bool may_stand = verdict_may_stand(engine);
    const int count = mupdf::engine_page_count(engine);
    const auto plain =
        ts::inspect::plain_tree_page_entries(**source, static_cast<std::size_t>(count));
    if (!plain) return;
    mupdf::ErrorText error;
    if (!mupdf::load_page_map(engine, &error)) __builtin_trap();
    for (int i = 0; i < count; ++i) {
        ts::render::PageEntry entry;
        if (!mupdf::read_page_entry(engine, i, &entry, &error)) __builtin_trap();
        if (!same_entry(entry, plain->entries[static_cast<std::size_t>(i)])) __builtin_trap();
    }
    if (plain->lookups_as_is && !may_stand) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::optional<std::string> password =
        data[0] & 1 ? std::optional<std::string>("u") : std::nullopt;
    const ts::cos::SharedBytes bytes = ts::cos::share_bytes(ts::cos::Bytes(data + 1, data + size));
    mupdf::ErrorText error;
    mupdf::Engine* engine =
        mupdf::open_engine(bytes->data(), bytes->size(), password ? password->c_str() : "", &error);
    if (!engine) return 0;
    try {
        compare(engine, bytes, password);
    } catch (...) {
    }
    mupdf::close_engine(engine);
    return 0;
}
