// Writes the seed pictures of the jpeg target into a folder: the repository holds no generated
// pictures, so the seeds are encoded here, each with the two cover-size bytes in front.
#include <turbojpeg.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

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
    tjhandle handle = tjInitCompress();
    for (auto const& s : seeds) {
        int channels = tjPixelSize[s.pixelFormat];
        std::vector<unsigned char> pixels(static_cast<size_t>(s.width) * s.height * channels);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<unsigned char>((i * 37) ^ (i / 7));
        unsigned char* jpeg = nullptr;
        unsigned long size = 0;
        if (tjCompress2(handle, pixels.data(), s.width, 0, s.height, s.pixelFormat, &jpeg, &size, s.subsampling, 75, s.flags) != 0)
            return 1;
        if (s.keepBytes && s.keepBytes < size)
            size = s.keepBytes;
        std::string path = std::string(argv[1]) + "/" + s.name;
        if (FILE* out = std::fopen(path.c_str(), "wb")) {
            unsigned char const cover[2] = { 2, 1 };
            std::fwrite(cover, 1, 2, out);
            std::fwrite(jpeg, 1, size, out);
            std::fclose(out);
        }
        tjFree(jpeg);
    }
    tjDestroy(handle);
    return 0;
}
