#pragma once
// The engine's one error type; message() is the text the interface shows.
#include <expected>
#include <optional>
#include <string>
#include <utility>

namespace ts::engine {

class EngineError {
  public:
    // Variants that wrap another library's error keep that error's text.
    enum class Kind {
        NoSuchDocument,
        NotEditable,
        NotPermitted,
        Organize,
        Outline,
        Annotation,
        Measure,
        Invalid,
        WrongPassword,
        Form,
        Redaction,
        Failed,
        TagEdit,
        FormData,
        Edit,
        Other,
        WriteFailed,
        ReopenFailed,
        CouldNotUse,
        NothingToUndo,
        NothingToRedo,
        Optimize,
        Cancelled,
        SignedRefusal,
        SignedRewrite,
        Message,
    };

    // Variants without a text.
    static EngineError of(Kind kind) { return EngineError(kind, {}); }
    // Variants with one text: the wrapped error's text, the named change or
    // operation, or the reason.
    static EngineError with_text(Kind kind, std::string text) {
        return EngineError(kind, std::move(text));
    }
    static EngineError other(std::optional<std::string> context, std::string message) {
        EngineError error(Kind::Other, std::move(message));
        error.context_ = std::move(context);
        return error;
    }

    Kind kind() const { return kind_; }
    const std::string& text() const { return text_; }
    std::string message() const;

    friend bool operator==(const EngineError&, const EngineError&) = default;

  private:
    EngineError(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}

    Kind kind_;
    std::string text_;
    std::optional<std::string> context_;
};

inline std::string engine_error_text(const EngineError& error) { return error.message(); }

// A failed step of an edit or a job, with the message for the user.
inline std::unexpected<EngineError> fail(EngineError::Kind kind, std::string text = {}) {
    return std::unexpected(EngineError::with_text(kind, std::move(text)));
}

}  // namespace ts::engine
