#pragma once
// The text recognition engine: the two model files read into memory once,
// and the words of a page picture with their pixel boxes.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ocr/model_files.hpp"
#include "ocr/ocr_error.hpp"

namespace tesseract {
class TessBaseAPI;
}

namespace ts::ocr {

// One recognized word: its text as recognized (untrimmed), its box in
// picture pixels, origin top left, y downwards, and how far its text is
// turned clockwise in the picture, in quarter turns (1: read top to bottom).
struct OcrWord {
    std::string text;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int quarter_turns = 0;
    friend bool operator==(const OcrWord&, const OcrWord&) = default;
};
// Lines in reading order, each a non-empty list of words in line order.
using OcrLines = std::vector<std::vector<OcrWord>>;

struct TesseractDeleter {
    void operator()(tesseract::TessBaseAPI* api) const;
};
using TesseractApi = std::unique_ptr<tesseract::TessBaseAPI, TesseractDeleter>;

// A model file's bytes and the runtime parsed from them.
struct OcrModel {
    std::shared_ptr<const std::string> bytes;
    TesseractApi api;
};

// Immutable once built; any number of threads may recognize with it at
// once. The runtime is not thread-safe, so each recognition takes an idle
// pair of parsed models (parsing a new pair when none is idle) and gives
// it back when done.
class OcrEngine {
  public:
    struct State;
    explicit OcrEngine(std::unique_ptr<State> state);
    ~OcrEngine();
    OcrEngine(const OcrEngine&) = delete;
    OcrEngine& operator=(const OcrEngine&) = delete;
    State& state() const { return *state_; }

  private:
    std::unique_ptr<State> state_;
};
using SharedOcrEngine = std::shared_ptr<const OcrEngine>;

// Reads the whole file and parses it as the runtime's model `language`;
// the runtime's error text on failure.
std::expected<OcrModel, std::string> load_model_file(const std::filesystem::path& path,
                                                     const std::string& language);

std::expected<SharedOcrEngine, OcrError> build_ocr_engine(const ModelPaths& paths);

// find_ocr_models, then build_ocr_engine.
std::expected<SharedOcrEngine, OcrError> load_ocr_models();

// The one engine of the process, loaded at first use; a failed load is not
// kept, so the next call tries again. Any thread may call it.
std::expected<SharedOcrEngine, std::string> load_ocr_engine();

// `pixels`: 8-bit interleaved samples of 1, 3 or 4 channels, rows top to
// bottom without gaps. The picture is turned upright first when the
// orientation model finds its text on its side or upside down; the boxes
// are those of the picture as given. `dots_per_inch` is the picture's
// resolution when known (0: the runtime estimates it from the text).
std::expected<OcrLines, OcrError> recognize_text(const OcrEngine& engine,
                                                 std::span<const std::uint8_t> pixels,
                                                 std::uint32_t width, std::uint32_t height,
                                                 float dots_per_inch = 0);

// One piece of a recognized line as the runtime gives it: a character (or
// a run of them) with its pixel box; " " separates words.
struct RecognizedPiece {
    std::string text;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Lines split at every space into words, each word's box the union of its
// pieces'; blank words and lines left without words are dropped.
OcrLines shape_recognized_lines(const std::vector<std::vector<RecognizedPiece>>& lines);

}  // namespace ts::ocr
