#include "ocr/ocr_engine.hpp"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <mutex>

#include "base/cancel_scope.hpp"
#include "base/white_space.hpp"
#include "ocr/tesseract_runtime.hpp"

namespace ts::ocr {

namespace fs = std::filesystem;

// A runtime object exists only once the runtime has loaded.
void TesseractDeleter::operator()(tesseract::TessBaseAPI* api) const {
    if (!api) return;
    const TesseractRuntime& runtime = **tesseract_runtime();
    runtime.TessBaseAPIEnd(api);
    runtime.TessBaseAPIDelete(api);
}

struct OcrEngine::State {
    std::shared_ptr<const std::string> detection_bytes;
    std::shared_ptr<const std::string> recognition_bytes;
    struct Pair {
        TesseractApi detection;
        TesseractApi recognition;
    };
    std::mutex lock;  // guards `idle` only
    std::vector<Pair> idle;
};

OcrEngine::OcrEngine(std::unique_ptr<State> state) : state_(std::move(state)) {}
OcrEngine::~OcrEngine() = default;

namespace {

// Model files are tens of megabytes; anything past this is not one.
constexpr std::uintmax_t kMaxModelBytes = 512ull << 20;
// Bounds what one recognition may allocate: the limit of every raster.
constexpr std::uint64_t kMaxPicturePixels = 64'000'000;
constexpr std::uint32_t kMaxPictureSide = 32767;
// Below this the orientation model's guess is left alone: a few words give
// no reliable answer, and most pages are upright.
constexpr float kMinOrientationConfidence = 2.0f;

std::expected<TesseractApi, std::string> parse_model(const std::string& bytes,
                                                     const std::string& language) {
    const auto runtime = tesseract_runtime();
    if (!runtime) return std::unexpected(runtime.error());
    TesseractApi api((*runtime)->TessBaseAPICreate());
    // The runtime's progress chatter goes nowhere: failures come back as
    // return values.
    char name[] = "debug_file";
    char value[] = "/dev/null";
    char* names[] = {name};
    char* values[] = {value};
    const TessOcrEngineMode mode =
        language == "osd" ? tesseract::OEM_TESSERACT_ONLY : tesseract::OEM_LSTM_ONLY;
    if ((*runtime)->TessBaseAPIInit5(api.get(), bytes.data(), static_cast<int>(bytes.size()),
                                     language.c_str(), mode, nullptr, 0, names, values, 1,
                                     false) != 0) {
        return std::unexpected("not a model the Tesseract runtime can read");
    }
    return api;
}

std::expected<std::string, std::string> read_model_bytes(const fs::path& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) return std::unexpected(error.message());
    if (size > kMaxModelBytes) return std::unexpected("the file is too large to be a model");
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::unexpected("the file cannot be opened");
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    if (in.gcount() != static_cast<std::streamsize>(size)) {
        return std::unexpected("the file cannot be read");
    }
    return bytes;
}

// Takes an idle pair, or parses a new one when every pair is busy.
std::expected<OcrEngine::State::Pair, std::string> take_pair(OcrEngine::State& state) {
    {
        std::lock_guard guard(state.lock);
        if (!state.idle.empty()) {
            OcrEngine::State::Pair pair = std::move(state.idle.back());
            state.idle.pop_back();
            return pair;
        }
    }
    auto detection = parse_model(*state.detection_bytes, "osd");
    if (!detection) return std::unexpected(detection.error());
    auto recognition = parse_model(*state.recognition_bytes, "eng");
    if (!recognition) return std::unexpected(recognition.error());
    return OcrEngine::State::Pair{std::move(*detection), std::move(*recognition)};
}

void give_back(const TesseractRuntime& runtime, OcrEngine::State& state,
               OcrEngine::State::Pair pair) {
    runtime.TessBaseAPIClear(pair.detection.get());
    runtime.TessBaseAPIClear(pair.recognition.get());
    std::lock_guard guard(state.lock);
    state.idle.push_back(std::move(pair));
}

struct Picture {
    std::vector<std::uint8_t> samples;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t channels = 1;
};

// A picture whose three channels agree at every pixel (a page rendered or
// scanned in grey) goes to the runtime as one channel: given three, it
// thresholds each and turns them to grey itself, with the same result and
// nearly a fifth of a page's time.
void keep_one_channel_when_grey(Picture& picture) {
    if (picture.channels != 3) return;
    std::vector<std::uint8_t>& s = picture.samples;
    for (std::size_t i = 0; i < s.size(); i += 3) {
        if (s[i] != s[i + 1] || s[i] != s[i + 2]) return;
    }
    for (std::size_t from = 0, to = 0; from < s.size(); from += 3, ++to) s[to] = s[from];
    s.resize(s.size() / 3);
    picture.channels = 1;
}

// A quarter turn clockwise.
Picture turned_clockwise(const Picture& in) {
    Picture out{std::vector<std::uint8_t>(in.samples.size()), in.height, in.width, in.channels};
    const std::size_t c = in.channels;
    for (std::uint32_t y = 0; y < in.height; ++y) {
        for (std::uint32_t x = 0; x < in.width; ++x) {
            const std::size_t from = (std::size_t{y} * in.width + x) * c;
            const std::size_t to = (std::size_t{x} * out.width + (in.height - 1 - y)) * c;
            std::copy_n(in.samples.begin() + static_cast<std::ptrdiff_t>(from), c,
                        out.samples.begin() + static_cast<std::ptrdiff_t>(to));
        }
    }
    return out;
}

// A box of the picture turned `quarters` times clockwise, back in the
// picture as given (`width` is the turned picture's).
OcrWord box_turned_back(OcrWord word, int quarters, float width, float height) {
    for (int i = 0; i < quarters; ++i) {
        // One quarter back: (u, v) of a picture `width` wide goes to (v, width - u).
        const OcrWord w = word;
        word.x0 = w.y0;
        word.x1 = w.y1;
        word.y0 = width - w.x1;
        word.y1 = width - w.x0;
        std::swap(width, height);
    }
    return word;
}

// Without a resolution the runtime guesses one from the text, and a wrong
// guess can lose short labels altogether.
void set_picture(const TesseractRuntime& runtime, TessBaseAPI* api, const Picture& picture,
                 int dpi) {
    runtime.TessBaseAPISetImage(api, picture.samples.data(), static_cast<int>(picture.width),
                                static_cast<int>(picture.height),
                                static_cast<int>(picture.channels),
                                static_cast<int>(picture.width * picture.channels));
    if (dpi > 0) runtime.TessBaseAPISetSourceResolution(api, dpi);
}

// Clockwise quarter turns that make the text upright; 0 when unsure.
int upright_quarters(const TesseractRuntime& runtime, TessBaseAPI* detection,
                     const Picture& picture, int dpi) {
    set_picture(runtime, detection, picture, dpi);
    int degrees = 0;
    float confidence = 0;
    const char* script = nullptr;  // the runtime's own name table's
    float script_confidence = 0;
    if (!runtime.TessBaseAPIDetectOrientationScript(detection, &degrees, &confidence, &script,
                                                    &script_confidence)) {
        return 0;
    }
    if (!(confidence >= kMinOrientationConfidence)) return 0;
    // The answer is how far the text is turned clockwise; undo it.
    return ((360 - degrees) / 90) % 4;
}

std::string owned_text(const TesseractRuntime& runtime, char* text) {
    std::string out = text ? text : "";
    if (text) runtime.TessDeleteText(text);
    return out;
}

bool cancelled_by_caller(void*, int) { return base::cancel_requested(); }

std::expected<std::vector<std::vector<RecognizedPiece>>, std::string> read_lines(
    const TesseractRuntime& runtime, TessBaseAPI* api, const Picture& picture, int dpi) {
    runtime.TessBaseAPISetPageSegMode(api, tesseract::PSM_AUTO);
    set_picture(runtime, api, picture, dpi);
    const std::unique_ptr<ETEXT_DESC, void (*)(ETEXT_DESC*)> monitor(runtime.TessMonitorCreate(),
                                                                     runtime.TessMonitorDelete);
    runtime.TessMonitorSetCancelFunc(monitor.get(), &cancelled_by_caller);
    if (runtime.TessBaseAPIRecognize(api, monitor.get()) != 0) {
        return std::unexpected(base::cancel_requested() ? "cancelled"
                                                        : "the runtime could not read the picture");
    }
    if (base::cancel_requested()) return std::unexpected("cancelled");
    std::vector<std::vector<RecognizedPiece>> lines;
    const std::unique_ptr<TessResultIterator, void (*)(TessResultIterator*)> it(
        runtime.TessBaseAPIGetIterator(api), runtime.TessResultIteratorDelete);
    if (!it) return lines;
    const TessPageIterator* page = runtime.TessResultIteratorGetPageIteratorConst(it.get());
    const auto box = [&](TessPageIteratorLevel level, RecognizedPiece& piece) {
        return runtime.TessPageIteratorBoundingBox(page, level, &piece.x0, &piece.y0, &piece.x1,
                                                   &piece.y1) != 0;
    };
    do {
        // An empty symbol has no box.
        RecognizedPiece piece;
        if (!box(tesseract::RIL_SYMBOL, piece)) continue;
        const bool word_starts =
            runtime.TessPageIteratorIsAtBeginningOf(page, tesseract::RIL_WORD) != 0;
        if (runtime.TessPageIteratorIsAtBeginningOf(page, tesseract::RIL_TEXTLINE) ||
            lines.empty()) {
            lines.emplace_back();
        } else if (word_starts) {
            lines.back().push_back({" "});
        }
        // The word's own box joins its characters' boxes: either alone may
        // miss a thin glyph at the word's start.
        if (RecognizedPiece word; word_starts && box(tesseract::RIL_WORD, word)) {
            lines.back().push_back(std::move(word));
        }
        piece.text = owned_text(
            runtime, runtime.TessResultIteratorGetUTF8Text(it.get(), tesseract::RIL_SYMBOL));
        lines.back().push_back(std::move(piece));
    } while (runtime.TessResultIteratorNext(it.get(), tesseract::RIL_SYMBOL));
    return lines;
}

std::unexpected<OcrError> recognition_failed(std::string text) {
    return std::unexpected(OcrError{OcrError::Recognition{std::move(text)}});
}

}  // namespace

std::expected<OcrModel, std::string> load_model_file(const fs::path& path,
                                                     const std::string& language) {
    auto bytes = read_model_bytes(path);
    if (!bytes) return std::unexpected(bytes.error());
    auto shared = std::make_shared<const std::string>(std::move(*bytes));
    auto api = parse_model(*shared, language);
    if (!api) return std::unexpected(api.error());
    return OcrModel{std::move(shared), std::move(*api)};
}

std::expected<SharedOcrEngine, OcrError> build_ocr_engine(const ModelPaths& paths) {
    auto detection = load_model_file(paths.detection, "osd");
    if (!detection) {
        return std::unexpected(
            OcrError{OcrError::Load{paths.detection.string(), detection.error()}});
    }
    auto recognition = load_model_file(paths.recognition, "eng");
    if (!recognition) {
        return std::unexpected(
            OcrError{OcrError::Load{paths.recognition.string(), recognition.error()}});
    }
    auto state = std::make_unique<OcrEngine::State>();
    state->detection_bytes = detection->bytes;
    state->recognition_bytes = recognition->bytes;
    state->idle.push_back({std::move(detection->api), std::move(recognition->api)});
    return std::make_shared<const OcrEngine>(std::move(state));
}

std::expected<SharedOcrEngine, OcrError> load_ocr_models() {
    const auto paths = find_ocr_models();
    if (!paths) return std::unexpected(OcrError{OcrError::ModelsMissing{}});
    return build_ocr_engine(*paths);
}

std::expected<SharedOcrEngine, std::string> load_ocr_engine() {
    static std::mutex lock;
    static SharedOcrEngine slot;
    std::lock_guard guard(lock);
    if (slot) return slot;
    auto loaded = load_ocr_models();
    if (!loaded) return std::unexpected(ocr_error_text(loaded.error()));
    slot = *loaded;
    return slot;
}

OcrLines shape_recognized_lines(const std::vector<std::vector<RecognizedPiece>>& lines) {
    OcrLines shaped;
    for (const auto& line : lines) {
        std::vector<OcrWord> words;
        bool in_word = false;  // words.back() is the word being read
        const auto end_word = [&] {
            if (in_word && base::trim_white_space(words.back().text).empty()) words.pop_back();
            in_word = false;
        };
        for (const RecognizedPiece& piece : line) {
            if (piece.text == " ") {
                end_word();
                continue;
            }
            const OcrWord box{{},
                              static_cast<float>(piece.x0),
                              static_cast<float>(piece.y0),
                              static_cast<float>(piece.x1),
                              static_cast<float>(piece.y1)};
            if (!in_word) {
                words.push_back(box);
                in_word = true;
            } else {
                OcrWord& word = words.back();
                word.x0 = std::min(word.x0, box.x0);
                word.y0 = std::min(word.y0, box.y0);
                word.x1 = std::max(word.x1, box.x1);
                word.y1 = std::max(word.y1, box.y1);
            }
            words.back().text += piece.text;
        }
        end_word();
        if (!words.empty()) shaped.push_back(std::move(words));
    }
    return shaped;
}

std::expected<OcrLines, OcrError> recognize_text(const OcrEngine& engine,
                                                 std::span<const std::uint8_t> pixels,
                                                 std::uint32_t width, std::uint32_t height,
                                                 float dots_per_inch) {
    if (pixels.empty() || width == 0 || height == 0) {
        return std::unexpected(OcrError{OcrError::EmptyImage{}});
    }
    const std::uint64_t area = std::uint64_t{width} * height;
    Picture picture{{}, width, height, 1};
    if (area <= std::numeric_limits<std::uint64_t>::max() / 4 && pixels.size() == area * 4) {
        picture.samples.reserve(static_cast<std::size_t>(area * 3));
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            picture.samples.insert(picture.samples.end(), pixels.begin() + i,
                                   pixels.begin() + i + 3);
        }
    } else {
        picture.samples.assign(pixels.begin(), pixels.end());
    }
    if (picture.samples.size() % area != 0) {
        return recognition_failed("data length is not a multiple of `width * height`");
    }
    const std::uint64_t channels = picture.samples.size() / area;
    if (channels != 1 && channels != 3 && channels != 4) {
        return recognition_failed("channel count is not 1, 3 or 4");
    }
    picture.channels = static_cast<std::uint32_t>(channels);
    if (width > kMaxPictureSide || height > kMaxPictureSide || area > kMaxPicturePixels) {
        return recognition_failed("the picture is too large to recognize");
    }
    keep_one_channel_when_grey(picture);
    // The runtime's worker threads spin while they wait: on a busy machine,
    // or with several recognitions at once, a fixed team slows everything
    // down many times over. A dynamic team takes only the idle processors,
    // but sizing it reads the system's load at every parallel step, a sixth
    // of a page's time; a process held to one thread has no team to size.
    omp_set_dynamic(omp_get_thread_limit() > 1);
    auto pair = take_pair(engine.state());
    if (!pair) return recognition_failed(pair.error());
    // A pair was parsed, so the runtime is loaded.
    const TesseractRuntime& runtime = **tesseract_runtime();
    // The runtime's own range of believable resolutions.
    const int dpi = dots_per_inch >= 70 && dots_per_inch <= 2400
                        ? static_cast<int>(std::lround(dots_per_inch))
                        : 0;
    const int quarters = upright_quarters(runtime, pair->detection.get(), picture, dpi);
    for (int i = 0; i < quarters; ++i) picture = turned_clockwise(picture);
    auto lines = read_lines(runtime, pair->recognition.get(), picture, dpi);
    give_back(runtime, engine.state(), std::move(*pair));
    if (!lines) return recognition_failed(lines.error());
    OcrLines shaped = shape_recognized_lines(*lines);
    for (auto& line : shaped) {
        for (OcrWord& word : line) {
            word = box_turned_back(std::move(word), quarters, static_cast<float>(picture.width),
                                   static_cast<float>(picture.height));
            word.quarter_turns = (4 - quarters) % 4;
        }
    }
    return shaped;
}

}  // namespace ts::ocr
