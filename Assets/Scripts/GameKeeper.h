// Keeps the game in progress: after every move, promotion and take-back it
// stores the whole game (its start and every move) under its own key, and
// when the menu's Continue opens the scene it plays the kept game back onto
// the board through the pieces' own moves, so that every move can be taken
// back afterwards exactly as before the game was closed.
#pragma once

#include <optional>
#include <string>

#include "Assets/Scripts/KeptGame.h"
#include "Assets/Scripts/PositionRecord.h"
#include "Platform/Component.h"
#include "Platform/Ref.h"
#include "Platform/Routine.h"

namespace duochess {

class Board;
class GameManager;
class Move;

class GameKeeper : public duo::Component {
public:
    DUO_COMPONENT(GameKeeper)

    void OnCreate() override;
    void OnFrame() override;

    // Stores the game now, if it has changed since it was last stored, or as
    // it ended once it has. A store that does not stick keeps the game for
    // this run and tells the players once; play goes on either way.
    void KeepNow();
    // The game as it stands; none until its start is known, or while a kept
    // game is being played back.
    std::optional<KeptGame> CurrentGame() const;
    // A finished game is kept as finished, and is not offered to continue.
    bool IsGameFinished() const;
    // Whether the start is known and any play-back is over.
    bool IsReady() const { return m_ready; }

private:
    duo::Routine WaitForStart();
    duo::Routine Resume(KeptGame game);
    // Plays one kept move as the players did: a tap on the piece, a tap on
    // the marked square, and the promotion choice. False when the game does
    // not offer it.
    bool PlayBack(const KeptMove& move, bool is_last);
    // The board is settled and every piece on it is known to its square.
    bool BoardIsReady() const;
    void Begin(const PositionRecord& start);
    // The kept clock goes on where it stood, after `played` of the kept
    // moves have been played back.
    void ContinueClock(const std::string& text, size_t played);
    // Writes how the game ended into `game`, once it has.
    void Ended(KeptGame& game) const;

    duo::Ref<Board> m_board;
    duo::Ref<Move> m_history;
    duo::Ref<GameManager> m_manager;
    std::optional<PositionRecord> m_start;
    long m_keptRevision = 0;
    bool m_ready = false;
    // This game is the one kept: it has been stored, or was continued.
    bool m_isKept = false;
    bool m_finishKept = false;
};

}
