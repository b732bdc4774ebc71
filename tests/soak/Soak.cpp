#include "Soak.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Assets/Game.h"
#include "Assets/Scripts/PositionRecord.h"
#include "Assets/Scripts/PreferenceKeys.h"
#include "Platform/Button.h"
#include "Platform/SceneObject.h"
#include "Platform/Log.h"
#include "Platform/Random.h"
#include "Platform/Utf8.h"

namespace soak {

namespace {

// The squares and piece holders of the saved games' miniatures: a board's
// squares are made once its slot is to be seen or shows a game, and a square
// is given a holder the first time a saved game puts a piece on it.
int MiniatureParts(const duo::World& world)
{
    int parts = 0;
    const duo::SceneObject* slots = world.FindByName("SavedBoards");
    for (int slot = 0; slots && slot < slots->ChildCount(); ++slot)
        if (const duo::SceneObject* board = slots->Child(slot)->FindChild("Board"))
            for (int k = 0; k < board->ChildCount(); ++k)
                parts += 1 + (board->Child(k)->FindChild("Image") != nullptr);
    return parts;
}

}

Soak::Soak(uint32_t seed, bool trace)
    : m_trace(trace)
    , m_random(seed)
{
    duo::Preferences::Use(&m_prefs);
    duo::SeedRandom(seed);
    m_world = std::make_unique<duo::World>();
    duo::World::SetCurrent(m_world.get());
    duochess::RegisterScenes(*m_world);
    m_runner = std::make_unique<duo::Runner>(*m_world, m_sink);
    duochess::AddRunnerSteps(*m_runner);
    m_world->OpenSceneNow(duochess::FirstScene(*m_world));
    m_runner->Frames(2);
}

Soak::~Soak()
{
    m_runner.reset();
    m_world.reset();
    duo::Preferences::Use(nullptr);
}

Soak::Dump Soak::ReadDump()
{
    // Listing the moves presses pieces, which takes frames; nothing changes
    // without a frame, so a dump stays good until the next frame runs.
    if (m_dumpFrame == m_world->GameClock().Frame && m_dumpLoads == m_world->ScenesOpened())
        return m_dump;
    std::ostringstream out;
    m_runner->WriteDump(out);
    Dump dump;
    std::istringstream lines(out.str());
    std::string line;
    while (std::getline(lines, line)) {
        auto space = line.find(' ');
        dump.emplace(line.substr(0, space), space == std::string::npos ? "" : line.substr(space + 1));
    }
    m_dump = dump;
    m_dumpFrame = m_world->GameClock().Frame;
    m_dumpLoads = m_world->ScenesOpened();
    return dump;
}

std::string Soak::One(const Dump& dump, const std::string& key)
{
    auto it = dump.find(key);
    if (it == dump.end()) {
        Fail("the dump has no '" + key + "' line");
        return "";
    }
    return it->second;
}

void Soak::Fail(const std::string& what)
{
    ++m_totals.Failures;
    if (m_messages.size() < 50)
        m_messages.push_back("step " + std::to_string(m_totals.Steps) + " (" + m_lastStep + "): " + what);
}

void Soak::Expect(bool ok, const std::string& what)
{
    if (!ok)
        Fail(what);
}

bool Soak::Press(const std::string& name)
{
    duo::SceneObject* object = nullptr;
    try {
        object = m_runner->TryResolve(name);
    } catch (const duo::RunnerError& error) {
        Fail(error.what());
        return false;
    }
    if (!object)
        return false;
    m_runner->Press(*object);
    return true;
}

Totals Soak::Run(long games)
{
    while (m_totals.Games < games && m_totals.Failures == 0) {
        ++m_totals.Steps;
        const std::string& scene = m_world->SceneName();
        try {
            if (scene == "Chess")
                ChessStep();
            else
                MenuStep();
        } catch (const duo::RunnerError& error) {
            Fail(std::string("runner: ") + error.what());
        }
        CheckSceneSize();
        if (m_trace)
            std::fprintf(stderr, "%ld %s -> %s\n", m_totals.Steps, m_lastStep.c_str(), m_world->SceneName().c_str());
    }
    return m_totals;
}

void Soak::StartedGame(const Position& start)
{
    ++m_totals.Games;
    m_start = start;
    m_expected = start;
    m_plies.clear();
    m_whiteTaken.clear();
    m_blackTaken.clear();
    m_playingKept = false;
    m_stepsInGame = 0;
    // Some games are played on to their end, to reach promotions, mates and stalemates.
    m_longGame = Pick(4) == 0;
    CheckPosition("opening the game");
}

void Soak::NoteKept()
{
    m_kept = {m_start, m_expected, m_plies, m_whiteTaken, m_blackTaken, !m_plies.empty()};
    m_playingKept = true;
}

void Soak::NoteEnded()
{
    if (m_playingKept)
        m_kept.Offered = false;
}

void Soak::ContinueGame()
{
    m_lastStep = "continue";
    Press("Page1Button");
    m_runner->Wait(0.4);
    Expect(Press("ContinueButton"), "the menu offers a game in progress but shows no continue button");
    m_runner->Wait(0.3);
    Expect(m_world->SceneName() == "Chess", "continue did not open the game");
    if (m_world->SceneName() != "Chess")
        return;
    ++m_totals.Continues;
    m_start = m_kept.Start;
    m_expected = m_kept.Expected;
    m_plies = m_kept.Plies;
    m_whiteTaken = m_kept.WhiteTaken;
    m_blackTaken = m_kept.BlackTaken;
    m_playingKept = true;
    m_stepsInGame = 0;
    m_longGame = Pick(4) == 0;
    CheckPosition("continuing the game");
    std::string history = One(ReadDump(), "history");
    size_t castles = static_cast<size_t>(std::count_if(m_plies.begin(), m_plies.end(), [](const Ply& ply) {
        return ply.Castled;
    }));
    Expect(history == std::to_string(m_plies.size() + castles), "continued with a history of " + history + " for " +
               std::to_string(m_plies.size()) + " plies and " + std::to_string(castles) + " castles");
}

void Soak::CheckSceneSize()
{
    int objects = m_world->ObjectCount();
    const std::string& scene = m_world->SceneName();
    if (scene == "Menu") {
        // The menu always has the same objects once it is loaded afresh,
        // but for the parts of the miniatures it has shown.
        objects -= MiniatureParts(*m_world);
        if (m_menuObjects < 0)
            m_menuObjects = objects;
        Expect(objects <= m_menuObjects + 200, "the menu grew from " + std::to_string(m_menuObjects) + " to " +
                   std::to_string(objects) + " objects");
    } else if (scene == "Chess") {
        if (m_chessObjects < 0 || m_stepsInGame == 0)
            m_chessObjects = std::max(m_chessObjects, objects);
        // A game holds at most its pieces, their markers and tray icons.
        Expect(objects <= m_chessObjects + 200, "the game grew from " + std::to_string(m_chessObjects) + " to " +
                   std::to_string(objects) + " objects");
    }
}

void Soak::CheckPosition(const std::string& after)
{
    Dump dump = ReadDump();
    std::string record = One(dump, "record");
    Expect(duochess::PositionRecord::ReadPosition(record).has_value(),
        "after " + after + ": the record '" + record + "' does not parse");
    Expect(record == m_expected.Text(), "after " + after + ": the record is '" + record + "', expected '" +
               m_expected.Text() + "'");
    std::string turn = One(dump, "turn");
    Expect(turn == std::to_string(m_expected.Turn), "after " + after + ": turn " + turn + ", expected " +
               std::to_string(m_expected.Turn));
    std::string side = One(dump, "side");
    Expect(side == (m_expected.Turn % 2 == 0 ? "White" : "Black"), "after " + after + ": side " + side + " with turn " + turn);

    // Every piece is on the board or in a tray: nothing lost, nothing doubled.
    std::string trays = One(dump, "trays");
    auto bar = trays.find('|');
    auto letters = [](const std::string& s) {
        return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }));
    };
    int white_tray = bar == std::string::npos ? -1 : letters(trays.substr(0, bar));
    int black_tray = bar == std::string::npos ? -1 : letters(trays.substr(bar + 1));
    Expect(white_tray == static_cast<int>(m_whiteTaken.size()) && black_tray == static_cast<int>(m_blackTaken.size()),
        "after " + after + ": trays '" + trays + "', expected " + std::to_string(m_whiteTaken.size()) + " white and " +
            std::to_string(m_blackTaken.size()) + " black pieces");
    Expect(m_expected.PieceCount() + static_cast<int>(m_whiteTaken.size() + m_blackTaken.size()) == m_start.PieceCount(),
        "after " + after + ": pieces on the board and in the trays do not add up to the pieces of the start");
    std::string history = One(dump, "history");
    (void)history;
    // The move list holds one move for every ply played since the start.
    std::istringstream san(One(dump, "san"));
    size_t written = 0;
    for (std::string word; san >> word;)
        ++written;
    Expect(written == m_plies.size(), "after " + after + ": the move list holds " + std::to_string(written) +
               " moves, expected " + std::to_string(m_plies.size()));
}

void Soak::PlayersStep(bool ended)
{
    const bool white = Pick(2) == 0;
    const std::string suffix = white ? "" : "Black";
    // A mate or a stalemate ends the game at once, though its screen shows
    // a little later: no one resigns or agrees a draw after it.
    ended = ended || One(ReadDump(), "result") != "none";
    int roll = Pick(10);
    if (roll < 3) {
        // A look at the moves, by either player, and back to the game.
        m_lastStep = "the move list";
        Press("MovesButton" + suffix);
        CheckPosition(m_lastStep);
        Press(Pick(2) ? "MoveListCloseButton" : "MovesButton" + suffix);
        Expect(!One(ReadDump(), "moves").empty() || ended || One(ReadDump(), "panel") != "none" ||
                   One(ReadDump(), "result") != "none",
            "the board takes no move after the move list was closed");
        return;
    }
    if (roll < 6 && !ended) {
        m_lastStep = std::string("resign ") + (white ? "White" : "Black");
        bool waiting = One(ReadDump(), "panel") != "none";
        Press("ResignButton" + suffix);
        Press("ResignButton" + suffix);
        std::string result = One(ReadDump(), "result");
        // A promotion waiting for its choice holds the game's end back.
        if (waiting)
            Expect(result == "none", "a resignation ended a game whose promotion waits for its choice");
        else
            Expect(result == (white ? "0-1" : "1-0"), "a resignation gave the result " + result);
    } else if (roll < 8 && !ended) {
        m_lastStep = "draw agreed";
        bool waiting = One(ReadDump(), "panel") != "none";
        Press("DrawButton" + suffix);
        Press(std::string("DrawButton") + (white ? "Black" : ""));
        std::string result = One(ReadDump(), "result");
        Expect(result == (waiting ? "none" : "1/2-1/2"), "an agreed draw gave the result " + result);
    }
    CheckPosition(m_lastStep);
    if (One(ReadDump(), "result") == "none")
        return;
    NoteEnded();
    m_lastStep = "rematch";
    m_runner->Wait(3);
    Expect(Press("RematchButton" + suffix), "an ended game shows no rematch button");
    m_runner->Frames(2);
    StartedGame(Position::Initial());
}

void Soak::ChessStep()
{
    ++m_stepsInGame;
    Dump dump = ReadDump();
    bool ended = One(dump, "end") != "none";
    if (One(dump, "result") != "none")
        NoteEnded();
    int roll = m_longGame && !ended ? Pick(91) : Pick(100);
    if (m_stepsInGame > (m_longGame ? 600 : 160) || (ended && roll < 40)) {
        roll = Pick(3);
        if (roll == 0) {
            m_lastStep = "restart";
            Press("RestartButton");
            Expect(m_world->SceneName() == "Chess", "restart left the game scene");
            StartedGame(m_start);
        } else if (roll == 1) {
            m_lastStep = "exit";
            Press("ExitButton");
            Expect(m_world->SceneName() == "Menu", "exit did not open the menu");
        } else {
            Save();
        }
        return;
    }
    if (roll < 81) {
        PlayMove();
    } else if (roll < 82) {
        PlayersStep(ended);
    } else if (roll < 94) {
        int count = roll < 90 ? 1 : 1 + Pick(4);
        for (int i = 0; i < count; ++i)
            Undo();
    } else if (roll < 96) {
        m_lastStep = "restart";
        Press("RestartButton");
        StartedGame(m_start);
    } else if (roll < 99) {
        Save();
    } else {
        m_lastStep = "exit";
        Press("ExitButton");
        Expect(m_world->SceneName() == "Menu", "exit did not open the menu");
    }
}

void Soak::PlayMove()
{
    Dump dump = ReadDump();
    if (One(dump, "end") != "none") {
        // The game is over: the board takes no more presses. The end screen's
        // own buttons (rematch, menu) lie over some squares; a press there is
        // the players' choice, made elsewhere.
        m_lastStep = "press a piece after the end";
        duo::SceneObject* square = m_runner->TryResolve("Board/Square" + std::to_string(Pick(64)));
        duo::SceneObject* target = square ? m_world->PressTargetAt(duo::Runner::CentreOf(*square)) : nullptr;
        if (square && !(target && target->FindUp<duo::Button>()))
            m_runner->Press(*square);
        CheckPosition(m_lastStep);
        return;
    }
    std::istringstream list(One(dump, "moves"));
    std::vector<std::string> moves;
    for (std::string move; list >> move;)
        moves.push_back(move);
    if (moves.empty()) {
        // No legal move: the game must end by the rules, with only the right screen.
        m_lastStep = "end of game";
        m_runner->Wait(3);
        Dump after = ReadDump();
        std::string side = One(after, "side");
        std::string check = One(after, "check");
        std::string end = One(after, "end");
        std::string winner = side == "White" ? "Black wins!" : "White wins!";
        if (check == side)
            Expect(end == winner, "a mated side: end shows '" + end + "', expected '" + winner + "'");
        else
            Expect(end == "stalemate", "a side with no move and not in check: end shows '" + end + "'");
        ++m_totals.Ends;
        NoteEnded();
        Undo();
        return;
    }
    std::string move = moves[static_cast<size_t>(Pick(static_cast<int>(moves.size())))];
    int from = SquareOf(move.substr(0, 2));
    int to = SquareOf(move.substr(2, 2));
    if (from < 0 || to < 0) {
        Fail("the offered move '" + move + "' is not two squares");
        return;
    }
    int promotion = 0;
    if (std::abs(m_expected.Cells[static_cast<size_t>(from)]) == 1 && (to / 8 == 7 || to / 8 == 0)) {
        const char kinds[] = "nbrq";
        int k = Pick(4);
        move += kinds[k];
        promotion = k + 2;
    }
    m_lastStep = "move " + move;
    Position before = m_expected;
    m_runner->RunStep(m_lastStep);
    int taken = m_expected.Apply(from, to, promotion);
    ++m_totals.Moves;
    m_totals.Promotions += promotion != 0;
    m_totals.Castles += std::abs(m_expected.Cells[static_cast<size_t>(to)]) == 6 && std::abs(to - from) == 2;

    bool castled = std::abs(m_expected.Cells[static_cast<size_t>(to)]) == 6 && std::abs(to - from) == 2;
    m_plies.push_back({before, taken, castled});
    if (taken > 0)
        m_whiteTaken.push_back(taken);
    else if (taken < 0)
        m_blackTaken.push_back(taken);
    NoteKept();
    CheckPosition(m_lastStep);
}

void Soak::Undo()
{
    // The game is over as soon as the side to move has no move: the end screen
    // shows a little later, but from then on nothing is taken back.
    Dump dump = ReadDump();
    bool ended = One(dump, "end") != "none" || One(dump, "moves").empty();
    m_lastStep = "undo";
    ++m_totals.Undos;
    Press(Pick(2) ? "UndoButton" : "UndoButtonBlack");
    m_runner->Wait(0.6);
    if (!ended && !m_plies.empty()) {
        Ply ply = m_plies.back();
        m_plies.pop_back();
        m_expected = ply.Before;
        if (ply.Captured > 0)
            m_whiteTaken.pop_back();
        else if (ply.Captured < 0)
            m_blackTaken.pop_back();
        NoteKept();
    }
    CheckPosition("undo");
}

std::string Soak::RandomName()
{
    static const std::vector<std::string> pieces {"Game", "Ana", " ", "%", "50%", "Caf\xc3\xa9", "\xe6\xbc\xa2\xe5\xad\x97",
        "\xf0\x9f\x98\x80", "\x01", "\t", "\x7f", "z", "Long"};
    int kind = Pick(10);
    if (kind == 0)
        return "";
    if (kind == 1)
        return std::string(300 + Pick(200), 'x');
    std::string name;
    int parts = 1 + Pick(5);
    for (int i = 0; i < parts; ++i)
        name += pieces[static_cast<size_t>(Pick(static_cast<int>(pieces.size())))];
    return name;
}

void Soak::Save()
{
    m_lastStep = "save";
    if (!Press("SaveButton"))
        return;
    m_runner->Wait(0.3);
    int slot = Pick(10);
    std::string name = RandomName();
    Press("SaveNameInput");
    // The field refuses control characters and the record's separator.
    std::string typed;
    for (char32_t c : duo::DecodeUtf8(name))
        if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && c != U'%')
            duo::AppendUtf8(typed, c);
    m_world->TypeText(name);
    m_runner->Frames(1);
    // The panel keeps its slot while the game lasts: go back to the first.
    for (int i = 0; i < 9; ++i)
        Press("MinusButton");
    for (int i = 0; i < slot; ++i)
        Press("PlusButton");
    Position saved = m_expected;
    std::string before = m_prefs.ReadText(duochess::SavedGameKey(slot));
    Press("SaveConfirmButton");
    m_runner->Frames(2);
    std::string stored = m_prefs.ReadText(duochess::SavedGameKey(slot));
    if (typed.empty()) {
        Expect(m_world->SceneName() == "Chess", "an empty name saved and left the game");
        Expect(stored == before, "an empty name changed slot " + std::to_string(slot));
        m_lastStep = "close save panel";
        Press("SaveCloseButton");
        m_runner->Wait(0.6);
        return;
    }
    ++m_totals.Saves;
    Expect(m_world->SceneName() == "Menu", "saving under '" + typed + "' did not return to the menu");
    // cells % turn % name % theme: the position saved, the name as typed (or
    // cut short), the theme chosen now.
    auto record = duochess::PositionRecord::ReadSlot(stored);
    Expect(record && record->PositionText() == saved.Text(), "slot " + std::to_string(slot) + " holds '" + stored +
               "', expected the position " + saved.Text());
    std::string stored_name = record ? record->Name : "";
    Expect(!stored_name.empty() && typed.compare(0, stored_name.size(), stored_name) == 0,
        "slot " + std::to_string(slot) + " holds the name '" + stored_name + "', typed '" + typed + "'");
    int theme = m_prefs.ReadInt(duochess::SelectedColorKey);
    Expect(!record || record->ColorTheme == theme, "slot " + std::to_string(slot) + " holds the theme " +
               (record ? std::to_string(record->ColorTheme) : "") + ", chosen " + std::to_string(theme));
    CheckSlots();
}

void Soak::CheckSlots()
{
    for (int i = 0; i < 10; ++i) {
        std::string record = m_prefs.ReadText(duochess::SavedGameKey(i));
        if (record.empty())
            continue;
        Expect(duochess::PositionRecord::ReadSlot(record).has_value(), "slot " + std::to_string(i) + " does not parse: " + record);
    }
}

void Soak::MenuStep()
{
    std::string resume = One(ReadDump(), "resume");
    Expect(resume == (m_kept.Offered ? "yes" : "no"), "the menu says resume " + resume);
    int roll = Pick(100);
    if (m_kept.Offered && resume == "yes" && roll < 25) {
        ContinueGame();
        return;
    }
    if (roll < 30) {
        m_lastStep = "play";
        Press("Page1Button");
        m_runner->Wait(0.4);
        Press("PlayButton");
        Expect(m_world->SceneName() == "Chess", "play did not open the game");
        if (m_world->SceneName() == "Chess")
            StartedGame(Position::Initial());
    } else if (roll < 70) {
        int slot = Pick(10);
        m_lastStep = "open slot " + std::to_string(slot);
        Press("Page2Button");
        m_runner->Wait(0.4);
        std::string record = m_prefs.ReadText(duochess::SavedGameKey(slot));
        Press("SavedBoards/Slot" + std::to_string(slot) + "/Play");
        // A slot the reader accepts opens; the game scene shows its position.
        if (auto parsed = duochess::PositionRecord::ReadSlot(record)) {
            Expect(m_world->SceneName() == "Chess", "playing filled slot " + std::to_string(slot) + " did not open the game");
            if (m_world->SceneName() == "Chess")
                StartedGame(Position::From(*parsed));
        } else {
            Expect(m_world->SceneName() == "Menu", "playing empty slot " + std::to_string(slot) + " left the menu");
        }
    } else if (roll < 85) {
        int slot = Pick(10);
        m_lastStep = "delete slot " + std::to_string(slot);
        Press("Page2Button");
        m_runner->Wait(0.4);
        Press("EditSavesButton");
        bool filled = !m_prefs.ReadText(duochess::SavedGameKey(slot)).empty();
        bool pressed = Press("SavedBoards/Slot" + std::to_string(slot) + "/Delete");
        Expect(pressed == filled, "slot " + std::to_string(slot) + (filled ? " is filled but shows no delete button"
                                                                           : " is empty but shows a delete button"));
        Press("EditSavesButton");
        Expect(m_prefs.ReadText(duochess::SavedGameKey(slot)).empty(), "slot " + std::to_string(slot) + " was not deleted");
    } else {
        m_lastStep = "theme";
        Press("Page1Button");
        m_runner->Wait(0.4);
        Press("SettingsButton");
        m_runner->Wait(0.6);
        std::vector<duo::SceneObject*> themes;
        for (int i = 0; i < 32; ++i) {
            duo::SceneObject* t = m_runner->TryResolve("Theme" + std::to_string(i));
            if (!t)
                break;
            themes.push_back(t);
        }
        Expect(!themes.empty(), "the settings show no theme choices");
        if (!themes.empty()) {
            int k = Pick(static_cast<int>(themes.size()));
            m_runner->Press(*themes[static_cast<size_t>(k)]);
            m_runner->Frames(2);
            Expect(m_prefs.ReadInt(duochess::SelectedColorKey) == k, "choosing theme " + std::to_string(k) + " stored " +
                       std::to_string(m_prefs.ReadInt(duochess::SelectedColorKey)));
            Dump dump = ReadDump();
            Expect(One(dump, "theme") == std::to_string(k), "the menu shows theme " + One(dump, "theme"));
        }
        Press("SettingsCloseButton");
        m_runner->Wait(0.6);
    }
    CheckSlots();
}

}
