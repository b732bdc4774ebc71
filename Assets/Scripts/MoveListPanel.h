// The moves of the game, numbered, on a card turned to face the player who
// asked for them; a finger scrolls them when there are more than the card
// holds. The card also tells how the game stands and hands the game to the
// player as a PGN file.
#pragma once

#include <string>
#include <vector>

#include "Assets/Scripts/Piece.h"
#include "Platform/Component.h"
#include "Platform/Device.h"
#include "Platform/Label.h"
#include "Platform/Ref.h"
#include "Platform/Routine.h"
#include "Platform/SceneObject.h"

namespace duochess {

class ScoreSheet;

class MoveListPanel : public duo::Component {
public:
    DUO_COMPONENT(MoveListPanel)

    // The card, turned by 180 degrees for Black.
    duo::Ref<duo::SceneObject> Card;
    // One label of each column for every row the card shows, top row first.
    std::vector<duo::Ref<duo::Label>> Numbers;
    std::vector<duo::Ref<duo::Label>> WhiteMoves;
    std::vector<duo::Ref<duo::Label>> BlackMoves;
    duo::Ref<duo::Label> T_Summary;
    duo::Ref<duo::Label> T_Status;
    // The scroll bar: its track, and the thumb that shows which rows show.
    duo::Ref<duo::SceneObject> ScrollTrack;
    duo::Ref<duo::SceneObject> ScrollThumb;
    // How far a finger moves the list by one row, in canvas units.
    float RowHeight = 62;

    void OnCreate() override;
    void OnFrame() override;

    // The move buttons' actions: shows the card facing that player, or hides
    // it when it already faces them.
    void ShowForWhite() { ShowFor(PieceColor::White); }
    void ShowForBlack() { ShowFor(PieceColor::Black); }
    void ShowFor(PieceColor side);
    void Close();
    // Exports the game once its last move is written.
    void Export();

    bool IsOpen() const;
    // The lines of the list (one per move number) and the first one shown.
    int LineCount() const { return static_cast<int>(m_lines.size()); }
    int FirstLine() const { return m_first; }

    unsigned PointerHandlers() const override { return duo::HandlesDrag; }
    void OnDragStart(const duo::PointerEvent& event) override;
    void OnDragMove(const duo::PointerEvent& event) override;
    void OnDragEnd(const duo::PointerEvent&) override { }

private:
    struct Line {
        std::string Number;
        std::string White;
        std::string Black;
    };

    bool FindParts();
    void Refresh(bool to_end);
    void ShowRows();
    void ScrollTo(int first);
    std::string Summary() const;
    static std::string Told(const duo::ExportOutcome& outcome);
    duo::Routine ExportWhenWritten();

    duo::Ref<ScoreSheet> m_sheet;
    std::vector<Line> m_lines;
    int m_first = 0;
    long m_revision = -1;
    int m_facing = 0;
    int m_dragFirst = 0;
    float m_dragStartY = 0;
    int m_exports = 0;
};

}
