#include "ui/combine_grid/thumbnail_store.hpp"

#include <algorithm>
#include <limits>
#include <random>

namespace ts::ui {

ThumbnailKeyHash::ThumbnailKeyHash() {
    static const std::uint64_t process_seed = [] {
        std::random_device device;
        return (std::uint64_t{device()} << 32) ^ device();
    }();
    seed = process_seed;
}

std::size_t ThumbnailKeyHash::operator()(const ThumbnailKey& key) const {
    // splitmix64 over the seeded words
    auto mix = [](std::uint64_t x) {
        x += 0x9e3779b97f4a7c15ull;
        x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
        x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
        return x ^ (x >> 31);
    };
    return static_cast<std::size_t>(mix(mix(seed ^ key.render_key) ^ key.page));
}

ThumbnailLookup lookup_thumbnail(ThumbnailStore& store, const ThumbnailKey& key,
                                 const ThumbnailIdentity& identity) {
    using namespace thumbnail_lookup;
    const auto it = store.cache.find(key);
    if (it == store.cache.end()) return Missing{};
    ThumbnailEntry& entry = it->second;
    if (entry.identity.bytes_address != identity.bytes_address ||
        entry.identity.revision != identity.revision || entry.identity.page != identity.page)
        return Missing{};
    entry.last_used = store.frame;
    if (entry.identity.pixel_size == identity.pixel_size) {
        if (entry.texture) return Ready{entry.texture};
        if (entry.failure) return Failed{*entry.failure};
        return Missing{};
    }
    // A failure stands for every size: the page isn't drawn again for it.
    if (!entry.texture && entry.failure) return Failed{*entry.failure};
    return Missing{entry.texture};
}

ThumbnailStatus thumbnail_status_of(const ThumbnailStore& store, std::uint64_t render_key,
                                    std::uint64_t page) {
    const ThumbnailKey key{render_key, page};
    const auto it = store.cache.find(key);
    if (it != store.cache.end()) {
        const ThumbnailEntry& entry = it->second;
        const auto narrow = [](std::uint64_t value) {
            return static_cast<std::uint32_t>(
                std::min<std::uint64_t>(value, std::numeric_limits<std::uint32_t>::max()));
        };
        if (entry.texture)
            return thumbnail_status::Ready{narrow(entry.identity.page), entry.width, entry.height};
        if (entry.failure) return thumbnail_status::Failed{*entry.failure};
    }
    if (std::ranges::any_of(store.jobs, [&](const ThumbnailJob& job) { return job.key == key; }))
        return thumbnail_status::Pending{};
    return thumbnail_status::None{};
}

std::string thumbnail_status_text(const ThumbnailStatus& status) {
    if (std::holds_alternative<thumbnail_status::None>(status)) return "None";
    if (std::holds_alternative<thumbnail_status::Pending>(status)) return "Pending";
    if (const auto* ready = std::get_if<thumbnail_status::Ready>(&status))
        return "Ready { page: " + std::to_string(ready->page) +
               ", width: " + std::to_string(ready->width) +
               ", height: " + std::to_string(ready->height) + " }";
    std::string quoted = "\"";
    for (const char c : std::get<thumbnail_status::Failed>(status).text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return "Failed(" + quoted + "\")";
}

}  // namespace ts::ui
