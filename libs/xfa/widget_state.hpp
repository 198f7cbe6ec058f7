#pragma once
// The state of one pass that writes a laid-out form into its document: what
// the pages, fields and widgets written so far leave for the rest of the
// pass, and what an earlier layout or a signer left for reuse.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cos/document.hpp"

namespace ts::xfa {

// A signed signature field the form already had, kept through a layout.
struct KeptSignature {
    cos::Object value;                      // /V as stored
    std::optional<cos::Object> appearance;  // /AP as stored
};

class TextFaces;

struct RadioGroupEntry {
    cos::Reference parent;
    std::vector<cos::Reference> widgets;  // in the order they were made
};

// Keyed by the 32 bytes of a SHA-256 digest.
using ImagesByDigest = std::unordered_map<std::string, cos::Reference>;

inline constexpr std::size_t kMaxRememberedImages = 1'000;

struct XfaWidgetState {
    cos::Document& document;
    std::vector<cos::Reference> fields{};  // top-level fields, in creation order
    std::vector<std::string> warnings{};
    ImagesByDigest images_by_digest{};
    std::unordered_map<std::string, RadioGroupEntry> radio_groups{};
    std::unordered_map<std::string, std::string> chosen_states{};      // group to on-state name
    std::unordered_map<std::string, KeptSignature> kept_signatures{};  // by full field name
    std::uint64_t field_count = 0;
    // The faces of text in typefaces other than the standard fonts, read
    // once per pass (text_faces.hpp); made when first needed.
    std::shared_ptr<TextFaces> text_faces{};
    // The fonts of the form's default resources, with those the fields of
    // this pass embedded.
    cos::Dictionary form_fonts{};
};

}  // namespace ts::xfa
