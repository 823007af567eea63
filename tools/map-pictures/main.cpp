// vorn-map-pictures: writes <folder>/<map>.webp for each map named, for the sample site.
//
//   vorn-map-pictures tools/sample-site/map-pictures de_dust2 cs_office default_1

#include "map_picture.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

// Names are handled in order and the first failure ends the run, so pictures already written stay.
// The exit status is 2 for bad arguments and 1 when drawing or writing fails.
int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FOLDER MAP...\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string name = argv[i];
        // A slash would make the name a path into another folder, and an empty name would give a
        // file called just ".webp".
        if (name.empty() || name.find('/') != std::string::npos) {
            std::fprintf(stderr, "not a map name: %s\n", name.c_str());
            return 2;
        }
        auto picture = vorn::map_pictures::draw_map_picture(name);
        if (!picture) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), picture.error().message.c_str());
            return 1;
        }
        std::ofstream out(std::filesystem::path(folder) / (name + ".webp"), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(picture->data()), static_cast<std::streamsize>(picture->size()));
        // Also catches a file that could not be opened, such as when the folder does not exist,
        // because the stream stays failed.
        if (!out) {
            std::fprintf(stderr, "cannot write %s/%s.webp\n", folder.c_str(), name.c_str());
            return 1;
        }
    }
    return 0;
}
