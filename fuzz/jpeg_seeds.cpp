// Writes the seed pictures of the jpeg target into a folder: the repository holds no generated
// pictures, so the seeds are encoded here, each with the two cover-size bytes in front.
#include "support/TestJpeg.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

// One picture to encode; a keepBytes of 0 keeps the whole JPEG, any other value cuts it to that
// many bytes.
struct Seed {
    char const* name;
    int width;
    int height;
    int subsampling;
    int pixelFormat;
    int flags;
    size_t keepBytes;
};

}

// Returns 2 when the folder argument is missing and 1 at the first picture that fails to encode;
// seeds written before that stay in the folder.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    Seed const seeds[] = {
        { "baseline_420", 40, 24, TJSAMP_420, TJPF_RGB, 0, 0 },
        { "grey", 17, 9, TJSAMP_GRAY, TJPF_GRAY, 0, 0 },
        { "progressive_444", 33, 17, TJSAMP_444, TJPF_RGB, TJFLAG_PROGRESSIVE, 0 },
        { "truncated", 64, 64, TJSAMP_422, TJPF_RGB, 0, 300 },
    };
    for (auto const& s : seeds) {
        auto const channels = static_cast<size_t>(tjPixelSize[s.pixelFormat]);
        std::vector<uint8_t> pixels(static_cast<size_t>(s.width) * static_cast<size_t>(s.height) * channels);
        // A fixed pattern, so each run encodes the same pixels. The cast keeps the low byte: at i
        // = 10, 370 ^ 1 is 371, stored as 115.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint8_t>((i * 37) ^ (i / 7));
        std::vector<uint8_t> jpeg;
        try {
            jpeg = testjpeg::encode(pixels, s.width, s.height,
                { .pixelFormat = s.pixelFormat, .subsampling = s.subsampling, .quality = 75, .flags = s.flags });
        } catch (std::exception const& e) {
            std::fprintf(stderr, "%s: %s\n", s.name, e.what());
            return 1;
        }
        // Cutting the end off gives the decoder a picture that starts well and stops early.
        if (s.keepBytes && s.keepBytes < jpeg.size())
            jpeg.resize(s.keepBytes);
        std::string path = std::string(argv[1]) + "/" + s.name;
        if (FILE* out = std::fopen(path.c_str(), "wb")) {
            // The jpeg target multiplies these bytes by 8, so each seed asks for a cover of 16 by
            // 8.
            unsigned char const cover[2] = { 2, 1 };
            std::fwrite(cover, 1, 2, out);
            std::fwrite(jpeg.data(), 1, jpeg.size(), out);
            std::fclose(out);
        }
    }
    return 0;
}
