// The king: steps one square in any direction, castles, tells every piece
// whether its side is in check, and watches its side for checkmate and
// stalemate.
#pragma once

#include <string>
#include <vector>

#include "Assets/Scripts/Piece.h"

namespace duochess {

class Rook;

class King : public Piece {
public:
    DUO_COMPONENT(King)

    King();

    int chkm = 0;
    int stlm = 0;
    duo::Ref<duo::SceneObject> Checked;

    void OnCreate() override;
    void OnFixedStep() override;

    bool IsInCheck();
    void SelectPiece(Piece* piece);
    int IsValidMove(int ind, int SupposedY, int SupposedX);
    bool IsInCheckIfMovesToSquare(int SqTo);
    bool IsChecking(int sq);
    int IsValidAttack(int ind, int SupposedY, int SupposedX);
    // The eight steps in table order, each a square or the no-square value.
    std::vector<int> Candidates();
    bool CanRemoveCheck();
    bool HasValidMove();

    // Castling.
    int IsValidCastleKingSide();
    int IsValidCastleQueenSide();
    bool IsCheckInSquare(int SquareNr);
    void PrepareCastleMove(int sq, int side, Rook* r);
    void Castle(int side, duo::Ref<Rook> r);
    bool IsOnInitialSquare() const;

    // The watch for checkmate and stalemate.
    bool IsCheckMated();
    bool IsStaleMated();
    bool KingHasNoValidMoves();
    std::string GetWinnerColor() const;

    // How many times the watch has shown or hidden the check marker; once it
    // is above 0 the marker tells the truth about the position it last saw.
    long WatchSteps = 0;

private:
    duo::Routine WaitForPiecesToBeSetup();
    duo::Routine WaitForNextTurnC();
    duo::Routine WaitForNextTurnS();
    void ShowCheckMarker(bool in_check);
    // The rook of the king's own colour standing on `square`, if any.
    Rook* OwnRookOn(int square) const;
    // The pieces of the king's side that stand on the board now, the king
    // excepted.
    std::vector<Piece*> OwnPiecesOnBoard() const;

    std::vector<duo::Ref<Piece>> AllPieces;
    std::vector<duo::Ref<Piece>> OtherColoredPieces;
    std::vector<duo::Ref<Piece>> YourColoredPieces;
    std::vector<int> TTempp;
    std::vector<int> TTemp2;
};

}
