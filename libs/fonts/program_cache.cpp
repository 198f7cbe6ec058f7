#include "fonts/program_cache.hpp"

#include <algorithm>
#include <mutex>
#include <vector>

namespace ts::fonts {

namespace {

// A few recent programs, bounded in count and bytes. Entries are keyed by the
// loaded object they lie in, held weakly, so the cache keeps no document
// alive and an entry whose object is gone can never match again.
constexpr std::size_t kMaxEntries = 8;
constexpr std::size_t kMaxBytes = 4 * kFontProgramDecodeLimit;

struct Entry {
    std::weak_ptr<const cos::Object> holder;
    const cos::Object* object = nullptr;
    std::shared_ptr<const cos::Bytes> data;  // null: the stream does not decode
};

std::mutex cache_mutex;
std::vector<Entry> cache;  // least recently used first

bool same_holder(const std::weak_ptr<const cos::Object>& a, const cos::SharedObject& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

std::size_t size_of(const Entry& entry) { return entry.data ? entry.data->size() : 0; }

std::shared_ptr<const cos::Bytes> decode(const cos::Object& object) {
    auto decoded = decode_stream_object(object, kFontProgramDecodeLimit);
    return decoded ? std::make_shared<const cos::Bytes>(std::move(*decoded)) : nullptr;
}

}  // namespace

std::shared_ptr<const cos::Bytes> decode_font_program(const FetchedObject& program) {
    if (!program->as_stream()) return nullptr;
    const cos::SharedObject& holder = program.holder();
    if (!holder) return decode(*program);
    const cos::Object* object = &*program;
    {
        std::lock_guard lock(cache_mutex);
        std::erase_if(cache, [](const Entry& entry) { return entry.holder.expired(); });
        auto found = std::find_if(cache.begin(), cache.end(), [&](const Entry& entry) {
            return entry.object == object && same_holder(entry.holder, holder);
        });
        if (found != cache.end()) {
            std::rotate(found, found + 1, cache.end());
            return cache.back().data;
        }
    }
    std::shared_ptr<const cos::Bytes> data = decode(*object);
    std::lock_guard lock(cache_mutex);
    cache.push_back(Entry{holder, object, data});
    std::size_t total = 0;
    for (const Entry& entry : cache) total += size_of(entry);
    while (cache.size() > 1 && (cache.size() > kMaxEntries || total > kMaxBytes)) {
        total -= size_of(cache.front());
        cache.erase(cache.begin());
    }
    return data;
}

}  // namespace ts::fonts
