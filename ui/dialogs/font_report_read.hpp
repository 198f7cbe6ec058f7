#pragma once
// The Document Properties' Fonts tab reads the font report of a small file
// within the frame that asks; a larger one's is read on a worker over the
// session's copied state, travels back over a channel, and the session
// keeps it in a later frame. Dropping the record stops the reading and
// joins its thread.
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "engine/document_fonts.hpp"
#include "engine/engine.hpp"
#include "js/script_channel.hpp"

namespace ts::ui {

struct RunningFontRead {
    engine::DocumentId document = 0;
    cos::SharedBytes read_from;  // the session's bytes the reading reads
    std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
    js::ChannelReceiver<engine::FontList> receiver;
    std::jthread thread;  // declared last: joined before the rest goes

    RunningFontRead(engine::DocumentId document, cos::SharedBytes read_from,
                    js::ChannelReceiver<engine::FontList> receiver)
        : document(document), read_from(std::move(read_from)), receiver(std::move(receiver)) {}
    RunningFontRead(const RunningFontRead&) = delete;
    RunningFontRead& operator=(const RunningFontRead&) = delete;
    ~RunningFontRead() { cancel->store(true); }
};

// What runs on the worker thread; tests put a slower one in.
using FontReadBody = std::function<engine::FontList(const engine::FontReading&)>;

struct FontReportRead {
    std::unique_ptr<RunningFontRead> worker;  // while a reading runs
    FontReadBody body = engine::read_fonts;
};

// On the Fonts tab, every frame: takes a worker's answer into its session
// when it has come; then, when the session has no report and none is being
// read, reads it here for a quick file or starts a worker.
void prepare_font_report(engine::Engine& engine, engine::DocumentId document, FontReportRead& read);

}  // namespace ts::ui
