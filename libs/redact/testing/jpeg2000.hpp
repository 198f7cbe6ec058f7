/*
 * Turns raw samples into a bare codestream by way of a temporary file. The interleaved bytes are
 * spread over one plane per component, encoded to disk, read back and the file removed. Encoder,
 * stream and image are released before the result is checked, so a failed encoding frees them too.
 */
#pragma once
// Lossless JPEG 2000 codestreams of 8-bit samples, written by OpenJPEG for
// the tests that redact them.
#include <gtest/gtest.h>
#include <openjpeg.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cos/object.hpp"

namespace ts::redact::testing {

// `samples` holds `components` (1 grey, 3 RGB) interleaved bytes a pixel.
inline cos::Bytes jpeg2000_codestream(const cos::Bytes& samples, std::uint32_t width,
                                      std::uint32_t height, std::uint32_t components = 1) {
    std::vector<opj_image_cmptparm_t> parameters_of(components);
    for (opj_image_cmptparm_t& component : parameters_of) {
        component = {};
        // A step of 1 both ways means no subsampling: each plane has one sample per pixel.
        component.dx = component.dy = 1;
        component.w = width;
        component.h = height;
        component.prec = 8;
    }
    opj_image_t* picture = opj_image_create(components, parameters_of.data(),
                                            components == 1 ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB);
    // Creating the image sets up its components only; its extent on the reference grid has to be
    // filled in here.
    picture->x0 = picture->y0 = 0;
    picture->x1 = width;
    picture->y1 = height;
    // With three components, byte 4 goes to plane 1, pixel 1. Each plane holds width * height
    // samples, so `samples` must not be longer than that times `components`.
    for (std::size_t i = 0; i < samples.size(); ++i)
        picture->comps[i % components].data[i / components] = samples[i];
    opj_cparameters_t parameters;
    // The defaults are what make the result lossless; a rate or the irreversible transform set
    // here would end that.
    opj_set_default_encoder_parameters(&parameters);
    parameters.numresolution = 3;  // a 16-pixel side allows no more levels
    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_J2K);
    // The process id keeps test programs running side by side apart. Calls within one process
    // share the name, so they must not overlap.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("ts_redact_jpx_" + std::to_string(::getpid()) + ".j2k");
    opj_stream_t* stream = opj_stream_create_default_file_stream(path.c_str(), OPJ_FALSE);
    const bool written = opj_setup_encoder(codec, &parameters, picture) &&
                         opj_start_compress(codec, picture, stream) && opj_encode(codec, stream) &&
                         opj_end_compress(codec, stream);
    // Destroying the stream closes the file, which must happen before it is read back.
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(picture);
    EXPECT_TRUE(written);
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    cos::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

}  // namespace ts::redact::testing
