#include "renderpool/pool_worker.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <utility>
#include <variant>

#include "renderpool/time_limits.hpp"

namespace ts::renderpool {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kBuildWait = std::chrono::milliseconds(50);
constexpr auto kSharedLockWait = std::chrono::milliseconds(50);
constexpr auto kRoomWait = std::chrono::milliseconds(25);
// A shared document that took longer to open is not opened again beside it.
constexpr auto kBesideOpenLimit = std::chrono::seconds(2);

// The document a worker renders on, kept from job to job.
struct HeldDocument {
    HeldDocument(std::shared_ptr<ParsedDocument> document, SharedFlag valid)
        : parsed(std::move(document)), shared_valid(std::move(valid)) {}

    std::shared_ptr<ParsedDocument> parsed;
    SharedFlag shared_valid;  // set only for the shared document
    // The shared document's bytes opened once more for this worker alone
    // (within its memory limit); dropped before `parsed`, which it relies on.
    std::unique_ptr<RenderDocument> beside;
    bool beside_failed = false;
    bool shared() const { return shared_valid != nullptr; }
    // Workers wait for a shared document this slow to open instead of
    // opening it again beside.
    bool too_slow_to_open_beside() const { return parsed->open_time > kBesideOpenLimit; }
};

struct Cancelled {};
struct Stopped {};
struct OpenOverran {};
using Obtained = std::variant<HeldDocument, Cancelled, Stopped, OpenOverran>;

class Worker {
  public:
    Worker(std::shared_ptr<PoolShared> pool, std::size_t number,
           std::shared_ptr<WakeChannel> channel)
        : pool_(std::move(pool)), number_(number), channel_(std::move(channel)) {
        std::lock_guard lock(pool_->stop_mutex);
        stop_ = pool_->stop_flags.at(number_);
    }

    void run() {
        while (!stop_->load()) {
            if (held_ && held_->shared() && !held_->shared_valid->load()) held_.reset();
            std::optional<RenderRequest> request;
            {
                std::lock_guard lock(pool_->queue.mutex);
                request = take_next_request(pool_->queue);
            }
            if (!request) {
                const WakeChannel::Wake wake = channel_->wait(pool_->hooks.idle_for);
                if (wake == WakeChannel::Wake::Closed) return;
                if (wake == WakeChannel::Wake::Idle) {
                    if (pool_->hooks.before_leaving) pool_->hooks.before_leaving();
                    if (leave_for_want_of_work()) return;
                }
                continue;
            }
            if (!run_job(*request)) return;
        }
    }

  private:
    // Gives the thread back unless work came meanwhile: decided under the
    // queue's lock, under which the pool looks for workers to start again
    // once it has queued work, so that no work waits for a worker gone.
    bool leave_for_want_of_work() {
        std::lock_guard lock(pool_->queue.mutex);
        if (has_work_to_take(pool_->queue)) return false;
        pool_->idle_left.push_back(number_);
        return true;
    }

    // False when the worker must end.
    bool run_job(const RenderRequest& request) {
        if (drop_if_unwanted(request)) return true;
        if (failed_before(request)) {
            return deliver(made_up_error(request, skipped_earlier_message(request)), {});
        }

        const Clock::time_point start = Clock::now();
        count_job(request);
        const JobFlags flags = fill_slot(request);
        if (drop_if_unwanted(request)) {
            clear_slot();
            return true;
        }

        JobOutcome outcome;
        std::vector<SharedFlag> validity{flags.valid};
        if (!held_) {
            Obtained obtained = obtain_document(flags.cancel);
            if (std::holds_alternative<Stopped>(obtained) ||
                std::holds_alternative<Cancelled>(obtained)) {
                if (given_up()) return false;
                clear_slot();
                requeue_and_wake(request);
                return std::holds_alternative<Cancelled>(obtained);
            }
            if (std::holds_alternative<OpenOverran>(obtained))
                outcome = JobFailure{open_overrun_message(pool_->hooks.time_limit), false};
            else
                held_ = std::get<HeldDocument>(std::move(obtained));
        }

        if (held_) {
            if (!mark_worker_busy(held_->shared() ? JobPhase::AwaitingShared
                                                  : JobPhase::OwnDocument))
                return false;
            if (drop_if_unwanted(request)) {
                clear_slot();
                return true;
            }
            if (held_->shared()) validity.push_back(held_->shared_valid);
            auto rendered = render_on_held(request, flags);
            if (!rendered) return finish_interrupted(request, rendered.error());
            outcome = std::move(*rendered);
        }

        if (const auto* failure = std::get_if<JobFailure>(&outcome); failure && failure->crashed) {
            // The crash report must not be refused because of the retirement
            // it causes itself.
            validity.resize(1);
            retire_shared_parser(pool_->parser);
            held_.reset();
            std::lock_guard lock(pool_->failed_mutex);
            pool_->failed.insert({request.page, request.want_text});
        }
        // A job the time limit took is answered or redone elsewhere; its
        // late result would queue the request a second time.
        if (given_up()) return false;
        clear_slot();
        RenderResult result =
            build_render_result(request, std::move(outcome), warnings_.take(), start);
        const bool keep_going = deliver(std::move(result), std::move(validity));
        if (held_ && held_->shared() && !held_->shared_valid->load()) held_.reset();
        return keep_going && !stop_->load();
    }

    struct JobFlags {
        SharedFlag cancel;
        SharedFlag valid;
    };

    enum class Interruption { Cancelled, Stopped, GivenUp, Retired };

    // The held document's lock, which a job takes only while it interprets
    // a page. It is waited for in rounds, so that a cancelled or stopped job,
    // or one whose shared document was retired, gives up waiting.
    class HeldAccess final : public DocumentAccess {
      public:
        HeldAccess(Worker& worker, const JobFlags& flags) : worker_(worker), flags_(flags) {}
        ~HeldAccess() { release(); }

        // A worker that finds the shared document busy interprets on a
        // document of its own beside it, so that workers interpret pages side
        // by side instead of in turn; it waits only where none can be had.
        RenderDocument* acquire(RenderDocument& requested) override {
            HeldDocument& held = *worker_.held_;
            RenderDocument* document = held.beside.get();
            if (!document) {
                locked_ = held.parsed->in_use.try_lock_for(std::chrono::milliseconds(0));
                if (!locked_) document = worker_.open_beside(held);
            }
            if (!document) {
                while (!locked_) {
                    locked_ = held.parsed->in_use.try_lock_for(kSharedLockWait);
                    if (locked_) break;
                    if (worker_.stop_->load()) return give_up(Interruption::Stopped);
                    if (flags_.cancel->load()) return give_up(Interruption::Cancelled);
                    if (held.shared() && !held.shared_valid->load())
                        return give_up(Interruption::Retired);
                }
                document = &requested;
            }
            if (!held.shared()) return document;
            if (!held.shared_valid->load()) return give_up(Interruption::Retired);
            if (!worker_.mark_worker_busy(JobPhase::SharedDocument))
                return give_up(Interruption::GivenUp);
            return document;
        }

        // Other workers open a document beside a busy shared one, unless it
        // was too slow to open; then they wait for it.
        bool others_may_wait() const override {
            const HeldDocument& held = *worker_.held_;
            return locked_ && held.shared() && held.too_slow_to_open_beside();
        }

        void release() override {
            if (!locked_) return;
            locked_ = false;
            worker_.held_->parsed->in_use.unlock();
        }

        std::optional<Interruption> interruption;

      private:
        RenderDocument* give_up(Interruption why) {
            release();
            interruption = why;
            return nullptr;
        }

        Worker& worker_;
        const JobFlags& flags_;
        bool locked_ = false;
    };

    // The job on the held document, or why it was not run.
    std::expected<JobOutcome, Interruption> render_on_held(const RenderRequest& request,
                                                           const JobFlags& flags) {
        HeldDocument& held = *held_;
        if (!held.parsed->document) return JobFailure{"the document could not be parsed", false};
        RenderDocument& document = *held.parsed->document;

        warnings_.take();
        HeldAccess access(*this, flags);
        InterpreterSettings settings = pool_->settings;
        settings.third_switch = request.renderer_flag;
        settings.on_warning = [this](render::mupdf::RendererWarning warning) {
            warnings_.record(warning);
        };
        settings.access = &access;
        settings.abandon = flags.cancel;
        settings.raster_memory = raster_memory_;
        const std::optional<ReadingParams> reading =
            request.plain_colours() ? std::nullopt : pool_->options.reading_params;
        JobOutcome outcome;
        try {
            outcome = pool_->hooks.page_job(document, document.page_count(), *held.parsed->cache,
                                            settings, reading, request);
        } catch (...) {
            outcome = JobFailure{fmt::format("renderer crashed on page {}: {}", request.page + 1,
                                             panic_message(std::current_exception())),
                                 true};
        }
        if (!access.interruption) return outcome;
        if (*access.interruption == Interruption::Retired)
            return JobFailure{"the shared parser was retired", false};
        return std::unexpected(*access.interruption);
    }

    bool finish_interrupted(const RenderRequest& request, Interruption why) {
        if (why == Interruption::GivenUp || given_up()) return false;
        clear_slot();
        requeue_and_wake(request);
        return why == Interruption::Cancelled;
    }

    Obtained obtain_document(const SharedFlag& cancel) {
        SharedParser& parser = pool_->parser;
        std::unique_lock lock(parser.mutex);
        while (true) {
            if (stop_->load()) return Stopped{};
            if (cancel->load()) return Cancelled{};
            switch (parser.state) {
                case SharedParser::State::Empty:
                    return build_shared(lock);
                case SharedParser::State::Building:
                    if (parser.build_overdue &&
                        Clock::now() - parser.build_start > 2 * pool_->hooks.time_limit) {
                        // Stuck: this request is answered, and the next one
                        // opens the document anew.
                        parser.state = SharedParser::State::Empty;
                        parser.build_overdue = false;
                        return OpenOverran{};
                    }
                    parser.changed.wait_for(lock, kBuildWait);
                    break;
                case SharedParser::State::Ready:
                    return HeldDocument{parser.document, parser.valid};
                case SharedParser::State::Retired:
                case SharedParser::State::RetiredBeforeReady:
                    lock.unlock();
                    return HeldDocument{open_document(), nullptr};
            }
        }
    }

    // Opens the shared document with `lock` (the parser's) held on entry. A
    // build that finishes after its job was given up, or after a newer build
    // began, still becomes the shared document unless one is already there.
    Obtained build_shared(std::unique_lock<std::mutex>& lock) {
        SharedParser& parser = pool_->parser;
        parser.state = SharedParser::State::Building;
        parser.build_start = Clock::now();
        parser.build_overdue = false;
        OpenedDocument opened = std::exchange(parser.opened, {});
        lock.unlock();
        mark_worker_busy(JobPhase::Opening);
        auto parsed = opened.document ? take_opened(std::move(opened)) : open_document();
        lock.lock();
        switch (parser.state) {
            case SharedParser::State::Ready:
                return HeldDocument{parser.document, parser.valid};
            case SharedParser::State::Retired:
            case SharedParser::State::RetiredBeforeReady:
                return HeldDocument{std::move(parsed), nullptr};  // retired meanwhile: ours alone
            case SharedParser::State::Empty:
            case SharedParser::State::Building:
                break;
        }
        parser.state = SharedParser::State::Ready;
        parser.build_overdue = false;
        parser.document = parsed;
        parser.changed.notify_all();
        return HeldDocument{std::move(parsed), parser.valid};
    }

    std::shared_ptr<ParsedDocument> open_document() {
        pool_->counters.parses_started.fetch_add(1);
        const Clock::time_point start = Clock::now();
        std::unique_ptr<RenderDocument> document;
        try {
            document = pool_->hooks.open_document(pool_->bytes, pool_->options.password.get());
        } catch (...) {
        }
        auto parsed = std::make_shared<ParsedDocument>(std::move(document));
        parsed->open_time = Clock::now() - start;
        return parsed;
    }

    // A document opened before the pool's first request, with its page count
    // settled here (walking the tree unless that was proven already) while it
    // is still this worker's alone, as an open of the bytes does.
    std::shared_ptr<ParsedDocument> take_opened(OpenedDocument opened) {
        pool_->counters.parses_started.fetch_add(1);
        const Clock::time_point start = Clock::now();
        std::unique_ptr<RenderDocument> document = std::move(opened.document);
        try {
            document->page_count();
        } catch (...) {
            document.reset();
        }
        auto parsed = std::make_shared<ParsedDocument>(std::move(document));
        parsed->open_time = opened.open_time + (Clock::now() - start);
        return parsed;
    }

    // The worker's own document beside the shared one, opened on first use;
    // null for a document of its own, or one so slow to open that waiting
    // for the shared one costs less.
    RenderDocument* open_beside(HeldDocument& held) {
        if (!held.shared() || held.beside_failed || !held.parsed->document ||
            held.too_slow_to_open_beside())
            return nullptr;
        try {
            held.beside =
                open_render_document_beside(*held.parsed->document, pool_->options.password.get());
        } catch (...) {
        }
        held.beside_failed = !held.beside;
        return held.beside.get();
    }

    void count_job(const RenderRequest& request) {
        PoolCounters& counters = pool_->counters;
        counters.jobs_started.fetch_add(1);
        if (std::holds_alternative<PageRegion>(request.target)) counters.region_jobs.fetch_add(1);
        (request.want_text ? counters.text_jobs : counters.raster_jobs).fetch_add(1);
    }

    JobFlags fill_slot(const RenderRequest& request) {
        JobFlags flags{new_flag(false), new_flag(true)};
        std::lock_guard lock(pool_->slots_mutex);
        WorkerSlot& slot = pool_->slots.at(number_);
        slot.request = request;
        slot.phase_start = Clock::now();
        slot.cancel = flags.cancel;
        slot.valid = flags.valid;
        // Waiting for another worker's open is not timed; the open is.
        slot.phase = !held_            ? JobPhase::AwaitingShared
                     : held_->shared() ? JobPhase::SharedDocument
                                       : JobPhase::OwnDocument;
        return flags;
    }

    // Whether the time limit took this worker's job: the watchdog has then
    // answered it or queued it again, so the worker must not queue it too.
    bool given_up() {
        std::lock_guard lock(pool_->slots_mutex);
        return !pool_->slots.at(number_).request;
    }

    void clear_slot() {
        std::lock_guard lock(pool_->slots_mutex);
        pool_->slots.at(number_).request.reset();
    }

    // A phase change restarts the slot's clock. False when the job was given
    // up meanwhile: the worker then ends.
    bool mark_worker_busy(JobPhase phase) {
        std::lock_guard lock(pool_->slots_mutex);
        WorkerSlot& slot = pool_->slots.at(number_);
        if (!slot.request) return false;
        if (slot.phase != phase) {
            slot.phase = phase;
            slot.phase_start = Clock::now();
        }
        return true;
    }

    bool drop_if_unwanted(const RenderRequest& request) {
        std::lock_guard lock(pool_->queue.mutex);
        if (!is_unwanted(pool_->queue, request)) return false;
        pool_->queue.in_flight.erase(request);
        return true;
    }

    bool failed_before(const RenderRequest& request) {
        std::lock_guard lock(pool_->failed_mutex);
        return pool_->failed.contains({request.page, request.want_text});
    }

    void requeue_and_wake(const RenderRequest& request) {
        std::lock_guard lock(pool_->queue.mutex);
        requeue_request(pool_->queue, request);
        pool_->queue.changed.notify_all();
    }

    // Waits in short rounds while the result store is full, and wakes the
    // pool's owner once the result is stored. False when the queue has shut
    // down.
    bool deliver(RenderResult result, std::vector<SharedFlag> flags) {
        ResultEntry entry{std::move(result), std::move(flags), 0};
        entry.size = result_entry_size(entry.result);
        std::unique_lock lock(pool_->queue.mutex);
        while (true) {
            const Delivery delivery = try_deliver(pool_->queue, entry);
            switch (delivery) {
                case Delivery::ShutDown:
                    return false;
                case Delivery::Full:
                    pool_->queue.changed.wait_for(lock, kRoomWait);
                    break;
                default:
                    lock.unlock();
                    if (delivery == Delivery::Stored) pool_->result_waker.wake();
                    return true;
            }
        }
    }

    std::shared_ptr<PoolShared> pool_;
    std::size_t number_;
    std::shared_ptr<WakeChannel> channel_;
    SharedFlag stop_;
    std::optional<HeldDocument> held_;
    WarningList warnings_;
    // This worker's raster buffers, back from the results once they are dropped.
    std::shared_ptr<render::RasterMemory> raster_memory_ = std::make_shared<render::RasterMemory>();
};

}  // namespace

void render_worker_loop(std::shared_ptr<PoolShared> pool, std::size_t worker,
                        std::shared_ptr<WakeChannel> channel) {
    const std::shared_ptr<PoolShared> shared = pool;
    try {
        Worker(std::move(pool), worker, std::move(channel)).run();
    } catch (...) {
        // Only allocation failures get here; the worker ends and the pool
        // carries on with the others.
        try {
            release_slot_of_ended_worker(*shared, worker);
        } catch (...) {
        }
    }
}

void release_slot_of_ended_worker(PoolShared& pool, std::size_t worker) {
    std::optional<RenderRequest> request;
    {
        std::lock_guard lock(pool.slots_mutex);
        request = std::exchange(pool.slots.at(worker).request, std::nullopt);
    }
    if (!request) return;
    std::lock_guard lock(pool.queue.mutex);
    requeue_request(pool.queue, *request);
    pool.queue.changed.notify_all();
}

}  // namespace ts::renderpool
