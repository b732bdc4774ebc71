// Writing the texts the game hands out as files of their own. Both calls
// write the whole text into a file of the game's own first, made anew under a
// name no other file has, and only then put it in place; neither ever opens a
// file that was there, follows a link, or leaves a torn file behind: a write
// that fails removes what it began.
#pragma once

#include <string>
#include <string_view>

namespace duo {

struct WrittenFile {
    // Where the text now is; empty when nothing was written.
    std::string Path;
    // Why nothing was written.
    std::string Problem;
    bool Ok() const { return !Path.empty(); }
};

// Writes `text` to `path`, replacing the plain file that is there only once
// the whole text is written; the file keeps its mode. Anything else at the
// path (a link, a folder, a FIFO, a device) is refused and left as it is.
WrittenFile WriteTextFile(const std::string& path, std::string_view text);

// Writes `text` to a new file in `folder` (made when it is missing), called
// `file_name` or, when that name is taken (by anything, a link included),
// "NAME-2.EXT", "NAME-3.EXT" and so on. It never replaces a file nor writes
// through a link. The name must be
// a plain name, with no folder in it and not starting with a dot: any
// other is refused, so that a name can never send the text elsewhere.
WrittenFile CreateTextFile(const std::string& folder, const std::string& file_name, std::string_view text);

// Whether a name can be a file's own name in a folder, as CreateTextFile
// accepts it.
bool IsPlainFileName(std::string_view name);

}
