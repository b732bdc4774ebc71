#include "ChessModel.h"

#include <algorithm>
#include <cstdlib>

namespace soak {

Position Position::Initial()
{
    Position p;
    const int back[8] = {4, 2, 3, 5, 6, 3, 2, 4};
    for (int c = 0; c < 8; ++c) {
        p.Cells[c] = back[c];
        p.Cells[8 + c] = 1;
        p.Cells[48 + c] = -1;
        p.Cells[56 + c] = -back[c];
    }
    return p;
}

Position Position::From(const duochess::PositionRecord& record)
{
    Position p;
    std::copy_n(record.Cells.begin(), std::min(record.Cells.size(), p.Cells.size()), p.Cells.begin());
    p.Turn = record.Turn;
    return p;
}

std::string Position::Text() const
{
    duochess::PositionRecord record;
    record.Cells.assign(Cells.begin(), Cells.end());
    record.Turn = Turn;
    return record.PositionText();
}

int Position::PieceCount() const
{
    int n = 0;
    for (int code : Cells)
        n += code != 0;
    return n;
}

int Position::Apply(int from, int to, int promotion)
{
    int mover = Cells[from];
    int taken = Cells[to];
    Cells[to] = mover;
    Cells[from] = 0;
    if (std::abs(mover) == 6 && std::abs(to - from) == 2) {
        int rook_from = to > from ? from + 3 : from - 4;
        int rook_to = to > from ? from + 1 : from - 1;
        Cells[rook_to] = Cells[rook_from];
        Cells[rook_from] = 0;
    }
    if (std::abs(mover) == 1 && (to / 8 == 7 || to / 8 == 0) && promotion)
        Cells[to] = (mover > 0 ? 1 : -1) * promotion;
    ++Turn;
    return taken;
}

int SquareOf(const std::string& name)
{
    if (name.size() != 2 || name[0] < 'a' || name[0] > 'h' || name[1] < '1' || name[1] > '8')
        return -1;
    return (name[1] - '1') * 8 + (name[0] - 'a');
}

}
