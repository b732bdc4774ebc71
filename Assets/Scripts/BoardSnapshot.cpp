#include "Assets/Scripts/BoardSnapshot.h"

#include "Assets/Scripts/Board.h"
#include "Assets/Scripts/Piece.h"

namespace duochess {

duo::Ref<BoardSnapshot> BoardSnapshot::Instance;

namespace {

constexpr BoardStep PawnSteps[2] = {{1, 1}, {1, -1}};
constexpr BoardStep KnightSteps[8] = {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2}, {2, -1}, {2, 1}, {1, -2}, {1, 2}};
constexpr BoardStep KingSteps[8] = {{1, 0}, {1, 1}, {1, -1}, {0, 1}, {0, -1}, {-1, 0}, {-1, 1}, {-1, -1}};
constexpr BoardStep BishopRays[4] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr BoardStep RookRays[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
constexpr BoardStep QueenRays[8] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

// By the landing rule a jump from `pos` reaches `sq` exactly when `sq` is on
// the board that many rows and columns away, so the offset to `sq` is worked
// out once and compared with each step.
template<size_t N> bool AnyJumpReaches(int pos, const BoardStep (&steps)[N], int sq, int row_sign = 1)
{
    if (sq < 0 || sq > 63)
        return false;
    int rows = sq / 8 - pos / 8;
    int columns = sq % 8 - pos % 8;
    for (const BoardStep& step : steps)
        if (step.Rows * row_sign == rows && step.Columns == columns)
            return true;
    return false;
}

bool RayReaches(const std::vector<int>& board, int pos, BoardStep step, int sq)
{
    int y = pos / 8;
    int x = pos % 8;
    for (int k = 1;; ++k) {
        int p = pos + k * step.Index();
        int row = y + k * step.Rows;
        int column = x + k * step.Columns;
        if (BoardSnapshot::IsValidMove(board, p, row, column) == p) {
            if (p == sq)
                return true;
            continue;
        }
        int end = BoardSnapshot::IsValidAttack(p, row, column);
        return end != NoSquare && end == sq;
    }
}

// A ray can reach only a square that lies on its own line, so of a piece's
// rays only the one pointing at `sq`, if any, is followed. The answer is the
// same as following every ray in turn, at a fraction of the cost: the attack
// test runs for every legality question the game asks.
template<size_t N> bool AnyRayReaches(const std::vector<int>& board, int pos, const BoardStep (&rays)[N], int sq)
{
    if (sq < 0 || sq > 63 || sq == pos)
        return false;
    int rows = sq / 8 - pos / 8;
    int columns = sq % 8 - pos % 8;
    if (rows != 0 && columns != 0 && rows != columns && rows != -columns)
        return false;
    BoardStep towards {(rows > 0) - (rows < 0), (columns > 0) - (columns < 0)};
    for (const BoardStep& ray : rays)
        if (ray.Rows == towards.Rows && ray.Columns == towards.Columns)
            return RayReaches(board, pos, ray, sq);
    return false;
}

}

void BoardSnapshot::OnCreate()
{
    Board = Get<duochess::Board>();
    Instance = this;
}

std::vector<int> BoardSnapshot::SetSnapShot(int NewVal, int IndexOfNewVal) const
{
    duochess::Board* board = Board.Get();
    int count = board ? board->SquareCount() : 0;
    std::vector<int> list(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        if (Piece* p = board->PieceAt(i))
            list[static_cast<size_t>(i)] = p->Color == PieceColor::White ? static_cast<int>(p->Type) : -static_cast<int>(p->Type);
    if (NewVal != -50 && IndexOfNewVal >= 0 && IndexOfNewVal < count)
        list[static_cast<size_t>(IndexOfNewVal)] = NewVal;
    return list;
}

bool BoardSnapshot::IsSquareInCheck(const std::vector<int>& TempBoard, int KingColor, int SqToCheck)
{
    int sign = KingColor == 1 ? 1 : -1;
    for (int i = 0; i < static_cast<int>(TempBoard.size()); ++i) {
        int v = TempBoard[static_cast<size_t>(i)] * sign;
        bool attacks = false;
        switch (v) {
        case 1:
            attacks = DoesPawnCheck(i, sign, SqToCheck);
            break;
        case 2:
            attacks = DoesKnightCheck(i, SqToCheck);
            break;
        case 3:
            attacks = DoesBishopCheck(TempBoard, i, SqToCheck);
            break;
        case 4:
            attacks = DoesRookCheck(TempBoard, i, SqToCheck);
            break;
        case 5:
            attacks = DoesQueenCheck(TempBoard, i, SqToCheck);
            break;
        case 6:
            attacks = DoesKingCheck(TempBoard, i, SqToCheck);
            break;
        default:
            break;
        }
        if (attacks)
            return true;
    }
    return false;
}

int BoardSnapshot::IsValidMove(const std::vector<int>& TempBoard, int MovePos, int SupposedY, int SupposedX)
{
    if (IsValidAttack(MovePos, SupposedY, SupposedX) != MovePos || MovePos >= static_cast<int>(TempBoard.size()))
        return NoSquare;
    return TempBoard[static_cast<size_t>(MovePos)] == 0 ? MovePos : NoSquare;
}

int BoardSnapshot::IsValidAttack(int MovePos, int SupposedY, int SupposedX)
{
    if (MovePos < 0 || MovePos > 63 || MovePos / 8 != SupposedY || MovePos % 8 != SupposedX)
        return NoSquare;
    return MovePos;
}

bool BoardSnapshot::DoesPawnCheck(int PawnPos, int Color, int SqToCheck)
{
    return AnyJumpReaches(PawnPos, PawnSteps, SqToCheck, Color);
}

bool BoardSnapshot::DoesKnightCheck(int KnightPos, int SqToCheck) { return AnyJumpReaches(KnightPos, KnightSteps, SqToCheck); }

bool BoardSnapshot::DoesBishopCheck(const std::vector<int>& TempBoard, int BishopPos, int SqToCheck)
{
    return AnyRayReaches(TempBoard, BishopPos, BishopRays, SqToCheck);
}

bool BoardSnapshot::DoesRookCheck(const std::vector<int>& TempBoard, int RookPos, int SqToCheck)
{
    return AnyRayReaches(TempBoard, RookPos, RookRays, SqToCheck);
}

bool BoardSnapshot::DoesQueenCheck(const std::vector<int>& TempBoard, int QueenPos, int SqToCheck)
{
    return AnyRayReaches(TempBoard, QueenPos, QueenRays, SqToCheck);
}

bool BoardSnapshot::DoesKingCheck(const std::vector<int>&, int KingPos, int SqToCheck)
{
    return AnyJumpReaches(KingPos, KingSteps, SqToCheck);
}

}
