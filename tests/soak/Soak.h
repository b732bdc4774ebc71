// Random play of the whole game through the headless runner, checking after
// every step that the game agrees with the soak's own bookkeeping.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ChessModel.h"
#include "Platform/PreferencesStore.h"
#include "Platform/Runner.h"
#include "Platform/World.h"

namespace soak {

struct Totals {
    long Games = 0;
    long Steps = 0;
    long Undos = 0;
    long Saves = 0;
    long Failures = 0;
    long Moves = 0;
    long Promotions = 0;
    long Castles = 0;
    long Ends = 0;
    long Continues = 0;
};

class Soak {
public:
    explicit Soak(uint32_t seed, bool trace = false);
    ~Soak();
    // Plays until `games` games have been started; returns the totals.
    Totals Run(long games);
    const std::vector<std::string>& FailureMessages() const { return m_messages; }

private:
    using Dump = std::multimap<std::string, std::string>;
    Dump ReadDump();
    std::string One(const Dump& dump, const std::string& key);
    void Fail(const std::string& what);
    void Expect(bool ok, const std::string& what);

    void ChessStep();
    void MenuStep();
    void PlayMove();
    void Undo();
    // What the players do besides moves: look at the move list, resign,
    // agree a draw, and ask for a rematch after the end.
    void PlayersStep(bool ended);
    void Save();
    void CheckPosition(const std::string& after);
    void StartedGame(const Position& start);
    // The game in progress that the game keeps: the last one a move was
    // made in or taken back, offered by the menu while it has moves and has
    // not ended.
    void NoteKept();
    void NoteEnded();
    void ContinueGame();
    void CheckSceneSize();
    void CheckSlots();
    bool Press(const std::string& name);
    std::string RandomName();
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    bool m_trace;
    std::mt19937 m_random;
    duo::PreferencesStore m_prefs;
    std::unique_ptr<duo::World> m_world;
    std::ostringstream m_sink;
    std::unique_ptr<duo::Runner> m_runner;
    Totals m_totals;
    std::vector<std::string> m_messages;
    std::string m_lastStep;

    // What the game should show.
    Position m_expected;
    Position m_start;
    struct Ply {
        Position Before;
        int Captured;
        bool Castled = false;
    };
    std::vector<Ply> m_plies;
    std::vector<int> m_whiteTaken; // codes of white pieces taken, in order
    std::vector<int> m_blackTaken;
    struct Kept {
        Position Start, Expected;
        std::vector<Ply> Plies;
        std::vector<int> WhiteTaken, BlackTaken;
        bool Offered = false;
    };
    Kept m_kept;
    // Whether the game being played is the kept one: a game opened on a
    // finished position leaves the kept game alone.
    bool m_playingKept = false;
    int m_stepsInGame = 0;
    bool m_longGame = false;
    Dump m_dump;
    long m_dumpFrame = -1;
    long m_dumpLoads = -1;
    int m_menuObjects = -1;
    int m_chessObjects = -1;
};

}
