// The preferences store on real files: values that survive a restart, damaged
// files and values, paths that are not ours to touch, links, modes, and writes
// that cannot be stored.
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Platform/FilePreferences.h"
#include "Platform/Log.h"
#include "PrefsFiles.h"

using namespace duo;
using namespace prefstest;
using Finding = OpeningNews::Finding;

namespace {

// A store that refuses every write, as a full disk would.
class RefusingStore : public PreferencesStore {
public:
    int Attempts = 0;

protected:
    // Stands in for the disk: the base class hands a changed value to this hook, and a refusal
    // here makes WriteText report failure. The reason text travels on unchanged, so the test finds
    // the same words in WriteResult::Reason and in LastUnstoredReason.
    WriteResult StoreChange(const std::string&, const Value&) override
    {
        ++Attempts;
        return WriteResult::Refused("there is no space left on the disk");
    }
};

// Gives the permission bits alone. st_mode also carries the file type, so a regular file of mode
// 0640 has st_mode 0100640 and the mask 07777 cuts that to 0640. The struct starts zeroed, so a
// stat that fails gives 0, which equals none of the modes the tests expect.
mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// The preferences file's lock, taken as another program holding it would.
class HeldLock {
public:
    explicit HeldLock(const std::string& path)
        : m_fd(::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        Take();
    }
    ~HeldLock() { ::close(m_fd); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    void Take() { EXPECT_EQ(::flock(m_fd, LOCK_EX), 0); }
    void Free() { ::flock(m_fd, LOCK_UN); }

private:
    int m_fd;
};

// Everything in the folder other than the preferences file and its lock.
std::vector<std::string> Litter(const fs::path& dir)
{
    // The names are matched exactly, so a temporary file such as prefs.json.tmp or a kept copy of
    // a damaged file counts as litter. The result keeps the order in which Names lists the folder.
    std::vector<std::string> others;
    for (auto& name : Names(dir))
        if (name != "prefs.json" && name != "prefs.json.lock")
            others.push_back(name);
    return others;
}

}

TEST(PreferencesStore, MissingKeysAndKeysOfTheOtherKindReadAsDefaults)
{
    // The base class on its own accepts writes and has no file behind it, so this test covers
    // typed reading without any disk.
    PreferencesStore store;
    EXPECT_EQ(store.ReadInt("SelectedColor"), 0);
    EXPECT_EQ(store.ReadText("LoadedLevel"), "");
    EXPECT_TRUE(store.WriteText("SavedGame3", "x"));
    // Text is not converted to a number: a key of the other kind acts like a missing key, and the
    // caller's own default of 7 comes back.
    EXPECT_EQ(store.ReadInt("SavedGame3", 7), 7);
    store.WriteInt("SelectedColor", 2);
    EXPECT_EQ(store.ReadText("SelectedColor"), "");
    EXPECT_EQ(store.ReadInt("SelectedColor"), 2);
    // Text is kept as UTF-8.
    store.WriteText("Name", "a\xff" "b");
    // The byte 0xff can never occur in UTF-8, so it is stored as U+FFFD, which is the three bytes
    // ef bf bd. The literals are split before the b because a hex escape swallows the hex digits
    // that follow it, and b is one.
    EXPECT_EQ(store.ReadText("Name"), "a\xef\xbf\xbd" "b");
}

TEST(PreferencesStore, AWriteThatIsNotStoredKeepsTheOldValueUnlessAskedToKeepTheNewOneForThisRun)
{
    RefusingStore store;
    WriteResult result = store.WriteText("SavedGame1", "new");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.Reason, "there is no space left on the disk");
    EXPECT_FALSE(store.Contains("SavedGame1"));
    // KeepForThisRun changes what later reads see, not the result: the write still counts as not
    // stored and returns false.
    EXPECT_FALSE(store.WriteText("LoadedLevel", "game", IfNotStored::KeepForThisRun));
    EXPECT_EQ(store.ReadText("LoadedLevel"), "game");
    // Both refused writes count, the one whose value was dropped and the one whose value was kept
    // in memory.
    EXPECT_EQ(store.UnstoredWrites(), 2);
    EXPECT_EQ(store.LastUnstoredReason(), "there is no space left on the disk");
}

TEST(FilePreferences, ValuesSurviveARestartInAPrivateFile)
{
    TempDir dir;
    // The folder "sub" is not made here, so the first write has to create it along with the file.
    std::string path = (dir.path / "sub" / "prefs.json").string();
    {
        FilePreferences prefs(path);
        EXPECT_EQ(prefs.Opening().What, Finding::Clean);
        EXPECT_TRUE(prefs.WriteInt("SelectedColor", 3));
        EXPECT_TRUE(prefs.WriteText("SavedGame0", "40000000%0%Caf\xc3\xa9%3"));
        // An empty text is a stored value and not a removal. ReadText returns "" for a missing key
        // too, so the check after the restart uses Contains to tell the two apart.
        EXPECT_TRUE(prefs.WriteText("LoadedLevel", ""));
    }
    // The first store went out of scope with the block above, so what this one knows can come only
    // from the file.
    FilePreferences again(path);
    EXPECT_EQ(again.Opening().What, Finding::Clean);
    EXPECT_EQ(again.ReadInt("SelectedColor"), 3);
    EXPECT_EQ(again.ReadText("SavedGame0"), "40000000%0%Caf\xc3\xa9%3");
    EXPECT_TRUE(again.Contains("LoadedLevel"));
    EXPECT_EQ(Litter(dir.path / "sub"), std::vector<std::string> {});
    // A newly made file can be read and written by its owner and by nobody else.
    EXPECT_EQ(ModeOf(path), 0600u);
}

// Two copies of the game on one file: each write reads the file again and
// changes only its own keys.
TEST(FilePreferences, TwoCopiesKeepEachOthersChanges)
{
    TempDir dir;
    std::string path = dir / "prefs.json";
    FilePreferences first(path);
    // Both stores open before any file exists, so both start empty. If the second wrote out just
    // what it had in memory, its first write would wipe out SavedGame1.
    FilePreferences second(path);
    EXPECT_TRUE(first.WriteText("SavedGame1", "one"));
    EXPECT_TRUE(second.WriteText("SavedGame2", "two"));
    EXPECT_TRUE(first.WriteInt("SelectedColor", 4));
    // The two copies touch the same key here, and the later write wins for that key while
    // SavedGame2 and SelectedColor stay as they were.
    EXPECT_TRUE(second.WriteText("SavedGame1", ""));
    FilePreferences after(path);
    EXPECT_EQ(after.ReadText("SavedGame1"), "");
    EXPECT_EQ(after.ReadText("SavedGame2"), "two");
    EXPECT_EQ(after.ReadInt("SelectedColor"), 4);
    // Each copy also sees what the other wrote once it has written itself.
    EXPECT_EQ(first.ReadText("SavedGame2"), "two");
}

// A file that is not JSON at all is left as it is until the game writes; then
// it is kept beside the new file, byte for byte.
TEST(FilePreferences, AFileThatIsNotJsonIsKeptBesideTheNewOne)
{
    // The second sample begins with a NUL byte, so its length of 10 is given explicitly; without
    // it the string would end up empty. The list and the quoted string are valid JSON but not
    // objects, and the last sample is two objects in a row. The single space counts as damaged,
    // unlike a file of zero bytes, which opens as Clean.
    for (std::string damaged : {std::string("{\"SelectedColor\": 2, \"SavedGame1\": \"abc"),
             std::string("\x00\xff garbage", 10), std::string("[1, 2, 3]"), std::string("\"just a string\""),
             std::string(" "), std::string("{\"a\": 1} {\"b\": 2}")}) {
        TempDir dir;
        fs::path path = dir.path / "prefs.json";
        WriteRaw(path, damaged);
        FilePreferences prefs(path.string());
        EXPECT_EQ(prefs.Opening().What, Finding::AllUnreadable) << damaged;
        EXPECT_EQ(prefs.ReadInt("SelectedColor"), 0);
        EXPECT_EQ(ReadRaw(path), damaged) << "opening touched the file";
        EXPECT_EQ(Litter(dir.path), std::vector<std::string> {});

        EXPECT_TRUE(prefs.WriteInt("SelectedColor", 1));
        // This is an ASSERT because the next lines use the kept copy's path, which would mean
        // nothing if it were empty.
        ASSERT_FALSE(prefs.KeptCopy().empty());
        EXPECT_EQ(ReadRaw(prefs.KeptCopy()), damaged);
        // The kept copy is the one extra file allowed, so a temporary file left over from the
        // write would fail here.
        EXPECT_EQ(Litter(dir.path), std::vector<std::string> {fs::path(prefs.KeptCopy()).filename().string()});
        FilePreferences again(path.string());
        EXPECT_EQ(again.Opening().What, Finding::Clean);
        EXPECT_EQ(again.ReadInt("SelectedColor"), 1);
        // The next write has nothing to repair and keeps no second copy.
        EXPECT_TRUE(again.WriteInt("SelectedColor", 2));
        EXPECT_EQ(Litter(dir.path).size(), 1u);
    }
}

// One bad value hides nothing else: it reads as its key's default, the store
// says which key holds it, and every good key is kept.
TEST(FilePreferences, AValueThatCannotBeReadReadsAsItsDefaultAndEveryOtherIsKept)
{
    const std::string good = R"("SavedGame0": "slot zero", "SavedGame9": "slot nine")";
    struct Case {
        const char* What;
        std::string Entry;
        std::string BadKey;
    };
    const std::vector<Case> cases {
        {"a fraction", R"("SelectedColor": 1.5)", "SelectedColor"},
        {"a boolean", R"("SelectedColor": true)", "SelectedColor"},
        {"a number beyond every double", R"("SelectedColor": 1e400)", "SelectedColor"},
        {"a number beyond every int", R"("SelectedColor": 3000000000)", "SelectedColor"},
        {"a number below every int", R"("SelectedColor": -3000000000)", "SelectedColor"},
        {"null", R"("SelectedColor": null)", "SelectedColor"},
        {"a list", R"("SavedGame3": ["a", {"b": 1}])", "SavedGame3"},
        {"an object", R"("SavedGame3": {"name": "x"})", "SavedGame3"},
        {"a name with a stray byte", "\"SavedGame3\": \"cells%0%Caf\xe9%0\"", "SavedGame3"},
        {"a cut-off character", "\"SavedGame3\": \"abc\xe2\x82\"", "SavedGame3"},
        {"a key with a stray byte", "\"Saved\xff\": 1", "Saved\xef\xbf\xbd"},
        {"an escaped lone surrogate", R"("SavedGame3": "\ud800")", "SavedGame3"},
        {"an escaped low surrogate alone", R"("SavedGame3": "a\udc00b")", "SavedGame3"},
        {"a surrogate without its other half", R"("SavedGame3": "\ud83d\u0041")", "SavedGame3"},
        {"a raw tab", "\"SavedGame3\": \"a\tb\"", "SavedGame3"},
        {"a raw line break", "\"SavedGame3\": \"a\nb\"", "SavedGame3"},
        {"an escape JSON does not have", R"("SavedGame3": "a\xb")", "SavedGame3"},
        {"a \\u escape cut short", R"("SavedGame3": "\u12")", "SavedGame3"},
        {"a key with a bad escape", R"("Saved\q": 1)", "Saved\xef\xbf\xbd"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        fs::path path = dir.path / "prefs.json";
        std::string content = "{" + good + ", " + c.Entry + ", \"LoadedLevel\": \"\"}";
        WriteRaw(path, content);
        FilePreferences prefs(path.string());
        EXPECT_EQ(prefs.Opening().What, Finding::SomeUnreadable) << c.What;
        EXPECT_EQ(prefs.ReadText("SavedGame0"), "slot zero") << c.What;
        EXPECT_EQ(prefs.ReadText("SavedGame9"), "slot nine") << c.What;
        EXPECT_TRUE(prefs.Contains("LoadedLevel")) << c.What;
        EXPECT_TRUE(prefs.HoldsUnreadable(c.BadKey)) << c.What;
        EXPECT_FALSE(prefs.Contains(c.BadKey)) << c.What;
        EXPECT_EQ(prefs.ReadInt("SelectedColor", 0), 0) << c.What;
        EXPECT_EQ(ReadRaw(path), content) << c.What << ": opening touched the file";

        // The first write keeps the old file and leaves a clean one.
        EXPECT_TRUE(prefs.WriteText("SavedGame5", "five")) << c.What;
        ASSERT_FALSE(prefs.KeptCopy().empty()) << c.What;
        EXPECT_EQ(ReadRaw(prefs.KeptCopy()), content) << c.What;
        EXPECT_FALSE(prefs.HoldsUnreadable(c.BadKey));
        FilePreferences again(path.string());
        EXPECT_EQ(again.Opening().What, Finding::Clean) << c.What;
        EXPECT_EQ(again.ReadText("SavedGame0"), "slot zero") << c.What;
        EXPECT_EQ(again.ReadText("SavedGame5"), "five") << c.What;
    }
}

TEST(FilePreferences, TheEscapesJsonHasReadAsTheirCharacters)
{
    TempDir dir;
    fs::path path = dir.path / "prefs.json";
    WriteRaw(path, R"({"SavedGame0": "a\tb\u00e9\ud83d\ude00\"\\\/\n"})");
    FilePreferences prefs(path.string());
    EXPECT_EQ(prefs.Opening().What, Finding::Clean);
    EXPECT_EQ(prefs.ReadText("SavedGame0"), "a\tb\xc3\xa9\xf0\x9f\x98\x80\"\\/\n");
}

// The reader takes at most MaxFileBytes, so no write makes the file larger:
// such a write is refused like any write that does not stick, and the file
// the game wrote always opens again.
TEST(FilePreferences, AWriteThatWouldMakeTheFileTooLargeToReadBackIsRefused)
{
    TempDir dir;
    std::string path = dir / "prefs.json";
    WriteRaw(path, "{\"SavedGame0\": \"" + std::string(FilePreferences::MaxFileBytes - 200, 's') + "\"}");
    FilePreferences prefs(path);
    ASSERT_EQ(prefs.Opening().What, Finding::Clean);
    WriteResult result = prefs.WriteText("GameInProgress", std::string(300, 'g'), IfNotStored::KeepForThisRun);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.Reason, "the saved data would be larger than the game can read back");
    EXPECT_EQ(prefs.ReadText("GameInProgress"), std::string(300, 'g'));
    // A change that fits is stored, without the value that does not.
    EXPECT_TRUE(prefs.WriteInt("SelectedColor", 3));
    EXPECT_LE(fs::file_size(path), FilePreferences::MaxFileBytes);
    FilePreferences again(path);
    EXPECT_EQ(again.Opening().What, Finding::Clean);
    EXPECT_EQ(again.ReadInt("SelectedColor"), 3);
    EXPECT_EQ(again.ReadText("SavedGame0").size(), FilePreferences::MaxFileBytes - 200);
    EXPECT_FALSE(again.Contains("GameInProgress"));
    EXPECT_EQ(prefs.UnstoredWrites(), 1);
}

// Another program holds the lock: the write is taken at once and waits in
// memory, the file is tried again as the frames go, the player is told once
// when it stays busy, and the latest value is written once it is free.
TEST(FilePreferences, AWriteThatFindsTheFileBusyWaitsAndTheLatestValueIsWrittenOnceItIsFree)
{
    TempDir dir;
    std::string path = dir / "prefs.json";
    FilePreferences prefs(path);
    ASSERT_TRUE(prefs.WriteInt("SelectedColor", 1));
    HeldLock lock(path);
    WriteResult first = prefs.WriteText("GameInProgress", "one move");
    EXPECT_TRUE(first);
    EXPECT_TRUE(first.Later);
    EXPECT_TRUE(prefs.WriteText("GameInProgress", "two moves"));
    EXPECT_EQ(prefs.ReadText("GameInProgress"), "two moves");
    EXPECT_TRUE(prefs.HasWaitingWrites());
    // A write that must know what the file holds cannot wait: it refuses.
    EXPECT_FALSE(prefs.WriteTextIfStill("SavedGame1", "", "back"));
    for (double now = 0; now < 2.9; now += 1.0 / 60)
        prefs.TryWaitingWrites(now);
    EXPECT_EQ(prefs.TakeWaitingNews().What, WaitingNews::Finding::None);
    prefs.TryWaitingWrites(3.05);
    EXPECT_EQ(prefs.TakeWaitingNews().What, WaitingNews::Finding::StillBusy);
    prefs.TryWaitingWrites(3.2);
    EXPECT_EQ(prefs.TakeWaitingNews().What, WaitingNews::Finding::None);
    EXPECT_FALSE(FilePreferences(path).Contains("GameInProgress"));
    lock.Free();
    prefs.TryWaitingWrites(3.4);
    EXPECT_FALSE(prefs.HasWaitingWrites());
    EXPECT_EQ(FilePreferences(path).ReadText("GameInProgress"), "two moves");
    EXPECT_EQ(prefs.UnstoredWrites(), 1);
}

// As the game ends, what still waits is written if the file comes free, and
// counts as not stored if it does not.
TEST(FilePreferences, WhatStillWaitsAsTheGameEndsIsWrittenOrCountedAsNotStored)
{
    TempDir dir;
    std::string path = dir / "prefs.json";
    FilePreferences prefs(path);
    ASSERT_TRUE(prefs.WriteInt("SelectedColor", 1));
    HeldLock lock(path);
    EXPECT_TRUE(prefs.WriteInt("SelectedColor", 2).Later);
    lock.Free();
    EXPECT_TRUE(prefs.FinishWaitingWrites());
    EXPECT_EQ(FilePreferences(path).ReadInt("SelectedColor"), 2);

    lock.Take();
    EXPECT_TRUE(prefs.WriteInt("SelectedColor", 3).Later);
    WriteResult last = prefs.FinishWaitingWrites(0.05);
    EXPECT_FALSE(last);
    EXPECT_EQ(last.Reason, "another copy of the game kept the file busy");
    EXPECT_EQ(prefs.UnstoredWrites(), 1);
    EXPECT_EQ(FilePreferences(path).ReadInt("SelectedColor"), 2);
}

TEST(FilePreferences, TheLastOfTwoEqualKeysCountsAndAnEmptyFileHoldsNothing)
{
    TempDir dir;
    fs::path path = dir.path / "prefs.json";
    // The order of the pairs matters. SelectedColor goes from bad to good and reads as 2 with no
    // complaint; SavedGame1 goes from good to bad, and the earlier "a" is not brought back in its
    // place.
    WriteRaw(path, R"({"SelectedColor": 1.5, "SelectedColor": 2, "SavedGame1": "a", "SavedGame1": []})");
    FilePreferences prefs(path.string());
    EXPECT_EQ(prefs.ReadInt("SelectedColor"), 2);
    EXPECT_FALSE(prefs.HoldsUnreadable("SelectedColor"));
    EXPECT_TRUE(prefs.HoldsUnreadable("SavedGame1"));

    WriteRaw(path, "");
    // Zero bytes mean no values rather than damage, so the write that follows sets no copy aside
    // and the folder gains no litter.
    FilePreferences empty(path.string());
    EXPECT_EQ(empty.Opening().What, Finding::Clean);
    EXPECT_TRUE(empty.WriteInt("SelectedColor", 1));
    EXPECT_EQ(Litter(dir.path), std::vector<std::string> {});
}

// Only a regular file is ours: anything else is refused, left exactly as it
// was (nothing made beside it either), and never read into memory.
TEST(FilePreferences, APathThatIsNotARegularFileIsRefusedAndLeftAsItIs)
{
    struct Case {
        const char* What;
        // A function rather than a ready path, because the object has to be built inside the
        // temporary folder that the loop makes afresh for each case.
        std::function<std::string(const TempDir&)> Make; // the path to open
        // A part of the reason that has to appear both when the store opens and again when a write
        // is refused.
        std::string Says;
    };
    const std::vector<Case> cases {
        {"a folder with files in it",
            [](const TempDir& dir) {
                // The folder gets contents so that the checks at the end of the loop can tell
                // whether anything in it was removed or replaced.
                fs::create_directories(dir.path / "prefs.json" / "inside");
                WriteRaw(dir.path / "prefs.json" / "keep.txt", "mine");
                return dir / "prefs.json";
            },
            "is a folder, not a file"},
        {"a FIFO",
            [](const TempDir& dir) {
                ::mkfifo((dir / "prefs.json").c_str(), 0600);
                // An ordinary open of a FIFO for reading waits until some process opens it for
                // writing. Nothing does so here, so a store that opened it that way would hang the
                // test.
                return dir / "prefs.json";
            },
            "is not a plain file"},
        {"a link to a folder",
            [](const TempDir& dir) {
                // The link is followed before the kind of file is judged, so the reason speaks of
                // a folder and not of a link.
                fs::create_directories(dir.path / "folder");
                fs::create_symlink(dir.path / "folder", dir.path / "prefs.json");
                return dir / "prefs.json";
            },
            "is a folder, not a file"},
        {"a file larger than any preferences file",
            [](const TempDir& dir) {
                // The unnamed stream closes at the end of this statement, so the two bytes are on
                // the file before it is resized. The new size is one byte over the limit, the
                // smallest that has to be refused.
                std::ofstream(dir.path / "prefs.json") << "{}";
                fs::resize_file(dir.path / "prefs.json", FilePreferences::MaxFileBytes + 1);
                return dir / "prefs.json";
            },
            "is too large"},
        {"the endless /dev/full", [](const TempDir&) { return std::string("/dev/full"); }, "is not a plain file"},
        {"/dev/zero", [](const TempDir&) { return std::string("/dev/zero"); }, "is not a plain file"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::string path = c.Make(dir);
        // Both listings are taken after the case is set up and before the store opens, so a lock
        // or temporary file made beside the path shows up as a difference. /dev is listed too
        // because two cases open devices there.
        auto before = Names(dir.path);
        auto dev_before = Names("/dev");
        FilePreferences prefs(path);
        EXPECT_EQ(prefs.Opening().What, Finding::Refused) << c.What;
        EXPECT_NE(prefs.Opening().Reason.find(c.Says), std::string::npos) << c.What << ": " << prefs.Opening().Reason;
        EXPECT_TRUE(prefs.Values().empty()) << c.What;
        WriteResult result = prefs.WriteInt("SelectedColor", 2);
        EXPECT_FALSE(result) << c.What;
        EXPECT_NE(result.Reason.find(c.Says), std::string::npos) << c.What << ": " << result.Reason;
        EXPECT_EQ(prefs.ReadInt("SelectedColor"), 0);
        EXPECT_EQ(Names(dir.path), before) << c.What;
        EXPECT_EQ(Names("/dev"), dev_before) << c.What;
        // is_directory follows links, so the linked folder would pass the first check as well. The
        // symlink check leaves just the real folder, the one case with keep.txt and "inside" in
        // it.
        if (fs::is_directory(dir.path / "prefs.json") && !fs::is_symlink(dir.path / "prefs.json")) {
            EXPECT_EQ(ReadRaw(dir.path / "prefs.json" / "keep.txt"), "mine");
            EXPECT_TRUE(fs::is_directory(dir.path / "prefs.json" / "inside"));
        }
    }
}

// A link is written through: the target gets the save, the link stays a link,
// and the temporary file and the lock sit beside the target.
TEST(FilePreferences, ALinkIsWrittenThroughToItsTarget)
{
    TempDir dir;
    fs::create_directories(dir.path / "real");
    fs::create_directories(dir.path / "config");
    WriteRaw(dir.path / "real" / "prefs.json", R"({"SavedGame0": "kept"})");
    // A relative target is resolved from the folder that holds the link, here "config", and not
    // from the working directory.
    fs::create_symlink("../real/prefs.json", dir.path / "config" / "prefs.json");
    // A chain of two links, the first absolute.
    fs::create_symlink(dir.path / "config" / "prefs.json", dir.path / "prefs.json");
    {
        // The path leads from prefs.json to config/prefs.json and on to real/prefs.json, so both
        // links must be followed before the file is read or written.
        FilePreferences prefs(dir / "prefs.json");
        EXPECT_EQ(prefs.ReadText("SavedGame0"), "kept");
        EXPECT_TRUE(prefs.WriteText("SavedGame1", "new"));
    }
    // Renaming a finished file onto the link's own path would replace the link with a regular
    // file. Both links still being links shows that the write went to the final target.
    EXPECT_TRUE(fs::is_symlink(dir.path / "prefs.json"));
    EXPECT_TRUE(fs::is_symlink(dir.path / "config" / "prefs.json"));
    EXPECT_EQ(FilePreferences(dir / "real/prefs.json").ReadText("SavedGame1"), "new");
    // The folder of the middle link gains no lock file; the lock appears beside the real file,
    // where copies that arrive by different links meet.
    EXPECT_EQ(Names(dir.path / "config"), std::vector<std::string> {"prefs.json"});
    EXPECT_EQ(Names(dir.path / "real"), (std::vector<std::string> {"prefs.json", "prefs.json.lock"}));

    // A link to a file that does not exist yet makes the file.
    fs::create_symlink("later.json", dir.path / "dangling.json");
    EXPECT_TRUE(FilePreferences(dir / "dangling.json").WriteInt("SelectedColor", 5));
    EXPECT_TRUE(fs::is_symlink(dir.path / "dangling.json"));
    EXPECT_EQ(FilePreferences(dir / "later.json").ReadInt("SelectedColor"), 5);

    // A loop of links is refused.
    fs::create_symlink("loop-b", dir.path / "loop-a");
    fs::create_symlink("loop-a", dir.path / "loop-b");
    // The two links point at each other, so following them never reaches a file. Opening has to
    // come to an end and report Refused rather than go round for ever.
    FilePreferences loop(dir / "loop-a");
    EXPECT_EQ(loop.Opening().What, Finding::Refused);
    EXPECT_FALSE(loop.WriteInt("SelectedColor", 1));
}

TEST(FilePreferences, TheFileKeepsItsModeAndAReadOnlyFileIsNotReplaced)
{
    TempDir dir;
    std::string path = dir / "prefs.json";
    WriteRaw(path, R"({"SavedGame0": "old"})");
    ::chmod(path.c_str(), 0640);
    // An existing file's mode is carried over: 0640 stays, though a file the store makes itself
    // gets 0600.
    EXPECT_TRUE(FilePreferences(path).WriteInt("SelectedColor", 1));
    EXPECT_EQ(ModeOf(path), 0640u);

    ::chmod(path.c_str(), 0444);
    std::string before = ReadRaw(path);
    FilePreferences prefs(path);
    // Replacing a file by renaming another over it needs permission on the folder, not on the
    // file, and root passes permission checks anyway. The refusal therefore has to come from
    // looking at the file's mode.
    WriteResult result = prefs.WriteText("SavedGame0", "new");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.Reason, "the file is read-only");
    EXPECT_EQ(prefs.ReadText("SavedGame0"), "old");
    EXPECT_EQ(ReadRaw(path), before);
    EXPECT_EQ(ModeOf(path), 0444u);
    EXPECT_EQ(Litter(dir.path), std::vector<std::string> {});
}

// A value kept for this run though it was not stored goes along with the
// next write that is.
TEST(FilePreferences, AValueKeptForThisRunIsStoredWithTheNextWriteThatSticks)
{
    TempDir dir;
    std::string path = dir / "prefs.json";
    EXPECT_TRUE(FilePreferences(path).WriteInt("SelectedColor", 1));
    FilePreferences prefs(path);
    ::chmod(path.c_str(), 0444);
    EXPECT_FALSE(prefs.WriteText("LoadedLevel", "the game", IfNotStored::KeepForThisRun));
    EXPECT_EQ(prefs.ReadText("LoadedLevel"), "the game");
    // A separate store reads the file afresh and does not find the key, so the value above lives
    // in the memory of prefs alone.
    EXPECT_FALSE(FilePreferences(path).Contains("LoadedLevel"));
    ::chmod(path.c_str(), 0600);
    // This writes another key, yet LoadedLevel has to reach the file with it, once the file can be
    // written again.
    EXPECT_TRUE(prefs.WriteInt("SelectedColor", 2));
    FilePreferences after(path);
    EXPECT_EQ(after.ReadText("LoadedLevel"), "the game");
    EXPECT_EQ(after.ReadInt("SelectedColor"), 2);
}

// Permissions bind only a user that is not root, so the child gives up root
// first when the tests run as root.
TEST(FilePreferences, AReadOnlyFolderRefusesTheWriteAndKeepsTheOldSave)
{
    TempDir dir;
    fs::path folder = dir.path / "saves";
    fs::create_directories(folder);
    std::string path = (folder / "prefs.json").string();
    EXPECT_TRUE(FilePreferences(path).WriteText("SavedGame0", "old"));
    ::chmod(path.c_str(), 0666);
    ::chmod((path + ".lock").c_str(), 0666);
    ::chmod(folder.c_str(), 0555);
    // The child reports in text because a gtest failure recorded in another process would not
    // reach this one. An empty string means success, a "SKIP: " prefix means the setup was not
    // possible, and other text says what went wrong. The file and its lock were opened to
    // everybody beforehand, so the folder's mode 0555 is the one thing in the way of the write.
    std::string report = InChild([&]() -> std::string {
        if (!GiveUpRoot())
            return "SKIP: cannot give up root";
        FilePreferences prefs(path);
        // Reading is checked first, so that a later failure is known to come from the write and
        // not from a file the child could not read.
        if (prefs.ReadText("SavedGame0") != "old")
            return "the old save does not read";
        WriteResult result = prefs.WriteText("SavedGame0", "new");
        if (result)
            return "the write claims it was stored";
        if (result.Reason != "the game is not allowed to write there")
            return "the reason given is: " + result.Reason;
        if (prefs.ReadText("SavedGame0") != "old")
            return "the store forgot the old save";
        return "";
    });
    // The prefix "SKIP: " is six characters long, so substr(6) leaves the bare explanation.
    if (report.starts_with("SKIP: "))
        GTEST_SKIP() << report.substr(6);
    EXPECT_EQ(report, "");
    EXPECT_EQ(FilePreferences(path).ReadText("SavedGame0"), "old");
    ::chmod(folder.c_str(), 0755);
    // The refused write must not leave a temporary file behind in the folder.
    EXPECT_EQ(Litter(folder), std::vector<std::string> {});
}

// A small filesystem of the child's own, filled to the last byte.
TEST(FilePreferences, AFullDiskRefusesTheWriteAndLeavesTheFileWhole)
{
    TempDir dir;
    std::string report = InChild([&]() -> std::string {
        // An empty string means the small disk is mounted over the test folder. Otherwise the text
        // says why not, and the test is skipped instead of failed.
        std::string why = MountSmallDisk(dir.path.string(), "256k");
        if (!why.empty())
            return "SKIP: " + why + " (a full filesystem needs a tmpfs of the test's own)";
        std::string path = dir / "prefs.json";
        {
            FilePreferences prefs(path);
            if (!prefs.WriteText("SavedGame0", "old") || !prefs.WriteInt("SelectedColor", 2))
                return "the first writes failed";
        }
        // The contents are captured before the disk is filled, since they are what the file must
        // still hold after the refused write.
        std::string before = ReadRaw(path);
        FillDisk(dir.path.string());
        FilePreferences prefs(path);
        // With the disk already full there is no room for another 20000 bytes. The refusal must
        // leave both the store's value and the file as they were.
        WriteResult result = prefs.WriteText("SavedGame0", std::string(20000, 'n'));
        if (result)
            return "the write claims it was stored on a full disk";
        if (result.Reason != "there is no space left on the disk")
            return "the reason given is: " + result.Reason;
        if (prefs.ReadText("SavedGame0") != "old")
            return "the store forgot the old save";
        if (ReadRaw(path) != before)
            return "the file changed";
        std::vector<std::string> names = Names(dir.path);
        // The exact list shows that no half-written temporary file remains. The filler comes from
        // FillDisk and the lock from the first writes.
        if (names != std::vector<std::string> {"filler", "prefs.json", "prefs.json.lock"})
            return "the folder holds: " + Joined(names);
        return "";
    });
    if (report.starts_with("SKIP: "))
        GTEST_SKIP() << report.substr(6);
    EXPECT_EQ(report, "");
}

TEST(FilePreferences, ATemporaryFileLeftByAKilledWriterIsCleanedUpByTheNextWrite)
{
    TempDir dir;
    std::string path = dir / "prefs.json";
    EXPECT_TRUE(FilePreferences(path).WriteInt("SelectedColor", 1));
    // The suffix has six characters, the form mkstemp produces, so the next write takes it for an
    // abandoned temporary file. The bare .tmp name below is removed as well.
    WriteRaw(dir.path / "prefs.json.tmp-a1B2c3", "{\"half");
    WriteRaw(dir.path / "prefs.json.tmp", "{");
    // "notours" has seven characters and does not fit the temporary file pattern, so the cleanup
    // must leave it alone.
    WriteRaw(dir.path / "prefs.json.tmp-notours", "keep");
    EXPECT_TRUE(FilePreferences(path).WriteInt("SelectedColor", 2));
    EXPECT_EQ(Litter(dir.path), std::vector<std::string> {"prefs.json.tmp-notours"});
}
