// The image pass's two heavy steps beside their published peers:
// resample_image against stb_image_resize's Catmull-Rom (which clamps at
// the edges instead of dropping taps), and encode_image_stream's JPEG
// against TurboJPEG's tjCompress2 at the same quality and 4:4:4.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <cstdint>
#include <vector>

#include "optimize/image_encode.hpp"
#include "optimize/resample.hpp"

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>

namespace {

using namespace ts;

// 4000 × 3000 pixels of three bytes make 36,000,000 bytes of samples.
constexpr std::uint32_t kWidth = 4000, kHeight = 3000;
// Both sides shrink by the same factor, 1500 / 4000 = 1125 / 3000 = 0.375, so the aspect ratio is
// kept.
constexpr std::uint32_t kNewWidth = 1500, kNewHeight = 1125;

// A photo-like picture: smooth gradients with some texture.
const std::vector<std::uint8_t>& picture() {
    // The lambda runs once, at the first call; afterwards the same samples are returned by
    // reference.
    static const std::vector<std::uint8_t> samples = [] {
        std::vector<std::uint8_t> out(std::size_t{kWidth} * kHeight * 3);
        // A fixed seed gives the same picture in every run, so times from different runs compare.
        std::uint32_t noise = 12345;
        for (std::size_t i = 0; i < out.size(); ++i) {
            // Unsigned arithmetic wraps modulo 2^32, which the generator depends on.
            noise = noise * 1103515245 + 12345;
            const std::size_t pixel = i / 3;
            // The terms reach at most 159 across, 59 down and 15 of noise (the top four bits), so
            // the sum of 233 fits a byte without wrapping. The three channels of a pixel share the
            // gradient and differ only in noise.
            out[i] = static_cast<std::uint8_t>((pixel % kWidth) * 160 / kWidth +
                                               (pixel / kWidth) * 60 / kHeight + (noise >> 28));
        }
        return out;
    }();
    return samples;
}

void BM_ResampleImage(benchmark::State& state) {
    picture();  // made before the clock runs
    for (auto _ : state) {
        // The result is a new object each round, so creating it is part of the time.
        auto out = optimize::resample_image(picture(), 3, kWidth, kHeight, kNewWidth, kNewHeight);
        benchmark::DoNotOptimize(out);
    }
}

void BM_StbResizeCatmullRom(benchmark::State& state) {
    // One output buffer, allocated before the loop, is overwritten in each round.
    std::vector<std::uint8_t> out(std::size_t{kNewWidth} * kNewHeight * 3);
    for (auto _ : state) {
        // A stride of 0 means tightly packed rows. The linear color space makes stb filter the
        // sample values as they are, with no sRGB conversion.
        stbir_resize_uint8_generic(picture().data(), kWidth, kHeight, 0, out.data(), kNewWidth,
                                   kNewHeight, 0, 3, STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP,
                                   STBIR_FILTER_CATMULLROM, STBIR_COLORSPACE_LINEAR, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_EncodeImageStreamJpeg(benchmark::State& state) {
    for (auto _ : state) {
        auto out = optimize::encode_image_stream({}, picture(), 3, kWidth, kHeight,
                                                 optimize::ImageCompression::Jpeg, 60, false);
        benchmark::DoNotOptimize(out);
    }
}

void BM_TurboJpegCompress444(benchmark::State& state) {
    tjhandle handle = tjInitCompress();
    for (auto _ : state) {
        // A null pointer makes TurboJPEG allocate the output itself, which is why each round ends
        // with tjFree.
        unsigned char* jpeg = nullptr;
        unsigned long size = 0;
        // A pitch of 0 stands for rows of width × 3 bytes with no padding.
        if (tjCompress2(handle, picture().data(), kWidth, 0, kHeight, TJPF_RGB, &jpeg, &size,
                        TJSAMP_444, 60, 0) != 0) {
            state.SkipWithError(tjGetErrorStr2(handle));
            // Leaving the loop instead of returning lets tjDestroy still run.
            break;
        }
        benchmark::DoNotOptimize(size);
        tjFree(jpeg);
    }
    tjDestroy(handle);
}

}  // namespace

// The iteration count is fixed at one here, so the library does not repeat these long steps to
// reach its usual minimum time.
BENCHMARK(BM_ResampleImage)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StbResizeCatmullRom)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EncodeImageStreamJpeg)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TurboJpegCompress444)->Unit(benchmark::kMillisecond)->Iterations(1);
