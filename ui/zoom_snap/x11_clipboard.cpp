/*
 * Owns the X CLIPBOARD selection on a connection of its own and serves its contents to other
 * programs until another client takes it. A copy hands its offers to the selection thread through
 * mutex_ and a wake-up pipe, then waits for the answer. That thread takes the offers, becomes the
 * owner, answers requests and feeds large contents out in chunks. When the connection is lost, the
 * thread ends and later copies fail at once. Destroying the clipboard stops and joins the thread,
 * which closes the connection itself.
 */
#include "ui/zoom_snap/x11_clipboard.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "base/log.hpp"
#include "base/thread_name.hpp"
#include "engine/picture_codecs.hpp"
#include "ui/shell/x11_connection_loss.hpp"

// GLFW's X11 access (see ui/shell/window_moves.cpp).
extern "C" {
Display* glfwGetX11Display(void);
}

namespace ts::ui {

namespace {

constexpr std::string_view kTarget = "clipboard";
// How long a copy waits for the selection thread to take the selection.
constexpr std::chrono::seconds kOwnWait{5};
// An incremental transfer whose requestor stops reading is dropped after this.
constexpr std::chrono::seconds kTransferLimit{30};
constexpr std::size_t kLargestChunk = 256 * 1024;

// The connections of the selection threads: X errors on them (a requestor
// window that went away) are expected and passed over; every other error
// goes to the handler that was installed before.
std::mutex g_handler_mutex;
std::vector<Display*> g_own_displays;
XErrorHandler g_previous_handler = nullptr;

// Xlib has one error handler for the whole process, so errors are told apart by their display. The
// lock is released before the previous handler is called, so that handler runs without
// g_handler_mutex held.
int selection_error_handler(Display* display, XErrorEvent* event) {
    XErrorHandler previous = nullptr;
    {
        std::scoped_lock lock(g_handler_mutex);
        if (std::find(g_own_displays.begin(), g_own_displays.end(), display) !=
            g_own_displays.end()) {
            base::logf(base::LogLevel::debug, kTarget, "X error {} on the clipboard connection",
                       static_cast<int>(event->error_code));
            return 0;
        }
        previous = g_previous_handler;
    }
    return previous ? previous(display, event) : 0;
}

void register_display(Display* display) {
    std::scoped_lock lock(g_handler_mutex);
    if (g_own_displays.empty()) g_previous_handler = XSetErrorHandler(selection_error_handler);
    g_own_displays.push_back(display);
}

void unregister_display(Display* display) {
    std::scoped_lock lock(g_handler_mutex);
    std::erase(g_own_displays, display);
}

using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

Bytes text_bytes(const std::string& text) {
    return std::make_shared<const std::vector<std::uint8_t>>(text.begin(), text.end());
}

// One incremental (INCR) transfer in progress.
struct Transfer {
    Window requestor = 0;
    Atom property = 0;
    Atom type = 0;
    // Shared with the offer, so a transfer under way keeps its contents when a new copy or another
    // owner clears offered_.
    Bytes bytes;
    std::size_t sent = 0;
    bool finished = false;  // the closing empty chunk went out
    std::chrono::steady_clock::time_point deadline;
};

class X11Selection {
  public:
    // Returns null when the connection or the pipe can't be made. Once constructed, the object
    // closes the pipe ends in its destructor, while the selection thread closes the display.
    static std::unique_ptr<X11Selection> open(const std::string& display_name) {
        Display* display = XOpenDisplay(display_name.empty() ? nullptr : display_name.c_str());
        if (display == nullptr) return nullptr;
        int pipe_ends[2];
        // The read end must not block, because run() drains it until a read fails. A full pipe
        // can't stall wake() either, and the bytes already in it wake the thread anyway.
        if (::pipe2(pipe_ends, O_CLOEXEC | O_NONBLOCK) != 0) {
            XCloseDisplay(display);
            return nullptr;
        }
        return std::unique_ptr<X11Selection>(new X11Selection(display, pipe_ends));
    }

    // The stop is requested before the wake-up, so the thread sees it once poll returns. The pipe
    // is closed only after the join, as the thread polls and drains it until then.
    ~X11Selection() {
        thread_.request_stop();
        wake();
        thread_.join();
        ::close(wake_read_);
        ::close(wake_write_);
    }

    // Hands the offers to the selection thread and waits until it owns the
    // selection with them.
    std::expected<void, ClipboardError> offer(std::vector<SelectionOffer> offers) {
        std::unique_lock lock(mutex_);
        if (ended_) return std::unexpected(lost_error());
        // Each offer gets a number, and its wait is over once answered_id_ reaches it. If offers 3
        // and 4 arrive before the thread looks, the contents of 4 replace those of 3 and the
        // answer 4 releases both waits.
        const std::uint64_t request = ++requested_;
        waiting_offers_ = std::move(offers);
        wake();
        if (!answered_.wait_for(lock, kOwnWait,
                                [&] { return answered_id_ >= request || ended_; }))
            return std::unexpected(ClipboardError{ClipboardFailure::Occupied, {}});
        if (answered_id_ < request) return std::unexpected(lost_error());
        if (!owned_answer_) return std::unexpected(ClipboardError{ClipboardFailure::Occupied, {}});
        return {};
    }

  private:
    X11Selection(Display* display, const int pipe_ends[2])
        : display_(display), wake_read_(pipe_ends[0]), wake_write_(pipe_ends[1]) {
        register_display(display_);
        // A broken connection ends this thread's work, not the process.
        leave_lost_x_connections_to_their_displays();
        // By default Xlib ends the process after an I/O error. With this handler the flag is set
        // and the failed Xlib call returns, so the thread's loops have to test lost_.
        XSetIOErrorExitHandler(
            display_, [](Display*, void* self) { static_cast<X11Selection*>(self)->lost_ = true; },
            this);
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(display_, window_, PropertyChangeMask);
        clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
        targets_ = XInternAtom(display_, "TARGETS", False);
        timestamp_ = XInternAtom(display_, "TIMESTAMP", False);
        incr_ = XInternAtom(display_, "INCR", False);
        stamp_property_ = XInternAtom(display_, "TESSOLAN_CLIPBOARD_TIME", False);
        // XExtendedMaxRequestSize gives 0 when the server has no big requests; both functions
        // count 4-byte units. Half the limit leaves room for the request's header: 65535 units are
        // 262140 bytes, so the chunk is 131070. The clamp keeps it between 4096 and 262144.
        const long request_words = XExtendedMaxRequestSize(display_) > 0
                                       ? XExtendedMaxRequestSize(display_)
                                       : XMaxRequestSize(display_);
        chunk_ = std::clamp<std::size_t>(static_cast<std::size_t>(request_words) * 4 / 2, 4096,
                                         kLargestChunk);
        XFlush(display_);
        // From here on only the selection thread makes X calls on this connection, so the window,
        // the atoms and the chunk size must be set by now.
        thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
    }

    void wake() {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake_write_, &byte, 1);
    }

    static ClipboardError lost_error() {
        return {ClipboardFailure::Other, "the connection to the X display was lost"};
    }

    void run(std::stop_token stop) {
        base::set_thread_name("tessolan-clipboard");
        while (!stop.stop_requested() && !lost_) {
            // Offers come first because server_time() and XGetSelectionOwner may read other events
            // into Xlib's queue. The XPending loop then handles those before poll, which sees only
            // the socket and would sleep on queued events.
            take_offers();
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                handle(event);
            }
            drop_stale_transfers();
            XFlush(display_);
            // Waits for the X server or a wake-up, without limit while no transfer runs; with
            // transfers it returns at least once a second so that stale ones are dropped.
            pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {wake_read_, POLLIN, 0}};
            ::poll(fds, 2, transfers_.empty() ? -1 : 1000);
            char drained[64];
            while (::read(wake_read_, drained, sizeof drained) > 0) {
            }
        }
        if (lost_) {
            base::log(base::LogLevel::warn, kTarget,
                      "the clipboard's connection to the X display was lost; pictures and "
                      "files can't be copied any more");
            // ended_ is set under the mutex, so an offer() about to wait either sees it or is
            // woken, and doesn't sit out kOwnWait.
            std::scoped_lock lock(mutex_);
            ended_ = true;
            answered_.notify_all();
        } else {
            XDestroyWindow(display_, window_);
        }
        unregister_display(display_);
        XCloseDisplay(display_);
    }

    // A server time for the selection: the PropertyNotify of an empty
    // append to the window's own property carries one. Waited for here
    // rather than in XIfEvent, which never returns once the connection is
    // lost.
    Time server_time() {
        XChangeProperty(display_, window_, stamp_property_, XA_STRING, 8, PropModeAppend, nullptr,
                        0);
        XFlush(display_);
        XEvent event;
        struct Match {
            Window window;
            Atom property;
        } match{window_, stamp_property_};
        const auto is_stamp = [](Display*, XEvent* e, XPointer arg) -> Bool {
            const auto* m = reinterpret_cast<const Match*>(arg);
            return e->type == PropertyNotify && e->xproperty.window == m->window &&
                   e->xproperty.atom == m->property;
        };
        // Takes only the matching event and leaves the others queued for run().
        while (!XCheckIfEvent(display_, &event, is_stamp, reinterpret_cast<XPointer>(&match))) {
            // This value is not used as a time: take_offers() tests lost_ before it goes on.
            if (lost_) return CurrentTime;
            pollfd connection{ConnectionNumber(display_), POLLIN, 0};
            ::poll(&connection, 1, -1);
        }
        return event.xproperty.time;
    }

    // Makes the window the owner for the newest offer and answers every request up to it. The
    // mutex is released during the X calls, so an offer arriving meanwhile keeps requested_ ahead
    // of answered_id_ and is taken on the next pass.
    void take_offers() {
        std::optional<std::vector<SelectionOffer>> offers;
        std::uint64_t request = 0;
        {
            std::scoped_lock lock(mutex_);
            if (answered_id_ >= requested_) return;
            offers = std::exchange(waiting_offers_, std::nullopt);
            request = requested_;
        }
        const Time time = server_time();
        if (lost_) return;  // the offer is answered as the thread ends
        XSetSelectionOwner(display_, clipboard_, window_, time);
        // The server ignores a takeover stamped earlier than the last change of owner, and reports
        // no error for it, so the owner is read back.
        const bool owned = XGetSelectionOwner(display_, clipboard_) == window_;
        // Cleared also when the takeover failed, so that write_target() refuses instead of serving
        // an older copy.
        offered_.clear();
        if (owned && offers) {
            owner_time_ = time;
            for (SelectionOffer& offer : *offers)
                offered_.push_back({XInternAtom(display_, offer.target.c_str(), False),
                                    std::move(offer.bytes)});
        }
        std::scoped_lock lock(mutex_);
        answered_id_ = request;
        owned_answer_ = owned;
        answered_.notify_all();
    }

    // A deleted property is the requestor's sign that it has read a chunk. New values, which
    // include this thread's own chunk writes, have another state and are passed over.
    void handle(const XEvent& event) {
        if (event.type == SelectionClear && event.xselectionclear.window == window_ &&
            event.xselectionclear.selection == clipboard_) {
            offered_.clear();  // another client holds the clipboard now
        } else if (event.type == SelectionRequest) {
            answer(event.xselectionrequest);
        } else if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete) {
            continue_transfer(event.xproperty.window, event.xproperty.atom);
        }
    }

    // Each request gets a reply, a refusal being one with property None. The data is written
    // before the event is sent, because the requestor may read the property as soon as it is told.
    void answer(const XSelectionRequestEvent& request) {
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.display = display_;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.time = request.time;
        // Clients older than ICCCM 2.0 name no property: the target serves.
        const Atom property = request.property != None ? request.property : request.target;
        reply.property = write_target(request, property) ? property : None;
        XSendEvent(display_, request.requestor, False, NoEventMask,
                   reinterpret_cast<XEvent*>(&reply));
    }

    // Writes the requested form to the requestor's property; false makes answer() refuse. Small
    // contents go out at once, larger ones only start an INCR transfer here.
    bool write_target(const XSelectionRequestEvent& request, Atom property) {
        if (offered_.empty() || request.owner != window_ || request.selection != clipboard_)
            return false;
        // A request stamped before this window took the selection was meant for an earlier owner.
        // CurrentTime is 0 and would fail the comparison, so it is let through first.
        if (request.time != CurrentTime && request.time < owner_time_) return false;
        if (request.target == targets_) {
            // Xlib takes format 32 data as an array of long, even where long has 64 bits. Atom has
            // that size, and the time and the INCR size below are long for the same reason.
            std::vector<Atom> atoms{targets_, timestamp_};
            for (const auto& [target, bytes] : offered_) atoms.push_back(target);
            XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(atoms.data()),
                            static_cast<int>(atoms.size()));
            return true;
        }
        if (request.target == timestamp_) {
            const long time = static_cast<long>(owner_time_);
            XChangeProperty(display_, request.requestor, property, XA_INTEGER, 32,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(&time), 1);
            return true;
        }
        const auto offer = std::find_if(offered_.begin(), offered_.end(),
                                        [&](const auto& o) { return o.first == request.target; });
        if (offer == offered_.end()) return false;
        const Bytes& bytes = offer->second;
        if (bytes->size() <= chunk_) {
            XChangeProperty(display_, request.requestor, property, request.target, 8,
                            PropModeReplace, bytes->data(), static_cast<int>(bytes->size()));
            return true;
        }
        // Too large for one request: the requestor reads it in chunks, each
        // after it deleted the property.
        XSelectInput(display_, request.requestor, PropertyChangeMask);
        // The INCR property announces the total size. The requestor's window is watched before it
        // is written, or the deletion that asks for the first chunk could be missed.
        const long size = static_cast<long>(bytes->size());
        XChangeProperty(display_, request.requestor, property, incr_, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&size), 1);
        transfers_.push_back({request.requestor, property, request.target, bytes, 0, false,
                              std::chrono::steady_clock::now() + kTransferLimit});
        return true;
    }

    // Sends the next chunk after a deletion. With 600000 bytes and a chunk of 262144, deleting the
    // INCR property brings 262144 bytes, the next two deletions 262144 and 75712, the fourth the
    // empty chunk, and the fifth ends the transfer.
    void continue_transfer(Window window, Atom property) {
        const auto transfer = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& t) {
            return t.requestor == window && t.property == property;
        });
        if (transfer == transfers_.end()) return;
        if (transfer->finished) {
            end_transfer(transfer);
            return;
        }
        const std::size_t size = std::min(chunk_, transfer->bytes->size() - transfer->sent);
        XChangeProperty(display_, window, property, transfer->type, 8, PropModeReplace,
                        transfer->bytes->data() + transfer->sent, static_cast<int>(size));
        transfer->sent += size;
        transfer->finished = size == 0;  // the empty chunk ends the transfer
        // Renewed with each chunk, so the limit bounds the requestor's silence and not the whole
        // transfer.
        transfer->deadline = std::chrono::steady_clock::now() + kTransferLimit;
    }

    void end_transfer(std::vector<Transfer>::iterator transfer) {
        // Copied before the erase invalidates the iterator. The window stays watched while another
        // of its properties still has a transfer.
        const Window window = transfer->requestor;
        transfers_.erase(transfer);
        if (std::none_of(transfers_.begin(), transfers_.end(),
                         [&](const Transfer& t) { return t.requestor == window; }))
            XSelectInput(display_, window, NoEventMask);
    }

    void drop_stale_transfers() {
        const auto now = std::chrono::steady_clock::now();
        for (auto t = transfers_.begin(); t != transfers_.end();) {
            if (t->deadline < now) {
                end_transfer(t);
                // The erase made t invalid, so the scan starts again.
                t = transfers_.begin();
            } else {
                ++t;
            }
        }
    }

    Display* display_;
    int wake_read_;
    int wake_write_;
    Window window_ = 0;
    Atom clipboard_ = 0, targets_ = 0, timestamp_ = 0, incr_ = 0, stamp_property_ = 0;
    std::size_t chunk_ = kLargestChunk;
    // Selection thread only.
    std::vector<std::pair<Atom, Bytes>> offered_;
    // Server time at which the ownership began: the answer to TIMESTAMP and the lower bound for
    // the time of a request.
    Time owner_time_ = CurrentTime;
    std::vector<Transfer> transfers_;
    // Between the interface thread and the selection thread.
    std::mutex mutex_;
    std::condition_variable answered_;
    std::optional<std::vector<SelectionOffer>> waiting_offers_;
    std::uint64_t requested_ = 0;
    std::uint64_t answered_id_ = 0;
    bool owned_answer_ = false;
    bool ended_ = false;  // the connection was lost: no offer is taken any more
    // Set by the connection's exit handler, on whichever thread saw the loss.
    std::atomic<bool> lost_{false};
    std::jthread thread_;  // last: it starts once everything above is set
};

class X11Clipboard final : public ImageClipboard {
  public:
    explicit X11Clipboard(std::unique_ptr<X11Selection> selection)
        : selection_(std::move(selection)) {}

    std::expected<void, ClipboardError> put_image(std::uint32_t width, std::uint32_t height,
                                                  std::span<const render::Rgba> pixels) override {
        // Rendered pixels are premultiplied; the PNG holds them straight.
        auto png = engine::encode_png(width, height, pixels);
        if (!png) return std::unexpected(ClipboardError{ClipboardFailure::ConversionFailed, {}});
        return selection_->offer(
            {{"image/png", std::make_shared<const std::vector<std::uint8_t>>(std::move(*png))}});
    }

    std::expected<void, ClipboardError> put_file(const std::string& path) override {
        return selection_->offer(file_offers(path));
    }

  private:
    // Sole owner: when the clipboard goes, the thread is joined and its window destroyed, so other
    // programs can no longer paste the contents from here.
    std::unique_ptr<X11Selection> selection_;
};

}  // namespace

std::vector<SelectionOffer> file_offers(const std::string& path) {
    return {{"text/uri-list", text_bytes(uri_list_text(path))},
            {"x-special/gnome-copied-files", text_bytes(gnome_copied_files_text(path))}};
}

std::shared_ptr<ImageClipboard> open_x11_clipboard(const std::string& display_name) {
    std::unique_ptr<X11Selection> selection = X11Selection::open(display_name);
    if (!selection) return nullptr;
    return std::make_shared<X11Clipboard>(std::move(selection));
}

// GLFW's connection only supplies the display's name; the selection opens a second connection to
// that display.
std::shared_ptr<ImageClipboard> glfw_x11_clipboard() {
    Display* display = glfwGetX11Display();
    if (display == nullptr) return nullptr;
    const char* name = DisplayString(display);
    return open_x11_clipboard(name ? name : "");
}

}  // namespace ts::ui
