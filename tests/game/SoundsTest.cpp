// The game's sounds: each one written as a WAV file and read back is heard
// (not silent), unclipped, under a second and unlike the others; each kind of
// move asks for its own; and the settings' switch silences every sound and
// the touch feedback.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "Assets/Scripts/GameSounds.h"
#include "Assets/Scripts/PreferenceKeys.h"
#include "ChessGame.h"
#include "Platform/WaveFile.h"

using chesstest::ChessGame;
using reference::Position;
namespace fs = std::filesystem;

namespace {

// Stays at its defaults when ReadWave refuses the header, so the test's check for one channel then
// fails.
struct Wave {
    uint32_t Rate = 0;
    uint16_t Channels = 0;
    uint16_t Bits = 0;
    std::vector<int16_t> Samples;
};

// Reads a little-endian number of at most 4 bytes, lowest byte first: 0x44 0xAC gives 68 + 172 *
// 256 = 44100. The cast through unsigned char keeps bytes above 127 from turning negative. The
// caller must make sure that the bytes are there.
uint32_t Number(const std::string& bytes, size_t at, int size)
{
    uint32_t value = 0;
    for (int k = 0; k < size; ++k)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + static_cast<size_t>(k)])) << (8 * k);
    return value;
}

// A plain reader of the one kind of file the game writes.
Wave ReadWave(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Wave wave;
    // The length is tested first because the other tests read at fixed places within the first 44
    // bytes. The RIFF size leaves out its own first 8 bytes, format 1 is plain PCM, and "data" at
    // 36 means that no other chunk comes between.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0 ||
        Number(bytes, 4, 4) != bytes.size() - 8 || Number(bytes, 20, 2) != 1 || bytes.compare(36, 4, "data") != 0)
        return wave;
    wave.Channels = static_cast<uint16_t>(Number(bytes, 22, 2));
    wave.Rate = Number(bytes, 24, 4);
    wave.Bits = static_cast<uint16_t>(Number(bytes, 34, 2));
    uint32_t data = Number(bytes, 40, 4);
    // A wrong data length keeps the header's values but gives no samples.
    if (data != bytes.size() - 44)
        return wave;
    // Two bytes make a sample, and `k + 1` keeps a lone last byte from being read as one. The cast
    // restores the sign: 0xFFFF becomes -1.
    for (size_t k = 44; k + 1 < bytes.size(); k += 2)
        wave.Samples.push_back(static_cast<int16_t>(Number(bytes, k, 2)));
    return wave;
}

}

TEST(GameSounds, EachIsHeardUnclippedUnderASecondAndUnlikeTheOthers)
{
    // The process number keeps test runs at the same time from writing into each other's folder.
    fs::path folder = fs::path(testing::TempDir()) / ("duochess-sounds-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::vector<std::vector<int16_t>> heard;
    ASSERT_EQ(duochess::GameSoundNames().size(), 7u);
    for (const std::string& name : duochess::GameSoundNames()) {
        SCOPED_TRACE(name);
        fs::path path = folder / (name + ".wav");
        ASSERT_TRUE(duo::WriteWaveFile(path.string(), duochess::MakeGameSound(name)));
        Wave wave = ReadWave(path);
        ASSERT_EQ(wave.Channels, 1);
        ASSERT_EQ(wave.Bits, 16);
        ASSERT_EQ(wave.Rate, 44100u);
        // Holds because there is one channel, as asserted above: 22050 samples last half a second.
        double seconds = static_cast<double>(wave.Samples.size()) / wave.Rate;
        EXPECT_GT(seconds, 0.1);
        EXPECT_LT(seconds, 1.0);
        int peak = 0;
        double energy = 0;
        for (int16_t s : wave.Samples) {
            // Widened to int first, where the magnitude of -32768 fits.
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            energy += static_cast<double>(s) * s;
        }
        // The mean loudness as a share of full scale, while the peak stays in raw sample units.
        // Both are needed: a single loud click could pass the peak test, but its energy spread
        // over the whole sound would be far below 0.03.
        double rms = std::sqrt(energy / static_cast<double>(wave.Samples.size())) / 32768;
        EXPECT_LT(peak, 32000) << "clipped";
        EXPECT_GT(peak, 10000) << "too quiet";
        EXPECT_GT(rms, 0.03) << "silent";
        // It ends in silence, not on a click.
        EXPECT_LT(std::abs(static_cast<int>(wave.Samples.back())), 50);
        // Compared with each sound before it, so all pairs are covered by the end of the loop.
        for (const auto& other : heard)
            EXPECT_NE(other, wave.Samples);
        heard.push_back(wave.Samples);
    }
    // A name that is not in the list gives an empty sound.
    EXPECT_EQ(duochess::MakeGameSound("none").Samples.size(), 0u);
    fs::remove_all(folder);
}

namespace {

struct Heard {
    std::string Last;
    int Sounds = 0;
    int Taps = 0;
};

// Plays a game from `record` with the switch as given and says what it heard.
Heard Play(const std::string& record, const char* script, bool sound_on)
{
    ChessGame game(record);
    // Written before the scene command and the script, so the moves are made with the switch
    // already set.
    game.prefs.WriteInt(duochess::SoundKey, sound_on ? 1 : 0);
    game.prefs.WriteInt(duochess::ClockKey, 1);
    game.Run("scene Chess; frames 1");
    game.Run(script);
    // Gives the last move time to land and what follows it time to sound before the counters are
    // read.
    game.Wait(3);
    const duo::Device& device = game.world.Services();
    return {device.LastSound(), device.SoundsPlayed(), device.BriefVibrations()};
}

}

TEST(GameSounds, EachKindOfMoveHasItsOwnAndTheSwitchSilencesEveryOne)
{
    struct Case {
        const char* what;
        std::string record;
        const char* script;
        const char* sound;
        int taps; // one for each move made
    };
    // Only the last sound is compared, so the mate expects "end" although its check sounds first.
    // Taps count moves: four for the mate, none for a resignation, and still one after a move is
    // taken back. A case with an empty record plays from the initial position.
    const Case cases[] = {
        {"a move", "", "move e2e4", "move", 1},
        {"a capture", "", "move e2e4; move d7d5; move e4d5", "capture", 3},
        {"a castle", Position::FromPieces("Ke1 Rh1 ke8 pa7", 0).Record(), "move e1g1", "castle", 1},
        {"a check", "", "move e2e4; move f7f6; move d1h5", "check", 3},
        {"a promotion", Position::FromPieces("Ke1 Pa7 kh6", 0).Record(), "move a7a8q", "promotion", 1},
        {"a move taken back", "", "move e2e4; press UndoButton", "move", 1},
        {"a resignation", "", "press ResignButton; press ResignButton", "end", 0},
        {"a mate, after its check", "", "move f2f3; move e7e5; move g2g4; move d8h4", "end", 4},
        {"a clock running low", "", "wait 50.5", "lowtime", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Heard on = Play(c.record, c.script, true);
        EXPECT_EQ(on.Last, c.sound);
        EXPECT_EQ(on.Taps, c.taps);
        // The same script in a fresh game. The totals are compared here, not the last sound, so
        // one sound slipping through early in the script would be noticed.
        Heard off = Play(c.record, c.script, false);
        EXPECT_EQ(off.Sounds, 0);
        EXPECT_EQ(off.Taps, 0);
    }
}
