// Writes the game's icon as PNG files for installing: duochess-icon FILE SIZE...
// (one size per file: duochess-icon out-64.png 64 out-128.png 128).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "App/Icon.h"
#include "Platform/Desktop/Desktop.h"
#include "Platform/World.h"

int main(int argc, char** argv)
{
    if (argc < 3 || (argc - 1) % 2 != 0) {
        std::fprintf(stderr, "usage: duochess-icon FILE.png SIZE [FILE.png SIZE]...\n");
        return 2;
    }
    duo::World world;
    duo::World::SetCurrent(&world);
    world.RegisterScene("Icon", duochess::BuildIcon);
    world.OpenSceneNow("Icon");
    for (int i = 1; i + 1 < argc; i += 2) {
        int size = std::atoi(argv[i + 1]);
        if (size < 1 || size > 4096) {
            std::fprintf(stderr, "duochess-icon: %s is not a size\n", argv[i + 1]);
            return 2;
        }
        std::string error;
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(argv[i]).parent_path(), ignored);
        duo::desktop::CanvasArea area {{0, 0}, duochess::IconSize, duochess::IconSize};
        auto picture = duo::desktop::RenderPicture(world, size, area, error, true);
        if (!picture || !duo::desktop::SavePicture(*picture, argv[i], error)) {
            std::fprintf(stderr, "duochess-icon: %s: %s\n", argv[i], error.c_str());
            return 1;
        }
    }
    return 0;
}
