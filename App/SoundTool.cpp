// duochess-sounds FOLDER: writes each of the game's sounds into FOLDER as a
// WAV file (move.wav, capture.wav ...), to listen to them as the game makes
// them.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "Assets/Scripts/GameSounds.h"
#include "Platform/WaveFile.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: duochess-sounds FOLDER\n");
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const std::string& name : duochess::GameSoundNames()) {
        duo::Sound sound = duochess::MakeGameSound(name);
        std::string path = (folder / (name + ".wav")).string();
        if (!duo::WriteWaveFile(path, sound)) {
            std::fprintf(stderr, "duochess-sounds: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s %.3f s\n", path.c_str(), sound.Seconds());
    }
    return 0;
}
