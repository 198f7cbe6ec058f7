#pragma once
// "Mark as artifact" on a leaf tag: its marked content becomes artifact
// content and the element leaves the reading order.
#include <cstdint>
#include <expected>
#include <string>

#include "a11y/struct_tree.hpp"

namespace ts::a11y {

class TagArtifactError {
  public:
    enum class Kind {
        NoTags,
        NotStructureTag,
        HasChildElements,
        NoDirectContent,
        NoPage,
        ContentNotFound,
        NoRemovableParent,
        ParentListsTagNotOnce,
        ParentTreeUpdate,
        Pdf,
    };

    static TagArtifactError of(Kind kind) { return TagArtifactError(kind); }
    static TagArtifactError not_structure_tag(std::uint32_t number) {
        TagArtifactError e(Kind::NotStructureTag);
        e.number_ = number;
        return e;
    }
    static TagArtifactError parent_tree_update(std::string text) {
        TagArtifactError e(Kind::ParentTreeUpdate);
        e.text_ = std::move(text);
        return e;
    }
    static TagArtifactError pdf(cos::PdfError error) {
        TagArtifactError e(Kind::Pdf);
        e.text_ = error.message();
        return e;
    }

    Kind kind() const { return kind_; }
    std::string message() const;

  private:
    explicit TagArtifactError(Kind kind) : kind_(kind) {}

    Kind kind_;
    std::uint32_t number_ = 0;
    std::string text_;
};

std::string display_tag_artifact_error(const TagArtifactError& error);

// The page's content is decoded strictly before anything is written: a
// stream that cannot be decoded refuses the edit rather than losing its
// content in the rewrite.
std::expected<void, TagArtifactError> tag_to_artifact(cos::Document& document, std::uint32_t number,
                                                      std::uint16_t generation);

}  // namespace ts::a11y
