#include "Assets/Scripts/SavedBoard.h"

#include <algorithm>

#include "Assets/Scripts/BoardSquares.h"
#include "Assets/Scripts/MenuUI.h"
#include "Assets/Scripts/Notice.h"
#include "Assets/Scripts/PositionRecord.h"
#include "Assets/Scripts/PreferenceKeys.h"
#include "Platform/SceneObject.h"
#include "Platform/Image.h"
#include "Platform/Log.h"
#include "Platform/PreferencesStore.h"
#include "Platform/Utf8.h"
#include "Platform/World.h"

namespace duochess {

namespace {

std::string Shorten(std::string_view text, size_t max)
{
    if (text.size() <= max)
        return std::string(text);
    return std::string(text.substr(0, max)) + "...";
}

// What is wrong with a slot's record, in the words of its log line.
std::string Problem(const RecordRefusal& why)
{
    using Fault = RecordRefusal::Fault;
    switch (why.Kind) {
    case Fault::FieldCount:
        return std::to_string(why.Count) + " fields instead of 4";
    case Fault::TurnNotNumber:
    case Fault::TurnTooLarge:
        return "the turn \"" + Shorten(why.Text, 16) + "\" is not a number from 0 to " +
            std::to_string(PositionRecord::MaxTurn);
    case Fault::CellNotCode:
        return "cell " + std::to_string(why.Count) + " is not a piece code";
    case Fault::CellEndsInMinus:
        return "a cell ends in '-'";
    case Fault::CellCount:
        if (why.Count > static_cast<size_t>(PositionRecord::SquareCount))
            return "more than 64 cells";
        return std::to_string(why.Count) + " cells instead of 64";
    case Fault::KingCount:
        return "not exactly one king of each colour";
    case Fault::PawnOnEndRow:
        return "a pawn stands on its first or last row";
    case Fault::TooManyPawns:
        return "more than eight pawns of one colour";
    case Fault::TooManyPieces:
        return "more than sixteen pieces of one colour";
    case Fault::NameNotText:
        return "the name is not text";
    case Fault::WaitingKingInCheck:
        return "the king of the side that is not to move is in check";
    case Fault::EmptyName:
        return "the name is empty";
    case Fault::ThemeNotNumber:
        break;
    }
    return "the theme \"" + Shorten(why.Text, 16) + "\" is not a number";
}

}

std::string SavedBoard::DisplayName(std::string_view name, size_t max_chars)
{
    return PositionRecord::ShownName(name, max_chars);
}

bool SavedBoard::HoldsNoText(int slot)
{
    std::string key = SavedGameKey(slot);
    return duo::Preferences::HoldsUnreadable(key) || (duo::Preferences::Contains(key) && !duo::Preferences::HoldsText(key));
}

void SavedBoard::OnStart()
{
    duo::SceneObject& entry = Owner();
    if (auto* label = entry.FindChild("Name"))
        T_Name = label->Get<duo::Label>();
    G_Board = entry.FindChild("Board");
    if (auto* play = entry.FindChild("Play"))
        B_Play = play->Get<duo::Button>();
    if (auto* remove = entry.FindChild("Delete"))
        B_DeleteSave = remove->Get<duo::Button>();

    if (auto* undo = entry.FindChild("UndoDeleteButton"))
        B_UndoDelete = undo->Get<duo::Button>();

    if (B_DeleteSave) {
        B_DeleteSave->AddPressListener([this] { DeleteSave(); });
        B_DeleteSave->Owner().SetShown(false);
    }
    if (B_UndoDelete) {
        B_UndoDelete->AddPressListener([this] { UndoDelete(); });
        B_UndoDelete->Owner().SetShown(false);
    }
    ShowRecord();
}

void SavedBoard::ShowRecord()
{
    SetPlayable(false);
    ShowState();
    if (RawData.empty() && !StoredUnreadable)
        return;

    if (StoredUnreadable || !SplitString()) {
        m_damaged = true;
        if (T_Name)
            T_Name->Text = DamagedText;
        ShowState();
        return;
    }
    if (B_Play)
        B_Play->AddPressListener([this] { LoadLevel(); });
    SetPlayable(true);
    if (T_Name)
        T_Name->Text = DisplayName(Name, NameMaxChars);
    ShowBoard(PrepareBoard());
}

bool SavedBoard::SplitString()
{
    RecordRefusal why;
    auto record = PositionRecord::ReadSlot(RawData, &why);
    if (!record) {
        duo::Log::Warning("Save slot " + std::to_string(Index + 1) + " holds a record that cannot be read (" + Problem(why) +
                          "); it is kept until the slot is deleted or saved over.");
        return false;
    }
    Board = PositionRecord::CellText(record->Cells);
    Turn = record->Turn;
    Name = std::move(record->Name);
    ColorTheme = record->ColorTheme;
    if (ColorTheme < 0 || static_cast<size_t>(ColorTheme) >= ColorThemes.size()) {
        duo::Log::Warning("Save slot " + std::to_string(Index + 1) +
                          " was saved with a colour theme this game does not have; it is shown in the first theme.");
        ColorTheme = 0;
    }
    return true;
}

std::vector<int> SavedBoard::PrepareBoard() const { return PositionRecord::ReadCells(Board).value_or(std::vector<int> {}); }

void SavedBoard::ShowBoard(const std::vector<int>& codes)
{
    if (!G_Board)
        return;
    MakeSquares();
    if (!ColorThemes.empty())
        ColorSquares(ColorThemes[static_cast<size_t>(ColorTheme) < ColorThemes.size() ? ColorTheme : 0]);
    int squares = std::min({static_cast<int>(codes.size()), PositionRecord::SquareCount, G_Board->ChildCount()});
    for (int i = 0; i < squares; ++i) {
        int code = codes[static_cast<size_t>(i)];
        if (code == 0 || code < -6 || code > 6)
            continue;
        size_t picture = static_cast<size_t>(code < 0 ? 5 - code : code - 1);
        if (picture >= S_Pieces.size())
            continue;
        duo::SceneObject* holder = PieceHolder(*G_Board->Child(i));
        auto* image = holder->Get<duo::Image>();
        image->Picture = S_Pieces[picture];
        image->FitToPicture();
        image->Color = {1, 1, 1, 1};
        holder->Width /= 5.5f;
        holder->Height /= 5.5f;
    }
}

void SavedBoard::MakeSquares()
{
    if (G_Board && G_Board->ChildCount() == 0)
        AddBoardSquares(*G_Board, ColorThemes.empty() ? BoardColors {} : ColorThemes[0]);
}

duo::SceneObject* SavedBoard::PieceHolder(duo::SceneObject& square)
{
    duo::SceneObject* holder = square.FindChild("Image");
    if (!holder) {
        holder = &square.AddChild("Image");
        holder->SetSize(square.Width, square.Height);
    }
    if (!holder->Get<duo::Image>())
        holder->Add<duo::Image>().Color = {0, 0, 0, 0};
    return holder;
}

void SavedBoard::ColorSquares(const BoardColors& colors)
{
    int squares = std::min(PositionRecord::SquareCount, G_Board->ChildCount());
    for (int i = 0; i < squares; ++i)
        if (auto* image = G_Board->Child(i)->Get<duo::Image>())
            image->Color = colors.OfSquare(i);
}

void SavedBoard::LoadLevel()
{
    if (!m_playable)
        return;
    PositionRecord game;
    game.Cells = PrepareBoard();
    game.Turn = Turn;
    game.Name = Name;
    // The game scene reads it in a moment; a restart need not find it.
    duo::Preferences::WriteText(LoadedLevelKey, game.OpenGameText(), duo::IfNotStored::KeepForThisRun);
    duo::OpenScene("Chess");
}

void SavedBoard::DeleteSave()
{
    duo::Vibrate();
    // What a delete can give back is the text the slot held; a value that
    // is no text at all cannot be written again.
    std::string held = StoredUnreadable ? "" : RawData;
    if (Index >= 0 && Index < SlotCount) {
        // A delete that did not stick leaves the slot as it is.
        const duo::SceneObject* pressed = B_DeleteSave ? &B_DeleteSave->Owner() : &Owner();
        if (!Notice::StoredOrTold(duo::Preferences::WriteText(SavedGameKey(Index), ""), "The saved game was not deleted",
                pressed))
            return;
    }
    DisposeOfBoard();
    if (!held.empty())
        OfferUndo(std::move(held));
}

void SavedBoard::OfferUndo(std::string deleted)
{
    if (!B_UndoDelete)
        return;
    m_deleted = std::move(deleted);
    B_UndoDelete->Owner().SetShown(true);
    if (duo::SceneObject* timer = G_UndoTimer.Get()) {
        timer->LocalScale = {1, 1, 1};
        duo::TweenLocalScale(*timer, {0, 1, 1}, UndoDeleteSeconds, duo::Ease::Linear);
    }
    StartRoutine(PutUndoAway(++m_undoOffers));
}

duo::Routine SavedBoard::PutUndoAway(int offer)
{
    co_await duo::WaitRealSeconds(UndoDeleteSeconds);
    // Gone for good: the slot stays empty.
    if (offer == m_undoOffers)
        EndUndo();
}

void SavedBoard::EndUndo()
{
    ++m_undoOffers;
    m_deleted.clear();
    if (B_UndoDelete)
        B_UndoDelete->Owner().SetShown(false);
}

void SavedBoard::UndoDelete()
{
    if (m_deleted.empty() || Index < 0 || Index >= SlotCount)
        return;
    std::string key = SavedGameKey(Index);
    const duo::SceneObject* pressed = B_UndoDelete ? &B_UndoDelete->Owner() : &Owner();
    // The deleted game goes back only into the slot the delete left empty: a
    // game saved into it meanwhile, by another copy of the game, is kept,
    // and the slot shows it.
    duo::WriteResult result = duo::Preferences::WriteTextIfStill(key, "", m_deleted);
    if (result.ChangedMeanwhile) {
        duo::Log::Warning("Save slot " + std::to_string(Index + 1) + " was saved into after its delete; it is not put back.");
        Notice::Tell("Slot " + std::to_string(Index + 1) +
                " was saved into again meanwhile, so the deleted game was not put back.",
            pressed);
        EndUndo();
        RawData = duo::Preferences::ReadText(key, "");
        StoredUnreadable = HoldsNoText(Index);
        ShowRecord();
        if (auto* menu = duo::FindInScene<MenuUI>(); menu && menu->IsEditing() && B_DeleteSave)
            B_DeleteSave->Owner().SetShown(IsFilled());
        return;
    }
    // A put-back that did not stick leaves the control up, to try again.
    if (!Notice::StoredOrTold(result, "The saved game was not put back", pressed))
        return;
    RawData = m_deleted;
    EndUndo();
    ShowRecord();
    if (auto* menu = duo::FindInScene<MenuUI>(); menu && menu->IsEditing() && B_DeleteSave)
        B_DeleteSave->Owner().SetShown(IsFilled());
}

void SavedBoard::DisposeOfBoard()
{
    RawData.clear();
    Board.clear();
    Name = "Empty";
    Turn = 0;
    m_damaged = false;
    StoredUnreadable = false;
    if (T_Name)
        T_Name->Text = "Empty";
    if (B_Play)
        B_Play->RemoveAddedPressListeners();
    SetPlayable(false);
    if (B_DeleteSave)
        B_DeleteSave->Owner().SetShown(false);
    ShowState();
    if (!G_Board)
        return;
    if (!ColorThemes.empty())
        ColorSquares(ColorThemes[0]);
    int squares = std::min(PositionRecord::SquareCount, G_Board->ChildCount());
    for (int i = 0; i < squares; ++i) {
        duo::SceneObject* holder = G_Board->Child(i)->FindChild("Image");
        if (auto* image = holder ? holder->Get<duo::Image>() : nullptr) {
            image->Picture = nullptr;
            image->Color = {0, 0, 0, 0};
        }
    }
}

void SavedBoard::ShowState()
{
    if (G_Damaged)
        G_Damaged->SetShown(m_damaged);
    if (G_Empty)
        G_Empty->SetShown(!IsFilled());
}

void SavedBoard::SetPlayable(bool playable)
{
    m_playable = playable;
    if (B_Play)
        B_Play->Enabled = playable;
    if (G_PlayReady)
        G_PlayReady->SetShown(playable);
}

}
