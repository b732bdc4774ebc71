// One entry of the menu's list of save slots: the saved name, a miniature of
// the saved position in the theme it was saved with, a play button that opens
// the game and a delete button that the list's edit mode shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Assets/Scripts/BoardColors.h"
#include "Platform/Button.h"
#include "Platform/Component.h"
#include "Platform/Picture.h"
#include "Platform/Label.h"
#include "Platform/Routine.h"

namespace duochess {

class SavedBoard : public duo::Component {
public:
    DUO_COMPONENT(SavedBoard)

    // A name as a label shows it: malformed bytes and control characters
    // replaced, and cut to `max_chars` characters with an ellipsis.
    static std::string DisplayName(std::string_view name, size_t max_chars);

    std::string RawData;
    std::string Name;
    std::string Board;
    int Turn = 0;
    duo::Ref<duo::Label> T_Name;
    duo::Ref<duo::SceneObject> G_Board;
    duo::Ref<duo::Button> B_Play;
    duo::Ref<duo::Button> B_DeleteSave;
    std::vector<duo::PictureRef> S_Pieces;
    std::vector<BoardColors> ColorThemes;
    int ColorTheme = 0;
    int Index = 0;

    // Set in the scene; each may be left empty.
    duo::Ref<duo::SceneObject> G_PlayReady;   // shown on the play button while it opens a game
    duo::Ref<duo::SceneObject> G_Damaged;     // shown while the slot holds a record that cannot be read
    duo::Ref<duo::SceneObject> G_Empty;       // shown while the slot is empty
    std::string DamagedText = "Damaged";
    // Set by the list: the slot's key holds something that is no text at all,
    // so the slot is damaged though RawData is empty.
    bool StoredUnreadable = false;
    // Whether slot `slot`'s key holds something other than text: a value the
    // store could not read, or a number.
    static bool HoldsNoText(int slot);
    size_t NameMaxChars = 12;
    // Set in the scene; may be left empty. After a delete the entry's child
    // "UndoDeleteButton" shows for UndoDeleteSeconds and puts the slot back
    // as it was; the timer bar, when there is one, shrinks meanwhile.
    float UndoDeleteSeconds = 5;
    duo::Ref<duo::SceneObject> G_UndoTimer;
    duo::Ref<duo::Button> B_UndoDelete;

    void OnStart() override;

    // Reads RawData as a slot record into Board, Turn, Name and ColorTheme;
    // false, with the fields left as they were, when the record reader
    // refuses it (the game would refuse it too).
    bool SplitString();
    std::vector<int> PrepareBoard() const;
    void ShowBoard(const std::vector<int>& codes);
    // The miniature's 64 squares, in the first theme, made the first time
    // the slot is to be seen or shows a game: ten empty boards built with
    // the menu were most of its objects, for a page its first frame hides.
    void MakeSquares();
    void LoadLevel();
    void DeleteSave();
    void DisposeOfBoard();
    // Puts the slot back as it was before the delete, while its undo control
    // shows.
    void UndoDelete();
    bool OffersUndo() const { return !m_deleted.empty(); }

    bool IsFilled() const { return !RawData.empty() || m_damaged; }
    bool IsDamaged() const { return m_damaged; }
    bool IsPlayable() const { return m_playable; }

private:
    void ColorSquares(const BoardColors& colors);
    // The square's "Image" child, which shows its piece, made the first time
    // a piece stands there.
    static duo::SceneObject* PieceHolder(duo::SceneObject& square);
    void SetPlayable(bool playable);
    void ShowState();
    // Shows what RawData holds: nothing, a damaged record, or a game to play.
    void ShowRecord();
    void OfferUndo(std::string deleted);
    void EndUndo();
    duo::Routine PutUndoAway(int offer);

    bool m_damaged = false;
    bool m_playable = false;
    // The record a delete took away, while its undo control shows.
    std::string m_deleted;
    int m_undoOffers = 0;
};

}
