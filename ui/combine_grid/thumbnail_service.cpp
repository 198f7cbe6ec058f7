/*
 * Turns the picture requests queued while drawing into cached textures, using render pools that
 * each hold one file. A pass first works out which pictures are still wanted and drops cached
 * textures and jobs that aren't, then collects finished results, counts busy threads, starts new
 * requests within the thread limit and trims the cache. That order matters: finished work frees
 * places for new requests, and trimming must see the frame number under which this pass's pictures
 * were stored. Pools move between three places in the store: shared by jobs, parked for reuse, or
 * stopping until their threads end. The functions at the end only read this state for reports.
 */
#include "ui/combine_grid/thumbnail_service.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "renderpool/poll_render_pool.hpp"
#include "renderpool/pool_core.hpp"
#include "ui/canvas/page_caches.hpp"
#include "ui/combine_grid/expanded_pages.hpp"
#include "ui/combine_ui/page_choice.hpp"

namespace ts::ui {

namespace {

// The pages of one file the list still wants pictures of.
struct WantedFile {
    // still_wanted searches this list by halving, so the order must hold.
    std::vector<std::uint64_t> pages;  // ascending, once each
    // The address and the revision together tell whether a picture was made from the file's
    // present bytes; the address is only compared here.
    std::uint64_t bytes_address = 0;
    std::uint64_t revision = 0;
};
using WantedFiles = std::map<std::uint64_t, WantedFile>;

// The preview has one fixed cache key for every file and page, so what it should show is kept here
// instead.
struct WantedPreview {
    std::uint64_t bytes_address = 0;
    std::uint64_t revision = 0;
    std::uint64_t page = 0;
};

// An inline pool draws on the calling thread during the poll, so the code below lets at most one
// such job run and polls one such pool per pass.
bool renders_inline(renderpool::RenderPool& pool) {
    return pool.core().inline_renderer.has_value();
}

WantedFiles wanted_files(CombineState& combine, CombineGridState& grid) {
    WantedFiles wanted;
    for (CombineEntry& entry : combine.combine_files) {
        const PageSelection selection = page_selection(entry);
        // An entry without a usable page choice wants no pictures, so its cached ones and its jobs
        // are dropped in this pass.
        if (!selection) continue;
        // Entries with the same render key share one record: the first supplies the address and
        // revision, and the pages of all are merged.
        auto [it, fresh] = wanted.try_emplace(entry.render_key);
        if (fresh) {
            it->second.bytes_address = bytes_address_of(entry.pdf_bytes);
            it->second.revision = entry.revision;
        }
        it->second.pages.push_back(selection->first);
        if (!combine.expanded_files.contains(entry.id)) continue;
        if (const auto list = expanded_page_list(grid.expanded_pages_cache, entry))
            it->second.pages.insert(it->second.pages.end(), list->sorted->begin(),
                                    list->sorted->end());
    }
    // The first page usually occurs in the expanded list too: 3 followed by 1, 3 becomes 1, 3.
    for (auto& [key, file] : wanted) {
        std::ranges::sort(file.pages);
        file.pages.erase(std::ranges::unique(file.pages).begin(), file.pages.end());
    }
    return wanted;
}

// Pixel size is left out of the test, so a picture of the right page at an outdated size stays in
// the cache as a substitute while the new one is made.
bool still_wanted(const ThumbnailKey& key, const ThumbnailIdentity& identity,
                  const WantedFiles& wanted, const std::optional<WantedPreview>& preview) {
    if (key == kPreviewThumbnailKey) {
        return preview && preview->bytes_address == identity.bytes_address &&
               preview->revision == identity.revision && preview->page == identity.page;
    }
    const auto it = wanted.find(key.render_key);
    if (it == wanted.end()) return false;
    return std::ranges::binary_search(it->second.pages, key.page) &&
           it->second.bytes_address == identity.bytes_address &&
           it->second.revision == identity.revision && identity.page == key.page;
}

// Threads that haven't ended yet are handed to store.stopping, where busy_threads goes on counting
// them until they have.
void shut_down_into(ThumbnailStore& store, renderpool::RenderPool pool) {
    std::vector<renderpool::WorkerThread> workers =
        renderpool::shutdown_render_pool(std::move(pool));
    if (!workers.empty()) store.stopping.push_back(std::move(workers));
}

using SharedPool = std::shared_ptr<renderpool::RenderPool>;

bool pool_in_use(const ThumbnailStore& store, const SharedPool& pool) {
    return std::ranges::any_of(store.jobs,
                               [&](const ThumbnailJob& job) { return job.pool == pool; });
}

// Sends a pool the pictures of all its jobs, in the jobs' order (the most
// wanted first); a picture no longer among them is cancelled.
void send_pool_requests(ThumbnailStore& store, renderpool::RenderPool& pool) {
    std::vector<renderpool::RenderRequest> wanted;
    for (const ThumbnailJob& job : store.jobs)
        if (job.pool.get() == &pool) wanted.push_back(job.render);
    renderpool::queue_render_requests(pool, std::move(wanted));
}

// A job leaves: its pool keeps the other jobs' pictures, or is shut down.
void drop_job(ThumbnailStore& store, std::size_t index) {
    // The pool is taken out before the job is erased, so it outlives the job and can be checked
    // against the remaining ones. If none of them holds it, this is the last user and its content
    // may be moved away.
    SharedPool pool = std::move(store.jobs[index].pool);
    store.jobs.erase(store.jobs.begin() + static_cast<std::ptrdiff_t>(index));
    if (pool_in_use(store, pool)) {
        send_pool_requests(store, *pool);
    } else {
        shut_down_into(store, std::move(*pool));
    }
}

// Clearing the handle keeps the entry from naming a released texture.
void release_entry(ThumbnailEntry& entry, TextureStore& textures) {
    if (entry.texture) textures.release(entry.texture);
    entry.texture = nullptr;
}

// The failure of a finished picture, or none when it can be shown.
std::optional<std::string> judged_result(const renderpool::RenderResult& result,
                                         std::uint32_t side_limit) {
    if (result.error) return *result.error;
    // Widened to 64 bits so that the product of the sides below can't overflow.
    const std::uint64_t w = result.width;
    const std::uint64_t h = result.height;
    // Zero is tested first because w - 1 would wrap. With a limit of 2048, a side of 2048 passes
    // (2047 is below it) and 2049 fails.
    if (w == 0 || h == 0 || w - 1 >= side_limit || h - 1 >= side_limit)
        return "the thumbnail came back " + std::to_string(w) + "\u00d7" + std::to_string(h) +
               " pixels";
    if (result.pixels.size() != w * h) return std::string("the thumbnail came back incomplete");
    return std::nullopt;
}

// The tally of one pass. It bounds the uploading done in a single frame and tells busy_threads
// that an inline render has already taken its turn.
struct PassCounts {
    std::size_t results = 0;
    std::uint64_t pixel_bytes = 0;
    bool inline_polled = false;
};

// Collects results until a count or byte limit is reached. The limits are tested before each job,
// so the last picture may go past the byte limit. The index stays put after a result, since
// another job may now be in that position or the same pool may have more to give.
void take_results(ThumbnailStore& store, TextureStore& textures,
                  const ThumbnailServiceInputs& inputs, PassCounts& counts) {
    std::size_t index = 0;
    while (index < store.jobs.size() && counts.results < kThumbnailResultsPerPass &&
           counts.pixel_bytes < kThumbnailPassBytes) {
        ThumbnailJob& job = store.jobs[index];
        const bool inline_pool = renders_inline(*job.pool);
        // Drawing inline holds up the interface, so other inline jobs wait for a later pass.
        if (inline_pool && counts.inline_polled) {
            ++index;
            continue;
        }
        if (inline_pool) counts.inline_polled = true;
        std::optional<renderpool::RenderResult> result = renderpool::poll_render_pool(*job.pool);
        // The result may be of another job's picture on the same pool.
        std::size_t done_index = index;
        if (result) {
            // Results are matched by pool and tag. One whose job has been dropped finds no owner
            // and is ignored.
            const auto owner = std::ranges::find_if(store.jobs, [&](const ThumbnailJob& other) {
                return other.pool == job.pool && other.request_id == result->request.tag;
            });
            if (owner == store.jobs.end() || (result->pixels.empty() && !result->error))
                result.reset();
            else
                done_index = static_cast<std::size_t>(owner - store.jobs.begin());
        }
        // An inline poll that yields nothing counts as a failure, which ends the job; otherwise it
        // would be polled again on every frame.
        if (!result && inline_pool) {
            renderpool::RenderResult undrawn;
            undrawn.error = "the page wasn't drawn";
            result = std::move(undrawn);
        }
        if (!result) {
            ++index;
            continue;
        }
        ++counts.results;
        // From here on the reference named job may point to a moved or removed element, so only
        // done is used. The gap is filled with the last job, and the test avoids moving an element
        // onto itself.
        ThumbnailJob done = std::move(store.jobs[done_index]);
        if (done_index + 1 < store.jobs.size())
            store.jobs[done_index] = std::move(store.jobs.back());
        store.jobs.pop_back();

        // The graphics device's own limit applies as well as the one for this kind of picture.
        const std::uint32_t side_limit =
            std::min(done.key == kPreviewThumbnailKey ? kPreviewSideLimit : kThumbnailSideLimit,
                     inputs.max_texture_side);
        std::optional<std::string> failure = judged_result(*result, side_limit);
        ImTextureID texture = nullptr;
        if (!failure) {
            texture = textures.upload(*result);
            if (!texture) failure = "the picture couldn't be uploaded";
        }
        // A failure is cached too, with no texture and no bytes. start_requests then finds the
        // same identity and doesn't try again until the file, page or size changes.
        ThumbnailEntry fresh{texture, failure, done.identity, store.frame, 0, 0, 0};
        if (texture) {
            fresh.width = result->width;
            fresh.height = result->height;
            // Four bytes per pixel: 752 by 976 takes 2,935,808.
            fresh.bytes = std::uint64_t{result->width} * result->height * 4;
            counts.pixel_bytes += fresh.bytes;
        }
        auto [slot, fresh_slot] = store.cache.try_emplace(done.key);
        // The replaced picture's texture has to be released before the entry is overwritten, or
        // its handle would be lost.
        if (!fresh_slot) release_entry(slot->second, textures);
        slot->second = std::move(fresh);

        if (pool_in_use(store, done.pool)) continue;  // its other pictures are on the way
        // A pool is parked only after a success, with no more than one live thread and while there
        // is room; otherwise it is shut down. Parking saves parsing the file again for its next
        // page.
        if (failure || renderpool::busy_worker_count(*done.pool) > 1 ||
            store.parked.size() >= kThumbnailParkedPools) {
            shut_down_into(store, std::move(*done.pool));
        } else {
            store.parked.push_back({std::move(*done.pool), done.identity.bytes_address,
                                    done.identity.revision, inputs.now});
        }
    }
}

std::uint64_t busy_threads(ThumbnailStore& store, bool inline_polled) {
    // Inline drawing counts as every place taken, so no new pool starts beside it. The flag is
    // needed because the job polled in this pass may already have left the list.
    if (inline_polled) return kThumbnailBusyWorkers;
    if (std::ranges::any_of(store.jobs,
                            [](ThumbnailJob& job) { return renders_inline(*job.pool); }))
        return kThumbnailBusyWorkers;
    std::uint64_t busy = 0;
    const auto add = [&busy](std::uint64_t more) { busy = saturating_add(busy, more); };
    // Threads of closed pools still use the processor, so they take up places until they finish.
    for (auto& workers : store.stopping) add(renderpool::reap_finished_workers(workers));
    std::erase_if(store.stopping, [](const auto& workers) { return workers.empty(); });
    // A pool's count is of its live threads, idle ones included: a parked
    // pool's thread holds no request, so only the jobs' pools count, each once.
    std::vector<const renderpool::RenderPool*> counted;
    for (ThumbnailJob& job : store.jobs) {
        if (std::ranges::find(counted, job.pool.get()) != counted.end()) continue;
        counted.push_back(job.pool.get());
        add(renderpool::busy_worker_count(*job.pool));
    }
    return busy;
}

void send_request(ThumbnailStore& store, SharedPool pool, const ThumbnailRequest& request) {
    renderpool::RenderRequest render;
    render.page = request.key == kPreviewThumbnailKey ? request.identity.page : request.key.page;
    // The tag is new for each job, which is how take_results recognises the job a result belongs
    // to.
    render.tag = ++store.next_job_id;
    render.scale = request.scale;
    // The reference is taken before the shared pointer is moved into the job. The pool itself
    // stays where it is, and the job keeps it alive.
    renderpool::RenderPool& target = *pool;
    store.jobs.push_back({std::move(pool), request.key, request.identity, render.tag, render});
    send_pool_requests(store, target);
}

// The working pool holding the request's file with the fewest pictures to
// make, when one has a thread of its own.
SharedPool pool_to_join(ThumbnailStore& store, const ThumbnailIdentity& identity) {
    // Counts the jobs of each suitable pool: if one has three pictures of this file to make and
    // another has one, the second is chosen. Inline pools are passed over.
    std::map<renderpool::RenderPool*, std::size_t> loads;
    for (ThumbnailJob& job : store.jobs) {
        if (job.identity.bytes_address != identity.bytes_address ||
            job.identity.revision != identity.revision || renders_inline(*job.pool))
            continue;
        ++loads[job.pool.get()];
    }
    if (loads.empty()) return nullptr;
    renderpool::RenderPool* lightest =
        std::ranges::min_element(loads, {}, [](const auto& load) { return load.second; })->first;
    // Goes from the plain pointer back to the shared one that a job holds. The search can't fail,
    // as every key of loads came from a job.
    return std::ranges::find(store.jobs, lightest,
                             [](const ThumbnailJob& job) { return job.pool.get(); })
        ->pool;
}

// The preview comes first, then pictures in view, then the rest. The stable sort keeps the order
// of asking within each group.
int request_group(const ThumbnailRequest& request) {
    if (request.key == kPreviewThumbnailKey) return 0;
    return request.visible ? 1 : 2;
}

// True when a request had to wait for a busy render thread.
bool start_requests(ThumbnailStore& store, std::uint64_t busy, const WantedFiles& wanted,
                    const std::optional<WantedPreview>& preview) {
    // The list is emptied on every pass, so a request that isn't served is forgotten and has to be
    // made again by the drawing code.
    std::vector<ThumbnailRequest> requests = std::move(store.requests);
    store.requests.clear();
    std::ranges::stable_sort(requests, {}, request_group);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const ThumbnailRequest& request = requests[i];
        if (!still_wanted(request.key, request.identity, wanted, preview)) continue;
        // One job per key: a preview wanted at a new size waits for the running job, then goes
        // ahead because the cached identity differs.
        if (std::ranges::any_of(store.jobs,
                                [&](const ThumbnailJob& job) { return job.key == request.key; }))
            continue;
        if (const auto cached = store.cache.find(request.key);
            cached != store.cache.end() && cached->second.identity == request.identity)
            continue;
        // Worked out anew for each request, since the one before may have started an inline job.
        // An inline parked pool isn't reused while another inline job exists.
        const bool inline_job = std::ranges::any_of(
            store.jobs, [](ThumbnailJob& job) { return renders_inline(*job.pool); });
        const auto parked = std::ranges::find_if(store.parked, [&](ParkedRenderer& candidate) {
            return candidate.bytes_address == request.identity.bytes_address &&
                   candidate.revision == request.identity.revision &&
                   !(inline_job && renders_inline(candidate.pool));
        });
        if (parked != store.parked.end()) {
            // The parked pool keeps the parsed file; its thread is busy
            // again, so a reuse takes a place a new pool would.
            renderpool::RenderPool pool = std::move(parked->pool);
            store.parked.erase(parked);
            busy = renders_inline(pool) ? kThumbnailBusyWorkers : saturating_add(busy, 1);
            send_request(store, std::make_shared<renderpool::RenderPool>(std::move(pool)), request);
            continue;
        }
        // Each new pool gets one worker, so it adds one to the count. An inline pool sets the
        // count to the limit instead, which keeps this test false for the rest of the pass.
        if (busy + 1 <= kThumbnailBusyWorkers) {
            renderpool::RenderOptions options;
            if (request.password)
                options.password = std::make_shared<const std::string>(*request.password);
            auto pool = std::make_shared<renderpool::RenderPool>(
                renderpool::start_render_pool(request.pdf_bytes, 1, std::move(options), false));
            send_request(store, pool, request);
            busy = renders_inline(*pool) ? kThumbnailBusyWorkers : busy + 1;
            continue;
        }
        // Every thread is busy: the picture waits on a pool already making
        // pictures of its file, which has the file parsed.
        if (SharedPool joined = pool_to_join(store, request.identity)) {
            send_request(store, std::move(joined), request);
            continue;
        }
        // With no place and no pool to join, the pool parked longest is closed. The pass ends
        // here, so less wanted requests don't overtake this one, and the result makes the caller
        // look again soon.
        if (!store.parked.empty()) {
            const auto oldest =
                std::ranges::min_element(store.parked, {}, &ParkedRenderer::parked_at);
            renderpool::RenderPool pool = std::move(oldest->pool);
            store.parked.erase(oldest);
            shut_down_into(store, std::move(pool));
        }
        return true;
    }
    return false;
}

// Removes the least recently used pictures until the total fits. The preview neither counts nor is
// removed. Pictures used in the current frame are kept, so the total can stay above the budget
// when they alone exceed it.
void keep_within_budget(ThumbnailStore& store, TextureStore& textures) {
    std::uint64_t total = 0;
    for (const auto& [key, entry] : store.cache)
        if (!(key == kPreviewThumbnailKey)) total += entry.bytes;
    if (total <= kThumbnailBudgetBytes) return;
    std::vector<std::pair<std::tuple<std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t>,
                          ThumbnailKey>>
        candidates;
    for (const auto& [key, entry] : store.cache) {
        // Entries of zero bytes are remembered failures: removing them would free nothing and
        // would set off the same render again.
        if (key == kPreviewThumbnailKey || entry.last_used == store.frame || entry.bytes == 0)
            continue;
        // The render key, page and size break ties, so the order is the same each time: entries
        // last used in frames 7 and 9 go in that order.
        candidates.push_back({{entry.last_used, key.render_key, key.page, entry.bytes}, key});
    }
    std::ranges::sort(candidates, {}, [](const auto& candidate) { return candidate.first; });
    for (const auto& [order, key] : candidates) {
        if (total <= kThumbnailBudgetBytes) break;
        const auto it = store.cache.find(key);
        total -= it->second.bytes;
        release_entry(it->second, textures);
        store.cache.erase(it);
    }
}

}  // namespace

// Runs one pass and returns how many seconds later the interface should draw again, or nothing
// when no work is pending.
std::optional<double> service_combine_thumbnails(CombineState& combine, CombineGridState& grid,
                                                 TextureStore& textures,
                                                 const ThumbnailServiceInputs& inputs) {
    ThumbnailStore& store = grid.thumbnail_store;
    const WantedFiles wanted = wanted_files(combine, grid);

    std::optional<WantedPreview> preview;
    // Leaving the view ends the preview as well, so its picture and job are dropped by the loops
    // below.
    if (!inputs.combine_shown) {
        combine.preview.reset();
        grid.preview.reset();
    } else if (combine.preview && grid.preview &&
               grid.preview->entry_id == combine.preview->entry_id) {
        const auto entry =
            std::ranges::find(combine.combine_files, combine.preview->entry_id, &CombineEntry::id);
        if (entry != combine.combine_files.end())
            preview = WantedPreview{bytes_address_of(entry->pdf_bytes), entry->revision,
                                    grid.preview->shown_page};
    }

    for (auto it = store.cache.begin(); it != store.cache.end();) {
        if (still_wanted(it->first, it->second.identity, wanted, preview)) {
            ++it;
            continue;
        }
        release_entry(it->second, textures);
        it = store.cache.erase(it);
    }
    // Walking backwards means an erased element shifts only those already visited; the loop over
    // parked pools relies on the same.
    for (std::size_t i = store.jobs.size(); i-- > 0;)
        if (!still_wanted(store.jobs[i].key, store.jobs[i].identity, wanted, preview))
            drop_job(store, i);
    for (std::size_t i = store.parked.size(); i-- > 0;) {
        if (inputs.now - store.parked[i].parked_at < kThumbnailParkSeconds) continue;
        renderpool::RenderPool pool = std::move(store.parked[i].pool);
        store.parked.erase(store.parked.begin() + static_cast<std::ptrdiff_t>(i));
        shut_down_into(store, std::move(pool));
    }

    // Results come before the count so that threads just freed can serve this pass's requests.
    PassCounts counts;
    take_results(store, textures, inputs, counts);
    const std::uint64_t busy = busy_threads(store, counts.inline_polled);
    const bool waited = start_requests(store, busy, wanted, preview);
    keep_within_budget(store, textures);

    std::optional<double> repaint;
    const bool inline_job = std::ranges::any_of(
        store.jobs, [](ThumbnailJob& job) { return renders_inline(*job.pool); });
    // The first case that fits decides: at once after a result or for inline work, about 60 times
    // a second while threads render, ten times a second while a request waits, and otherwise once
    // the parking time is over, so that idle pools are closed.
    if (counts.results > 0 || inline_job) {
        repaint = 0.0;
    } else if (!store.jobs.empty()) {
        repaint = 0.016;
    } else if (waited) {
        repaint = 0.1;
    } else if (!store.parked.empty()) {
        repaint = kThumbnailParkSeconds;
    }
    // Advanced last, because keep_within_budget compares against the number that this frame's
    // pictures carry.
    ++store.frame;
    return repaint;
}

std::optional<CombinePreviewReport> combine_preview_state(const CombineState& combine,
                                                          const CombineGridState& grid) {
    // Reports nothing until the layout belongs to the requested entry, as the page number would
    // otherwise be of another file.
    if (!combine.preview || !grid.preview || grid.preview->entry_id != combine.preview->entry_id)
        return std::nullopt;
    const auto entry =
        std::ranges::find(combine.combine_files, combine.preview->entry_id, &CombineEntry::id);
    if (entry == combine.combine_files.end()) return std::nullopt;
    return CombinePreviewReport{
        entry->name, grid.preview->shown_page,
        thumbnail_status_of(grid.thumbnail_store, kPreviewThumbnailKey.render_key,
                            kPreviewThumbnailKey.page)};
}

// Gives places in the list rather than ids: with ids 7, 4, 9 and the last two expanded, the result
// is 1, 2.
std::vector<std::uint64_t> combine_expanded_positions(const CombineState& combine) {
    std::vector<std::uint64_t> positions;
    for (std::uint64_t i = 0; i < combine.combine_files.size(); ++i)
        if (combine.expanded_files.contains(combine.combine_files[i].id)) positions.push_back(i);
    return positions;
}

// Gives one status per file in list order, so that a status can be matched to its file by
// position.
std::vector<ThumbnailStatus> combine_first_page_statuses(const CombineState& combine,
                                                         const CombineGridState& grid) {
    std::vector<ThumbnailStatus> statuses;
    for (const CombineEntry& entry : combine.combine_files) {
        std::optional<std::uint64_t> first;
        // The cached choice counts only if it was made from the present range text. Otherwise the
        // pages are worked out here without being stored, as the entry is const. A cached choice
        // that is empty means no first page, and the status is None.
        if (entry.selection_cache && entry.selection_cache->first == entry.page_range) {
            if (entry.selection_cache->second) first = entry.selection_cache->second->first;
        } else if (const auto pages = taken_page_list(entry); pages && !pages->empty()) {
            first = pages->front();
        }
        statuses.push_back(first
                               ? thumbnail_status_of(grid.thumbnail_store, entry.render_key, *first)
                               : ThumbnailStatus{thumbnail_status::None{}});
    }
    return statuses;
}

}  // namespace ts::ui
