#pragma once
// Storing appearance streams in comments: after an edit changed a comment,
// and, at every open and refresh, for each comment that has none.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "annot/annot_error.hpp"
#include "cos/document.hpp"

namespace ts::annot {

// An appearance stream, shared with the copies it was stored in, and the
// comment object it was drawn from. Holding the comment keeps its address
// from being taken by another object.
struct CachedAppearance {
    cos::SharedObject comment;
    cos::SharedObject stream;
};
// Appearances built by earlier passes over one open document, by annotation
// id, so that a refresh does not build them again. Objects are never changed
// in place: a pass takes an appearance only while the document still gives
// the very comment it was drawn from, and draws again the ones an edit
// replaced.
struct AppearanceCache {
    std::unordered_map<std::uint64_t, CachedAppearance> streams;  // key: number << 16 | generation
    std::uint64_t total = 0;                                      // bytes of stream data held
    // Set by a pass that stopped at its content budget: a later pass draws
    // comments this one left without appearance.
    bool pass_cut_short = false;
};
// A cache shared with the runs that draw ahead from it: a pass extends a
// copy, which then replaces it, so a reader never sees it change.
using SharedAppearanceCache = std::shared_ptr<const AppearanceCache>;
inline constexpr std::uint64_t kAppearanceCacheBytes = std::uint64_t{64} << 20;
inline constexpr std::size_t kAppearanceCacheEntries = 1'000'000;
// One pass draws at most this much content in all: past it the remaining
// comments stay without appearance until the next pass.
inline constexpr std::uint64_t kMissingAppearancePassContent = std::uint64_t{256} << 20;

// Refuses, with Undrawable, to draw over an appearance that shows a
// character the standard fonts can't draw.
AnnotResult<void> check_comment_redrawable(const cos::Document& document,
                                           const cos::Dictionary& comment);
// build_appearance, keeping the quarter turn of a picture stamp.
std::optional<cos::Stream> build_comment_appearance(const cos::Document& document,
                                                    const cos::Dictionary& comment);
// Adds the stream and makes it the comment's /AP /N, recording in
// /TSUndrawn the first character it shows as "?".
AnnotResult<void> store_comment_appearance(cos::Document& document, cos::Reference annot,
                                           const cos::Dictionary& comment, cos::Stream appearance);
// Builds and stores the appearance; CannotRestyle when none can be built.
AnnotResult<void> rebuild_comment_appearance(cos::Document& document, cos::Reference annot);
// The check, then the rebuild.
AnnotResult<void> regenerate_comment_appearance(cos::Document& document, cos::Reference annot);
// As regenerate_comment_appearance; on failure the previous dictionary is
// stored again.
AnnotResult<void> regenerate_or_restore(cos::Document& document, cos::Reference annot,
                                        const cos::Dictionary& previous);

// A copy of the document in which every comment without an appearance that
// can be drawn has one, or none when nothing was stored. The document given
// is never changed. At most `pass_content` bytes of content are drawn.
std::optional<cos::Document> draw_missing_appearances(
    const cos::Document& document, AppearanceCache& cache,
    std::uint64_t pass_content = kMissingAppearancePassContent);

}  // namespace ts::annot
