#include "ui/dialogs/font_report_read.hpp"

#include <chrono>
#include <optional>
#include <system_error>

#include "base/cancel_scope.hpp"
#include "base/thread_name.hpp"

namespace ts::ui {

namespace {

// At most one answer, without waiting; the worker is forgotten (and its
// thread, which has nothing left to do, joined) once it has answered.
void poll_font_read(engine::Engine& engine, FontReportRead& read) {
    if (!read.worker) return;
    std::optional<engine::FontList> answer;
    const js::ReceiveStatus status =
        read.worker->receiver.receive(std::chrono::steady_clock::now(), answer);
    if (status == js::ReceiveStatus::TimedOut) return;
    engine::Session* session = engine::find_session(engine, read.worker->document);
    // A session whose bytes changed meanwhile refuses the answer and is read
    // again.
    if (session && answer) engine::keep_fonts(*session, read.worker->read_from, std::move(*answer));
    read.worker.reset();
}

void start_font_read(engine::Session& session, FontReportRead& read) {
    auto [sender, receiver] = js::make_channel<engine::FontList>();
    engine::FontReading reading = engine::font_reading(session);
    auto worker = std::make_unique<RunningFontRead>(session.id, reading.bytes, std::move(receiver));
    try {
        worker->thread = std::jthread([body = read.body, reading = std::move(reading),
                                       cancel = worker->cancel, sender = std::move(sender)] {
            base::set_thread_name("tessolan-fonts");
            const base::CancelScope scope(cancel.get());
            engine::FontList fonts = body(reading);
            // A reading cut short lists fewer fonts: it is never kept.
            if (!cancel->load()) sender.send(std::move(fonts));
        });
    } catch (const std::system_error&) {
        // Without a thread the report is read here.
        engine::document_fonts(session);
        return;
    }
    read.worker = std::move(worker);
}

}  // namespace

void prepare_font_report(engine::Engine& engine, engine::DocumentId document,
                         FontReportRead& read) {
    poll_font_read(engine, read);
    engine::Session* session = engine::find_session(engine, document);
    if (!session || session->structure.fonts) return;
    if (read.worker && read.worker->document == document) return;
    read.worker.reset();
    if (engine::font_reading_is_quick(*session)) {
        engine::document_fonts(*session);
        return;
    }
    start_font_read(*session, read);
}

}  // namespace ts::ui
