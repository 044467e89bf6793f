#pragma once

#include "core/catalogue/catalogue.h"
#include "core/formats/song_formats.h"
#include "core/scan/extraction.h"
#include "core/scan/messages.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <optional>
#include <vector>

namespace songrove {

// After the pass that makes the number of folder passes exceed this, the walk stops.
inline constexpr int kPassLimit = 17119;
// The dot-dot limits: without and with the option "Processing of a plenty of files".
inline constexpr int kDotDotLimit = 4021;
inline constexpr int kDotDotLimitPlenty = 55010;
// The progress bar moves by kProgressStep every kProgressEvery file entries; after its
// maximum it starts again from empty.
inline constexpr int kProgressEvery = 43;
inline constexpr int kProgressStep = 5;
inline constexpr int kProgressMaximum = 100;

struct ScanOptions {
    bool plentyOfFiles = false; // "Processing of a plenty of files"
    ExtractionOptions extraction;
    // The kinds of song looked for: by default the karaoke files alone.
    formats::FormatOptions formats;
    QString supportAddress = scanmsg::defaultSupportAddress();
    QLocale locale = QLocale::system();
    std::optional<QTimeZone> timeZone; // none: local time
    int passLimit = kPassLimit;
    std::optional<int> dotDotLimit; // none: the one the option gives
    // The opens and reads of a folder's files go to the system in batches where it grants a
    // queue for them; false: one call each, as where it grants none.
    bool batchedReads = true;

    int effectiveDotDotLimit() const
    {
        return dotDotLimit ? *dotDotLimit : (plentyOfFiles ? kDotDotLimitPlenty : kDotDotLimit);
    }
};

// Called every kProgressEvery file entries with the progress bar's new position
// (kProgressStep to kProgressMaximum).
using ScanProgress = std::function<void(int position)>;

// Why the walk ended.
enum class ScanEnd {
    Finished,       // every queued folder was walked
    MissingFolder,  // the folder does not exist: nothing was walked, the catalogue is unchanged
    TooManyFolders, // more than passLimit folder passes
    DotDotLimit,    // the dot-dot counter passed its limit (no message)
    ReadError,      // a karaoke file could not be opened or read
};

struct ScanResult {
    ScanEnd end = ScanEnd::Finished;
    int filesAdded = 0;       // rows appended by this scan
    int passes = 0;           // folders walked
    int progressPosition = 0; // the progress bar's last position
    // The message the window shows (too many folders, read error, missing folder).
    std::optional<scanmsg::Message> message;
    // After a read error: the file and the system's reason.
    QString failedPath;
    QString systemError;
    // Folders that could not be opened or listed (passed over like empty ones), in the
    // order the walk met them.
    struct UnreadFolder {
        QString path;
        QString systemError;
    };
    std::vector<UnreadFolder> unreadFolders;

    bool tooMany() const { return end == ScanEnd::TooManyFolders; }
};

// The walk of a New scan, from choosing the folder to the last pass: the caller runs
// StoreTable before and the main window's activation step (RefreshTable) after.
//
// Sets modified and mainStore. When folder is an existing folder: forgets the list file
// name, empties the number cells, the mark store and the row store (m = 0), then walks
// the folder and its subfolders breadth-first, one listing open at a time, appending one
// row for every file entry whose name contains "kar" or "KAR" (while that rule is on) and
// for every song of the other formats that are on, in the folder's listing order. Folders are opened through
// the handle of their parent where their path is longer than the system takes, so the
// depth of the tree is not bounded by the path length. A missing folder leaves the rows
// as they are.
ScanResult scanCollection(Catalogue &catalogue, const QString &folder,
                          const ScanOptions &options = {}, const ScanProgress &progress = {});

// New scan once the folder is chosen (the window and songrove-cli both run it): the walk
// of scanCollection over the folder (native separators allowed), then the catalogue as the
// activation step shows it. A walk that found nothing leaves an empty table, not the rows
// of the last one; the number cells are emptied and the marks dropped. A folder that is
// not there leaves the rows and the marks as they are.
ScanResult runNewScan(Catalogue &catalogue, const QString &folder, const ScanOptions &options,
                      const ScanProgress &progress = {});

} // namespace songrove
