#pragma once
// The page pictures of the Combine grid and its preview: what was asked for
// while drawing, the render pools making them (a small pool per picture
// while few run, then the pictures of a file queued on its pools), the
// pools kept a moment for the next page of the same file, and the finished
// pictures or failures by file and page.
#include <imgui.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "cos/object.hpp"
#include "renderpool/render_pool.hpp"

namespace ts::ui {

struct ThumbnailKey {
    std::uint64_t render_key = 0;
    std::uint64_t page = 0;
    friend bool operator==(const ThumbnailKey&, const ThumbnailKey&) = default;
};
// The preview's one picture, whatever file and page it shows.
inline constexpr ThumbnailKey kPreviewThumbnailKey{~std::uint64_t{0}, 0};

// What a picture was made from: the file's bytes (by address), its check,
// the page, and the pixel size (width in the low 32 bits, height above).
struct ThumbnailIdentity {
    std::uint64_t bytes_address = 0;
    std::uint64_t revision = 0;
    std::uint64_t page = 0;
    std::uint64_t pixel_size = 0;
    friend bool operator==(const ThumbnailIdentity&, const ThumbnailIdentity&) = default;
};
inline std::uint64_t pixel_size_word(std::uint32_t width, std::uint32_t height) {
    return std::uint64_t{width} | (std::uint64_t{height} << 32);
}
inline std::uint64_t bytes_address_of(const cos::SharedBytes& bytes) {
    return bytes ? reinterpret_cast<std::uintptr_t>(bytes->data()) : 0;
}

struct ThumbnailEntry {
    ImTextureID texture = nullptr;
    std::optional<std::string> failure;
    ThumbnailIdentity identity;
    std::uint64_t last_used = 0;
    std::uint64_t bytes = 0;  // of the texture, 0 for a failure
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// One picture being made. Jobs of one file may share a pool, which then
// renders their pages one after another without waiting for a pass.
struct ThumbnailJob {
    std::shared_ptr<renderpool::RenderPool> pool;
    ThumbnailKey key;
    ThumbnailIdentity identity;
    std::uint64_t request_id = 0;
    renderpool::RenderRequest render;  // as sent to the pool
};

struct ParkedRenderer {
    renderpool::RenderPool pool;
    std::uint64_t bytes_address = 0;
    std::uint64_t revision = 0;
    double parked_at = 0.0;
};

struct ThumbnailRequest {
    cos::SharedBytes pdf_bytes;
    ThumbnailKey key;
    ThumbnailIdentity identity;
    std::optional<std::string> password;
    float scale = 1.0f;  // pixels per page point
    bool visible = true;
};

// Seeded per process, so that keys chosen from outside can't aim at one
// bucket.
struct ThumbnailKeyHash {
    std::uint64_t seed;
    ThumbnailKeyHash();
    std::size_t operator()(const ThumbnailKey& key) const;
};

struct ThumbnailStore {
    std::vector<ThumbnailJob> jobs;
    std::vector<ParkedRenderer> parked;
    std::vector<std::vector<renderpool::WorkerThread>> stopping;
    std::vector<ThumbnailRequest> requests;
    std::unordered_map<ThumbnailKey, ThumbnailEntry, ThumbnailKeyHash> cache;
    std::uint64_t frame = 0;
    std::uint64_t next_job_id = 0;
};

namespace thumbnail_lookup {
struct Ready {
    ImTextureID texture = nullptr;
};
struct Failed {
    std::string text;
};
// Nothing of the wanted size; `stale` is an older size of the same page.
struct Missing {
    ImTextureID stale = nullptr;
};
}  // namespace thumbnail_lookup
using ThumbnailLookup =
    std::variant<thumbnail_lookup::Ready, thumbnail_lookup::Failed, thumbnail_lookup::Missing>;

// Marks a matching entry as used in this frame.
ThumbnailLookup lookup_thumbnail(ThumbnailStore& store, const ThumbnailKey& key,
                                 const ThumbnailIdentity& identity);

namespace thumbnail_status {
struct None {
    friend bool operator==(const None&, const None&) = default;
};
struct Pending {
    friend bool operator==(const Pending&, const Pending&) = default;
};
struct Ready {
    std::uint32_t page = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend bool operator==(const Ready&, const Ready&) = default;
};
struct Failed {
    std::string text;
    friend bool operator==(const Failed&, const Failed&) = default;
};
}  // namespace thumbnail_status
using ThumbnailStatus = std::variant<thumbnail_status::None, thumbnail_status::Pending,
                                     thumbnail_status::Ready, thumbnail_status::Failed>;

ThumbnailStatus thumbnail_status_of(const ThumbnailStore& store, std::uint64_t render_key,
                                    std::uint64_t page);
// "None", "Pending", "Ready { page: 1, width: 128, height: 176 }" or
// "Failed(\"...\")".
std::string thumbnail_status_text(const ThumbnailStatus& status);

}  // namespace ts::ui
