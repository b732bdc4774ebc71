#include "Assets/Scripts/SavedBoard.h"

#include <algorithm>
#include <charconv>

#include "Platform/SceneObject.h"
#include "Platform/Image.h"
#include "Platform/Log.h"
#include "Platform/PreferencesStore.h"
#include "Platform/Utf8.h"
#include "Platform/World.h"

namespace duochess {

namespace {

std::vector<std::string_view> SplitFields(std::string_view raw)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        size_t end = raw.find('%', start);
        if (end == std::string_view::npos) {
            fields.push_back(raw.substr(start));
            return fields;
        }
        fields.push_back(raw.substr(start, end - start));
        start = end + 1;
    }
}

bool AllDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// A non-negative decimal number; one too large for an int reads as nothing.
std::optional<int> ParseNumber(std::string_view text)
{
    if (!AllDigits(text))
        return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string Shorten(std::string_view text, size_t max)
{
    if (text.size() <= max)
        return std::string(text);
    return std::string(text.substr(0, max)) + "...";
}

}

std::optional<std::vector<int>> SavedBoard::ParseCells(std::string_view cells, std::string& error)
{
    std::vector<int> codes;
    codes.reserve(SquareCount);
    int white_kings = 0;
    int black_kings = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (codes.size() == SquareCount) {
            error = "more than 64 cells";
            return std::nullopt;
        }
        int sign = 1;
        if (cells[i] == '-') {
            sign = -1;
            if (++i == cells.size()) {
                error = "a cell ends in '-'";
                return std::nullopt;
            }
        }
        char c = cells[i];
        // A black cell is '-' and 1 to 6; "-0" is never written.
        if (c < (sign < 0 ? '1' : '0') || c > '6') {
            error = "cell " + std::to_string(codes.size()) + " is not a piece code";
            return std::nullopt;
        }
        int code = sign * (c - '0');
        white_kings += code == 6;
        black_kings += code == -6;
        codes.push_back(code);
    }
    if (codes.size() != SquareCount) {
        error = std::to_string(codes.size()) + " cells instead of 64";
        return std::nullopt;
    }
    if (white_kings != 1 || black_kings != 1) {
        error = "not exactly one king of each colour";
        return std::nullopt;
    }
    return codes;
}

std::optional<SavedBoard::Record> SavedBoard::ParseRecord(std::string_view raw, std::string& error)
{
    auto fields = SplitFields(raw);
    if (fields.size() != 4) {
        error = std::to_string(fields.size()) + " fields instead of 4";
        return std::nullopt;
    }
    Record record;
    auto cells = ParseCells(fields[0], error);
    if (!cells)
        return std::nullopt;
    auto turn = ParseNumber(fields[1]);
    if (!turn || *turn > MaxTurn) {
        error = "the turn \"" + Shorten(fields[1], 16) + "\" is not a number from 0 to " + std::to_string(MaxTurn);
        return std::nullopt;
    }
    if (fields[2].empty()) {
        error = "the name is empty";
        return std::nullopt;
    }
    if (!AllDigits(fields[3])) {
        error = "the theme \"" + Shorten(fields[3], 16) + "\" is not a number";
        return std::nullopt;
    }
    record.Board = std::string(fields[0]);
    record.Turn = *turn;
    record.Name = std::string(fields[2]);
    // A theme beyond every int still names no theme of ours; it reads as -1.
    record.ColorTheme = ParseNumber(fields[3]).value_or(-1);
    record.Cells = std::move(*cells);
    return record;
}

std::string SavedBoard::DisplayName(std::string_view name, size_t max_chars)
{
    auto codes = duo::DecodeUtf8(name);
    std::string out;
    for (size_t i = 0; i < codes.size(); ++i) {
        if (i == max_chars) {
            out += "\u2026";
            break;
        }
        char32_t code = codes[i];
        if (code < 0x20 || (code >= 0x7F && code < 0xA0))
            code = 0xFFFD;
        duo::AppendUtf8(out, code);
    }
    return out;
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

    if (B_DeleteSave) {
        B_DeleteSave->AddPressListener([this] { DeleteSave(); });
        B_DeleteSave->Owner().SetShown(false);
    }
    SetPlayable(false);
    ShowState();
    if (RawData.empty())
        return;

    if (!SplitString()) {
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
    std::string error;
    auto record = ParseRecord(RawData, error);
    if (!record) {
        duo::Log::Warning("Save slot " + std::to_string(Index + 1) + " holds a record that cannot be read (" + error +
                          "); it is kept until the slot is deleted or saved over.");
        return false;
    }
    Board = std::move(record->Board);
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

std::vector<int> SavedBoard::PrepareBoard() const
{
    std::string error;
    return ParseCells(Board, error).value_or(std::vector<int> {});
}

void SavedBoard::ShowBoard(const std::vector<int>& codes)
{
    if (!G_Board)
        return;
    if (!ColorThemes.empty())
        ColorSquares(ColorThemes[static_cast<size_t>(ColorTheme) < ColorThemes.size() ? ColorTheme : 0]);
    int squares = std::min({static_cast<int>(codes.size()), SquareCount, G_Board->ChildCount()});
    for (int i = 0; i < squares; ++i) {
        int code = codes[static_cast<size_t>(i)];
        if (code == 0 || code < -6 || code > 6)
            continue;
        size_t picture = static_cast<size_t>(code < 0 ? 5 - code : code - 1);
        duo::SceneObject* holder = G_Board->Child(i)->FindChild("Image");
        auto* image = holder ? holder->Get<duo::Image>() : nullptr;
        if (!image || picture >= S_Pieces.size())
            continue;
        image->Picture = S_Pieces[picture];
        image->FitToPicture();
        image->Color = {1, 1, 1, 1};
        holder->Width /= 5.5f;
        holder->Height /= 5.5f;
    }
}

void SavedBoard::ColorSquares(const BoardColors& colors)
{
    int squares = std::min(SquareCount, G_Board->ChildCount());
    for (int i = 0; i < squares; ++i) {
        int row = i / 8;
        int column = i % 8;
        if (auto* image = G_Board->Child(i)->Get<duo::Image>())
            image->Color = (row + column) % 2 == 0 ? colors.Sq2 : colors.Sq1;
    }
}

void SavedBoard::LoadLevel()
{
    if (!m_playable)
        return;
    duo::Preferences::WriteText(LoadedLevelKey, Board + "%" + std::to_string(Turn) + "%" + Name);
    duo::OpenScene("Chess");
}

void SavedBoard::DeleteSave()
{
    duo::Vibrate();
    if (Index >= 0 && Index < SlotCount)
        duo::Preferences::WriteText(SlotKey(Index), "");
    DisposeOfBoard();
}

void SavedBoard::DisposeOfBoard()
{
    RawData.clear();
    Board.clear();
    Name = "Empty";
    Turn = 0;
    m_damaged = false;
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
    int squares = std::min(SquareCount, G_Board->ChildCount());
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
        G_Empty->SetShown(RawData.empty());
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
