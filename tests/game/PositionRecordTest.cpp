// The position record: its three text forms as the store has always held
// them, and the rules by which every reader refuses a text.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Assets/Scripts/PositionRecord.h"
#include "Assets/Scripts/PreferenceKeys.h"
#include "ReferenceChess.h"

using duochess::PositionRecord;
using duochess::RecordRefusal;
using Fault = RecordRefusal::Fault;
using reference::Position;

namespace {

std::vector<int> CodesOf(const Position& position) { return {position.Cells.begin(), position.Cells.end()}; }

// Takes the cells from the reference's own text, up to the first percent sign, so the broken
// records below start from cells that PositionRecord did not write.
std::string CellsOf(const Position& position)
{
    std::string text = position.Text();
    return text.substr(0, text.find('%'));
}

using Reader = std::optional<PositionRecord> (*)(std::string_view, RecordRefusal*);

// Fills a record directly without checking it, so the caller is responsible for a position, name
// and theme that the readers will accept.
PositionRecord RecordOf(const Position& position, std::string name = "", int theme = 0)
{
    PositionRecord record;
    record.Cells = CodesOf(position);
    record.Turn = position.Turn;
    record.Name = std::move(name);
    record.ColorTheme = theme;
    return record;
}

}

TEST(StoreKeys, KeepTheNamesThatSavedGamesAreStoredUnder)
{
    // The names are spelled out here instead of being built from the constants, so a renamed key
    // fails this test before it can hide what is already stored.
    EXPECT_STREQ(duochess::SelectedColorKey, "SelectedColor");
    EXPECT_STREQ(duochess::LoadedLevelKey, "LoadedLevel");
    EXPECT_EQ(duochess::SavedGameKey(0), "SavedGame0");
    EXPECT_EQ(duochess::SavedGameKey(9), "SavedGame9");
    // Slots run from 0 to 9, which makes SavedGame9 the last key.
    EXPECT_EQ(duochess::SlotCount, 10);
}

TEST(PositionRecord, WritesEachFormAsTheStoreHoldsIt)
{
    // Squares 0 to 3: a white rook, nothing, a black knight, a white king.
    EXPECT_EQ(PositionRecord::CellText({4, 0, -2, 6}), "40-26");
    // Kings only, after seven plies.
    PositionRecord kings = RecordOf(Position::FromPieces("Ke1 ke8", 7), "Sunday game", 2);
    // e1 is index 4 and e8 is index 60, so the cells are 4 empty, the white king, 55 empty, the
    // black king and 3 empty: 64 in all, in 65 characters.
    std::string cells = std::string(4, '0') + "6" + std::string(55, '0') + "-6" + std::string(3, '0');
    // Each longer form repeats the shorter one and adds a field: first the turn, then the name,
    // then the theme.
    EXPECT_EQ(kings.PositionText(), cells + "%7");
    EXPECT_EQ(kings.OpenGameText(), cells + "%7%Sunday game");
    EXPECT_EQ(kings.SlotText(), cells + "%7%Sunday game%2");
    // Every black cell takes two characters.
    PositionRecord initial = RecordOf(Position::Initial());
    // The 64 cells take one character each, plus a minus for each of the 16 black pieces: 80.
    EXPECT_EQ(PositionRecord::CellText(initial.Cells).size(), 80u);
    EXPECT_EQ(initial.PositionText(), Position::Initial().Text());
}

TEST(PositionRecord, ReadsBackWhatItWritesInEveryForm)
{
    const std::vector<std::pair<Position, std::string>> cases {
        {Position::Initial(), "Start"},
        {Position::FromPieces("Ke1 Qd4 ke8 pa7", 7), "Black to move"},
        {Position::FromPieces("Kf7 Qg7 kh8", 1), "Caf\xc3\xa9 mate"},  // mated, as saved at the end
        {Position::FromPieces("Ke1 Re4 ke8", 1), "In check"},          // the side to move may be in check
        {Position::FromPieces("Pa7 Ke1 ke8 ph2", 1000000000), "Long"},  // pawns a step from promotion, the last turn
    };
    for (const auto& [position, name] : cases) {
        PositionRecord written = RecordOf(position, name, 3);
        auto position_text = PositionRecord::ReadPosition(written.PositionText());
        auto open_game = PositionRecord::ReadOpenGame(written.OpenGameText());
        auto slot = PositionRecord::ReadSlot(written.SlotText());
        // The three results are dereferenced below, so a refusal has to end the test here.
        ASSERT_TRUE(position_text && open_game && slot) << written.SlotText();
        // Cells and turn are common to all three forms. The name and the theme are checked
        // separately, because the position text carries neither and the open-game record has no
        // theme.
        for (const PositionRecord* read : {&*position_text, &*open_game, &*slot}) {
            EXPECT_EQ(read->Cells, written.Cells) << name;
            EXPECT_EQ(read->Turn, position.Turn) << name;
        }
        EXPECT_EQ(open_game->Name, name);
        EXPECT_EQ(slot->Name, name);
        EXPECT_EQ(slot->ColorTheme, 3);
        // Writing the read record again must give the same text, which also catches a change that
        // the single fields would not show.
        EXPECT_EQ(slot->SlotText(), written.SlotText());
        EXPECT_EQ(open_game->OpenGameText(), written.OpenGameText());
    }
}

TEST(PositionRecord, NumbersAreReadAsTheyAreWritten)
{
    std::string cells = CellsOf(Position::FromPieces("Ke1 ke8", 0));
    // One thousand million is the largest turn accepted; the limit itself still counts as valid.
    EXPECT_EQ(PositionRecord::ReadSlot(cells + "%1000000000%Game%0")->Turn, PositionRecord::MaxTurn);
    // Leading zeros are allowed and do not change the base: 0012 is twelve.
    EXPECT_EQ(PositionRecord::ReadSlot(cells + "%0012%Game%0")->Turn, 12);
    // Any theme number is a readable record; the list decides what it shows.
    EXPECT_EQ(PositionRecord::ReadSlot(cells + "%0%Game%0057")->ColorTheme, 57);
    // A theme too large for an int does not spoil the record. It is read as -1, unlike a turn of
    // the same length, which is refused.
    EXPECT_EQ(PositionRecord::ReadSlot(cells + "%0%Game%99999999999999999999")->ColorTheme, -1);
    // The game reads nothing after the name: a slot record opens as it is.
    auto slot_as_game = PositionRecord::ReadOpenGame(cells + "%2%Name%5");
    ASSERT_TRUE(slot_as_game);
    EXPECT_EQ(slot_as_game->Name, "Name");
    // The open-game form needs its third field to be present but lets it be empty, where a slot
    // refuses an empty name.
    EXPECT_TRUE(PositionRecord::ReadOpenGame(cells + "%2%"));
    // ReadCells checks only the codes; the demand for 64 cells belongs to the readers of whole
    // records.
    EXPECT_EQ(PositionRecord::ReadCells("40-26"), (std::vector<int> {4, 0, -2, 6}));
    EXPECT_EQ(PositionRecord::ReadCells("4x"), std::nullopt);
    // Three percent signs make four fields, and empty ones are kept, so a field's place never
    // shifts. The fields are views into the text passed in, which has to outlive them.
    EXPECT_EQ(PositionRecord::SplitFields("%a%%"), (std::vector<std::string_view> {"", "a", "", ""}));
}

// Every rule of the position, which all three forms share: each case is
// refused as position text, as an open-game record and as a slot record, for
// the same reason.
TEST(PositionRecord, EveryFormRefusesAPositionThatBreaksARule)
{
    // Kings on e1 and e8 and a white rook on h1; a1 and h8 are empty.
    const std::string cells = CellsOf(Position::FromPieces("Ke1 Rh1 ke8", 0));
    // Each case breaks one rule and leaves the rest of the record valid, so the reason reported
    // can come only from that rule.
    struct Case {
        const char* What;
        std::string Cells;
        std::string Turn;
        Fault Kind;
        // What this counts depends on the reason: the index of the bad cell, the number of cells
        // found, the square of a misplaced pawn, or the side with too many men, 0 for White and 1
        // for Black. For the other reasons it stays 0.
        size_t Count = 0;
    };
    // The turn decides whose king is waiting: on turn 0 it is Black's, on turn 7 White's.
    // Side-by-side kings fall under the same rule because each attacks the other. A turn too long
    // for an int is not a number at all, while one that fits but passes the limit is too large.
    // The cases that add or drop a cell use a1 or h8, which are empty, so both kings stay in the
    // text.
    const std::vector<Case> cases {
        {"a letter among the cells", "x" + cells.substr(1), "0", Fault::CellNotCode, 0},
        {"a code above 6", cells.substr(0, cells.size() - 1) + "7", "0", Fault::CellNotCode, 63},
        {"a code below -6", "-7" + cells.substr(1), "0", Fault::CellNotCode, 0},
        {"a minus zero", "-0" + cells.substr(1), "0", Fault::CellNotCode, 0},
        {"a space between cells", cells.substr(0, 10) + " " + cells.substr(10), "0", Fault::CellNotCode, 10},
        {"a lone minus at the end", cells.substr(0, cells.size() - 1) + "-", "0", Fault::CellEndsInMinus},
        {"63 cells", cells.substr(1), "0", Fault::CellCount, 63},
        {"65 cells", "0" + cells, "0", Fault::CellCount, 65},
        {"no cells", "", "0", Fault::CellCount, 0},
        {"a megabyte of cells", std::string(1 << 20, '1'), "0", Fault::CellCount, 1 << 20},
        {"no white king", CellsOf(Position::FromPieces("Rh1 ke8", 0)), "0", Fault::KingCount},
        {"two black kings", CellsOf(Position::FromPieces("Ke1 ke8 kd8", 0)), "0", Fault::KingCount},
        {"no kings at all", std::string(64, '0'), "0", Fault::KingCount},
        {"Black, not to move, left in check", CellsOf(Position::FromPieces("Ke1 Re4 ke8", 0)), "0",
            Fault::WaitingKingInCheck},
        {"White, not to move, left in check", CellsOf(Position::FromPieces("Ke1 ra1 ke8", 0)), "7",
            Fault::WaitingKingInCheck},
        {"White left in check by a pawn", CellsOf(Position::FromPieces("Ke4 pd5 ke8", 0)), "1",
            Fault::WaitingKingInCheck},
        {"the kings side by side", CellsOf(Position::FromPieces("Ke4 ke5", 0)), "0", Fault::WaitingKingInCheck},
        // No pawn stands on its first or last row; no side has more pawns or
        // pieces than it starts with.
        {"a white pawn on its first row", CellsOf(Position::FromPieces("Ke1 Pa1 ke8", 0)), "0", Fault::PawnOnEndRow, 0},
        {"a white pawn on its last row", CellsOf(Position::FromPieces("Ke1 Pc8 kh7", 0)), "1", Fault::PawnOnEndRow, 58},
        {"a black pawn on its last row", CellsOf(Position::FromPieces("Ke1 ke8 pb1", 0)), "0", Fault::PawnOnEndRow, 1},
        {"a black pawn on its first row", CellsOf(Position::FromPieces("Ke1 ke8 ph8", 0)), "0", Fault::PawnOnEndRow, 63},
        {"nine white pawns", CellsOf(Position::FromPieces("Ke1 ke8 Pa2 Pb2 Pc2 Pd2 Pe2 Pf2 Pg2 Ph2 Pa3", 0)), "0",
            Fault::TooManyPawns, 0},
        {"nine black pawns", CellsOf(Position::FromPieces("Ke1 ke8 pa7 pb7 pc7 pd7 pe7 pf7 pg7 ph7 ph6", 0)), "0",
            Fault::TooManyPawns, 1},
        {"seventeen white pieces",
            CellsOf(Position::FromPieces("Ke1 ke8 Pa2 Pb2 Pc2 Pd2 Pe2 Pf2 Pg2 Ph2 Qd1 Ra1 Rh1 Nb1 Ng1 Bc1 Bf1 Qa3", 0)), "0",
            Fault::TooManyPieces, 0},
        {"seventeen black pieces",
            CellsOf(Position::FromPieces("Ke1 ke8 pa7 pb7 pc7 pd7 pe7 pf7 pg7 ph7 qd8 ra8 rh8 nb8 ng8 bc8 bf8 qa6", 0)), "0",
            Fault::TooManyPieces, 1},
        {"an empty turn", cells, "", Fault::TurnNotNumber},
        {"a negative turn", cells, "-1", Fault::TurnNotNumber},
        {"a turn with a plus", cells, "+3", Fault::TurnNotNumber},
        {"a turn with a fraction", cells, "1.5", Fault::TurnNotNumber},
        {"a turn with a space", cells, " 3", Fault::TurnNotNumber},
        {"a turn beyond every int", cells, "99999999999999999999", Fault::TurnNotNumber},
        {"a turn beyond the limit", cells, "1000000001", Fault::TurnTooLarge},
        {"the largest int as the turn", cells, "2147483647", Fault::TurnTooLarge},
    };
    for (const Case& c : cases) {
        const std::string position_text = c.Cells + "%" + c.Turn;
        // The fields added for the longer forms are valid ones, so the fault stays in the cells or
        // the turn that all three share.
        const std::pair<Reader, std::string> forms[] = {
            {&PositionRecord::ReadPosition, position_text},
            {&PositionRecord::ReadOpenGame, position_text + "%Game"},
            {&PositionRecord::ReadSlot, position_text + "%Game%0"},
        };
        for (const auto& [reader, text] : forms) {
            // A fresh refusal for each reader, so that values left by the previous form cannot
            // satisfy the checks.
            RecordRefusal why;
            // The message shows only the first 100 characters, since one of the cases is a
            // megabyte long.
            EXPECT_FALSE(reader(text, &why)) << c.What << ": " << text.substr(0, 100);
            EXPECT_EQ(why.Kind, c.Kind) << c.What;
            EXPECT_EQ(why.Count, c.Count) << c.What;
        }
    }
    RecordRefusal why;
    // The result is ignored here, because only the details of the refusal matter: the turn as a
    // number and as the text it was read from.
    PositionRecord::ReadSlot(cells + "%1000000001%Game%0", &why);
    EXPECT_EQ(why.Turn, 1000000001);
    EXPECT_EQ(why.Text, "1000000001");
}

// The fields around the position: how many each form has, and the slot's
// name and theme, which the game never reads.
TEST(PositionRecord, EachFormKeepsItsOwnFieldRules)
{
    const std::string cells = CellsOf(Position::FromPieces("Ke1 Rh1 ke8", 0));
    struct Case {
        const char* What;
        std::string Text;
        // One expectation for each reader, because the same text can be valid in one form and
        // refused in another.
        std::optional<Fault> AsPosition, AsOpenGame, AsSlot;  // nothing: read
        // The number of fields the text splits into, compared only where the reason is FieldCount;
        // splitting an empty text still gives one field.
        size_t Fields = 0;
    };
    // The position form takes exactly two fields and a slot exactly four, while the open game
    // takes three or more and ignores the rest. A percent sign in a name therefore splits it:
    // "50%off" makes five fields, which a slot refuses and the game opens. The megabyte case has
    // an empty cell field as well as an empty turn, yet the reason is the turn, so the turn is
    // checked before the cells. The lone byte E9 is not valid UTF-8, unlike the pair C3 A9 that
    // reads back above.
    const std::vector<Case> cases {
        {"nothing at all", "", Fault::FieldCount, Fault::FieldCount, Fault::FieldCount, 1},
        {"one field", "garbage", Fault::FieldCount, Fault::FieldCount, Fault::FieldCount, 1},
        {"the position text", cells + "%3", std::nullopt, Fault::FieldCount, Fault::FieldCount, 2},
        {"the open-game record", cells + "%3%Game", Fault::FieldCount, std::nullopt, Fault::FieldCount, 3},
        {"the open-game record with no name", cells + "%3%", Fault::FieldCount, std::nullopt, Fault::FieldCount, 3},
        {"a name with a percent sign", cells + "%3%50%off%1", Fault::FieldCount, std::nullopt, Fault::FieldCount, 5},
        // The game reads the first three fields of as many as there are.
        {"a megabyte of percent signs", std::string(1 << 20, '%'), Fault::FieldCount, Fault::TurnNotNumber,
            Fault::FieldCount, (1 << 20) + 1},
        {"a slot with an empty name", cells + "%3%%0", Fault::FieldCount, std::nullopt, Fault::EmptyName, 4},
        // The game reads no name; the menu shows a slot's, which must be text.
        {"a name with a stray byte", cells + "%3%Caf\xe9%0", Fault::FieldCount, std::nullopt, Fault::NameNotText, 4},
        {"an empty theme", cells + "%3%Game%", Fault::FieldCount, std::nullopt, Fault::ThemeNotNumber, 4},
        {"a negative theme", cells + "%3%Game%-1", Fault::FieldCount, std::nullopt, Fault::ThemeNotNumber, 4},
        {"a theme that is a word", cells + "%3%Game%blue", Fault::FieldCount, std::nullopt, Fault::ThemeNotNumber, 4},
        {"a theme with a space", cells + "%3%Game%2 ", Fault::FieldCount, std::nullopt, Fault::ThemeNotNumber, 4},
    };
    for (const Case& c : cases) {
        const std::pair<Reader, std::optional<Fault>> readers[] = {
            {&PositionRecord::ReadPosition, c.AsPosition},
            {&PositionRecord::ReadOpenGame, c.AsOpenGame},
            {&PositionRecord::ReadSlot, c.AsSlot},
        };
        for (const auto& [reader, expected] : readers) {
            // Made anew for each reader, so the count expected to be 0 below cannot be left over
            // from an earlier refusal.
            RecordRefusal why;
            bool read = reader(c.Text, &why).has_value();
            EXPECT_EQ(read, !expected.has_value()) << c.What;
            if (expected) {
                EXPECT_EQ(why.Kind, *expected) << c.What;
                // Only a wrong number of fields reports a count here; faults in the turn, the name
                // or the theme must leave it at 0.
                EXPECT_EQ(why.Count, *expected == Fault::FieldCount ? c.Fields : 0) << c.What;
            }
        }
    }
}
