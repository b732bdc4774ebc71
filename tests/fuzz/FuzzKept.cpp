// Any text as the kept game in progress, which the menu reads when it opens
// and the game scene plays back on Continue. Nothing may crash; the menu
// offers to continue exactly what the reader takes for a game with moves; and
// a game played back stands where the kept game says it does, or has stopped
// at a move the game does not offer and said so.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Assets/Scripts/Board.h"
#include "Assets/Scripts/KeptGame.h"
#include "Assets/Scripts/MenuUI.h"
#include "Assets/Scripts/Notice.h"
#include "Assets/Scripts/Pieces/Move.h"
#include "Assets/Scripts/PreferenceKeys.h"
#include "FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    FuzzGame game;
    game.prefs.WriteText(duochess::GameInProgressKey, text);
    game.world.OpenSceneNow("Menu");
    game.runner.Frames(2);
    auto* menu = game.world.FindInScene<duochess::MenuUI>();
    auto kept = duochess::KeptGame::Read(game.prefs.ReadText(duochess::GameInProgressKey));
    bool offered = kept && !kept->Moves.empty() && !kept->IsFinished();
    if (!menu || menu->OffersContinue() != offered)
        std::abort();
    if (!offered)
        return 0;
    menu->Continue();
    game.runner.Frames(4 + static_cast<int>(kept->Moves.size()));
    auto* board = game.world.FindInScene<duochess::Board>();
    auto* history = game.world.FindInScene<duochess::Move>();
    auto* notice = game.world.FindInScene<duochess::Notice>();
    if (!board || !history || board->IsReplayingMoves)
        std::abort();
    bool stopped = notice && notice->IsShowing();
    if (!stopped && board->SaveBoard() != kept->Now.PositionText())
        std::abort();
    return 0;
}
