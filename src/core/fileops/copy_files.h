#pragma once

#include "core/catalogue/catalogue.h"
#include "core/fileops/safe_copy.h"

#include <QString>

#include <optional>
#include <vector>

// Copy files to a folder: the song files whose catalogue row holds a word, or the checked
// ones, copied into one folder without overwriting anything.
namespace songrove::fileops {

enum class CopyChoice {
    Pattern, // rows whose row text holds the word
    Checked, // rows carrying the check mark
};

struct CopyFilesRequest {
    CopyChoice choice = CopyChoice::Pattern;
    QString word;
    bool caseSensitive = false;
    QString targetFolder; // as typed; trimmed before use
};

// The target folder as the run uses it: blanks and control characters cut from both ends.
QString trimmedFolder(const QString &typed);

// The folder a typed word names while "To repeat in a name of folder" is on: the word
// replaces the last part of the target when that part is the word as it stood before the
// keystroke, and is added below the target otherwise. So typing "Beatles" into a target
// of /home/u gives /home/u/B, /home/u/Be, ... /home/u/Beatles.
QString folderForWord(const QString &target, const QString &previousWord, const QString &word);

// The data rows chosen, in table order.
std::vector<int> rowsToCopy(const Catalogue &catalogue, const CopyFilesRequest &request);

struct CopiedRow {
    int row = 0;
    CopyResult result;
};

struct CopyFilesResult {
    enum class Status {
        Done,
        NoWord,       // pattern mode without a word: nothing was done
        FolderFailed, // the target folder could not be created: the run stopped there
    };
    Status status = Status::Done;
    QString message;             // for NoWord and FolderFailed
    int copiedCount = 0;         // rows whose file the run tried to copy, copied or not
    std::vector<CopiedRow> rows; // what became of each of them
};

// The run of "Start": chooses the rows, and for each creates the target folder when it
// does not exist (its last level only, tested again for every file), then copies the file
// (location cell + name cell) into it under the name cell's file-name component.
CopyFilesResult copyFiles(const Catalogue &catalogue, const CopyFilesRequest &request);

} // namespace songrove::fileops
