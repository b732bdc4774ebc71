// Writes the game's icon as PNG files for installing: duochess-icon FILE SIZE...
// (one size per file: duochess-icon out-64.png 64 out-128.png 128); with
// --maskable first, the full-bleed icon that launchers cut to their shape.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "App/Icon.h"
#include "Platform/Desktop/Desktop.h"
#include "Platform/World.h"

int main(int argc, char** argv)
{
    bool maskable = argc > 1 && std::strcmp(argv[1], "--maskable") == 0;
    int first = maskable ? 2 : 1;
    if (argc - first < 2 || (argc - first) % 2 != 0) {
        std::fprintf(stderr, "usage: duochess-icon [--maskable] FILE.png SIZE [FILE.png SIZE]...\n");
        return 2;
    }
    duo::World world;
    duo::World::SetCurrent(&world);
    world.RegisterScene("Icon", maskable ? duochess::BuildMaskableIcon : duochess::BuildIcon);
    world.OpenSceneNow("Icon");
    for (int i = first; i + 1 < argc; i += 2) {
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
