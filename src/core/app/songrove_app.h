#pragma once

#include "core/app/outcome.h"
#include "core/app/progress.h"
#include "core/app/result_text.h"
#include "core/catalogue/catalogue.h"
#include "core/catalogue/sort.h"
#include "core/fileops/copy_files.h"
#include "core/fileops/play_rule.h"
#include "core/fileops/renaming.h"
#include "core/office/excel_import.h"
#include "core/office/office_commands.h"
#include "core/scan/collection_scan.h"
#include "core/search/different_copy.h"
#include "core/search/different_scores.h"
#include "core/search/list_find.h"
#include "core/search/text_finder.h"
#include "core/settings/settings.h"
#include "core/textout/render.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The program's use cases in one object, for the window and the command line alike: it owns
// the catalogue, the settings and the activation step, and runs each command from its first
// step to its result. A front end asks the user what a use case needs to know midway, shows
// the result's messages and draws the progress; the rules themselves live in the modules
// below this one.
namespace songrove::lyrics {
class LyricsIndex;
}

namespace songrove::app {

// What a list-file command did: the file read or written when it was done.
struct ListOutcome : Outcome {
    QString fileName;
};

// Asks for the name Save list as writes to, proposing the known one; empty: cancelled.
using AskListName = std::function<QString(const QString &proposed)>;

// What New scan asks midway.
struct ScanQuestions {
    // The table shown holds unsaved changes: true to scan now; false while the question is
    // open, and its answer runs New scan again.
    std::function<bool()> goOnWithChanges;
    // The folder to scan, asked starting at the folder last chosen; empty: cancelled.
    std::function<QString(const QString &lastFolder)> chooseFolder;
};

// What New scan did. Waiting: the question about unsaved changes is open.
struct ScanOutcome : Outcome {
    bool walked = false; // a folder was walked
    ScanResult scan;     // the walk's own result (ScanEnd::MissingFolder: nothing walked)
};

// One step of Find or Find and check.
struct FindStepOutcome : Outcome {
    FindStep step;
};

// Check all of Find and check.
struct CheckAllOutcome : Outcome {
    CheckAllResult found;
};

// What Find in lyrics asks the index: the text's folded words, and the table's files.
struct LyricsQuery : Outcome {
    QStringList phrase;
    QStringList files;
};

// What Find in lyrics found: the rows marked, in table order, and how many of the table's
// files could be read (-1: not known here).
struct LyricsFoundOutcome : Outcome {
    std::vector<int> rows;
    int readable = -1;
};

// A file an export wrote: the workbook or document, or the text file.
struct WrittenOutcome : Outcome {
    office::Written written;
};

// What the import read.
struct ImportOutcome : Outcome {
    ImportResult import;
};

// The different-files filter's progress bar runs to this; the scoring walks about six
// sevenths of it.
inline constexpr int kDifferentProgressMaximum = 798;

// What the different-files filter is asked to do.
struct DifferentRequest {
    DifferentOptions options;
    // The folder to copy the files that pass into, as typed; none: the scores alone.
    std::optional<QString> targetFolder;
    // "To scan this folder": New scan of the target folder once the files are copied.
    bool scanTarget = false;
};

// What the filter did.
struct DifferentOutcome : Outcome {
    DifferentResult result;     // the scores and which rows pass
    DifferentCopyResult copied; // the copy pass (with a target folder)
};

// A renaming run: how many files it renamed, what failed (each failure was told as it
// happened), and whether it started at all.
struct RenameOutcome : Outcome {
    fileops::RenameRunReport report;
    bool nothingChecked = false; // complex renaming: no part chosen, nothing was done
};

// Tells one failure of a renaming while it runs, while "Messages about errors" is on.
using TellFailure = std::function<void(const QString &message)>;

struct UndoOutcome : Outcome {
    fileops::UndoReport report;
};

struct CopyOutcome : Outcome {
    fileops::CopyFilesResult result;
    int copied = 0; // files that were copied (result.copiedCount were tried)
};

// Whether a row's file may be handed to the desktop's player, and which file that is.
struct PlayOutcome : Outcome {
    QString path; // the row's full path
    fileops::PlayCheck check;
};

class SongroveApp
{
public:
    // Uniform random number in [0, bound).
    using Random = std::function<int(int bound)>;

    struct Options {
        QString settingsPath;           // empty: the user's prop.dat
        Random random;                  // empty: the system's generator
        std::function<QDateTime()> now; // empty: the current local time
        QString journalPath;            // empty: the user's renaming journal
    };

    SongroveApp();
    explicit SongroveApp(Options options);
    SongroveApp(const SongroveApp &) = delete;
    SongroveApp &operator=(const SongroveApp &) = delete;

    Catalogue &catalogue() { return m_catalogue; }
    const Catalogue &catalogue() const { return m_catalogue; }
    Settings &settings() { return m_settings; }
    const Settings &settings() const { return m_settings; }
    QString settingsPath() const { return m_settingsPath; }
    int random(int bound) const;
    QDateTime now() const;

    // --- the settings file ---
    // Reads prop.dat and formats.conf beside it into the settings once per run (later calls
    // do nothing and return nothing); a damaged or unreadable file gives the message to
    // show, and what could be read is used.
    std::optional<Message> loadSettingsOnce();
    bool settingsLoaded() const { return m_settingsLoaded; }
    // Writes the settings to prop.dat and formats.conf; the message on failure.
    std::optional<Message> saveSettings();

    // --- the activation step ---
    // The whole step as the front end runs it: the window rebuilds its table view, measures
    // the columns and sets the status bar around rebuildTable(). Without one, the step is
    // rebuildTable() alone. The use cases that run the step midway (a sort, the
    // different-files filter, Open list file) call activate().
    void setActivationStep(std::function<void()> step) { m_activationStep = std::move(step); }
    void activate();
    // The step's work on the catalogue: the table rebuilt from the stores, unless the
    // skip-reload marker asks to keep the cells once; then whether the table is shown.
    void rebuildTable();
    // The step's column widths and widest-cell lengths, measured with the table's font.
    void measureColumns(TextMeasure &measure);
    void measureColumns(const MeasureText &measure);
    // Whether the table is shown: it holds data rows at the last activation step or Open
    // list file.
    bool tableShown() const { return m_tableShown; }

    // --- changes the user makes ---
    // A key typed into the table or the table entered: the catalogue holds unsaved changes.
    void tableEdited() { m_catalogue.modified = true; }
    // The Confirm dialog's "No" before a New scan: the changes are given up.
    void discardChanges() { m_catalogue.modified = false; }
    // The close question: true when the program may close without asking (nothing unsaved,
    // or no table shown, whose changes are then forgotten).
    bool mayCloseWithoutAsking();

    // --- list files ---
    // Open list file once the file is chosen: the table is stored first, so that nothing
    // typed is lost; then the list is loaded into the table and its stores, with the list's
    // own widths and headers, and shown. The next activation step rebuilds it from the
    // stores. A file that cannot be loaded leaves the stores as they were: the activation
    // step brings the catalogue back, and the error says why.
    // The progress counts the rows read.
    ListOutcome openList(const QString &fileName, Progress &progress = noProgress());
    // Save list: to the known list file, or as Save list as when none is known.
    ListOutcome saveList(const AskListName &askName);
    // Save list as: asks for the name ("sgl" is added to a name without an extension),
    // then writes; cancelled, nothing changes.
    ListOutcome saveListAs(const AskListName &askName);
    // Writes the table to a given file, which becomes the list file.
    ListOutcome writeList(const QString &fileName);

    // --- New scan ---
    // The table is stored (a cancelled scan leaves it as it was); unsaved changes of a
    // shown table are asked about first. Then the folder is asked for and walked, and the
    // activation step shows what was found. The progress is the scan's bar: begun before
    // the folder is asked for, at 0 when the walk starts, its position every
    // kProgressEvery file entries, ended before the activation step. A folder that is not
    // there walks nothing and leaves the catalogue as it was; scan.end tells it.
    ScanOutcome newScan(const ScanQuestions &ask, Progress &progress = noProgress());
    // New scans started in this run; the status bar tells a first start from an empty scan.
    int scanCounter() const { return m_scanCounter; }

    // After a complex or clever renaming, its count stands in the status bar until the next
    // New scan.
    std::optional<int> renamedCount() const { return m_renamedCount.value(); }
    void setRenamedCount(int count) { m_renamedCount = count; }

    // --- the result text (the main window's Label3) ---
    // What the last command that reports there did. It never contradicts the status bar:
    // it is shown only while the renamed count stands as it stood when the text was told,
    // and a New scan or a list opened drops it with the table it told of.
    QString resultText() const { return m_resultText.shownBeside(m_renamedCount); }
    void showResult(const QString &text) { m_resultText.set(text, m_renamedCount); }
    // A rename from the name column renamed `count` files. The renamings share one
    // counter: while a complex or clever renaming's count stands in the status bar, this
    // count takes its place. Runs before the run's result text is shown.
    void nameColumnRenamed(int count)
    {
        if (m_renamedCount)
            m_renamedCount = count;
    }
    // An undo took the last renaming run back: the status bar tells no renamed count any
    // more. Runs before the undo's result text is shown.
    void renamingUndone() { m_renamedCount.reset(); }

    // --- the table's order and search ---
    // A sort command: the table in the command's order, which becomes the stores, and the
    // activation step run as the sort's rule says. A size that is no integer fails with the
    // error and changes nothing.
    Outcome sort(SortCommand command);

    // The rules of find and find-and-check with the state they keep for the whole run; the
    // find dialog's controls set their options.
    TextFinder &finder() { return m_finder; }
    // One step from the table's current cell: the table is stored first (a step's marks go
    // into the mark store, which the activation step shows). What was not found is told.
    FindStepOutcome find(TableCell current, FindButton button);
    // A wrap question answered "No": the search gives up and says so.
    Outcome declineWrap() const;
    // Check all: every row holding the text marked (or unmarked), and the count told.
    CheckAllOutcome checkAll();
    // Check all over a list file read row by row, with no table: the rows that hold the
    // finder's text (with its case option) handed to `found` as they are met, and the count
    // told. The catalogue is not touched and no mark is set; a list that cannot be read fails
    // as Open list file does.
    CheckAllOutcome checkAllInListFile(const QString &fileName, const FoundRow &found) const;

    // --- the different-files filter ---
    // The table is stored, every row scored on working texts that never enter the table,
    // the activation step run, and the files that pass copied into the target folder, never
    // over an existing file. With scanTarget, the target becomes the folder last chosen for
    // a scan and `newScan` runs New scan as the front end runs it. The progress bar steps
    // once every floor(49 n^2 / 798) of the 42 n^2 comparisons of n rows (not at all while
    // that is 0) and ends before the copy's failure, if any, is told.
    DifferentOutcome differentFiles(const DifferentRequest &request,
                                    const std::function<void()> &newScan = {},
                                    Progress &progress = noProgress());

    // --- the lyrics ---
    // Find in lyrics in two halves, for a front end whose index answers in the background:
    // the query (a text without words fails, saying so), then what the index found shown:
    // the table stored, the rows whose files it found marked as find-and-check marks them,
    // the activation step run.
    LyricsQuery lyricsQuery(const QString &text) const;
    LyricsFoundOutcome showLyricsFound(const QStringList &foundFiles);
    // Both halves with an index on this thread (the command line): the index is brought up
    // to date for the table's files first, the progress counting the files looked at (a
    // stop asked for ends the find with nothing marked, Cancelled); its own messages (built
    // anew, bypassed) come as warnings.
    LyricsFoundOutcome findInLyrics(lyrics::LyricsIndex &index, const QString &text,
                                    Progress &progress = noProgress());

    // --- the files on disk ---
    // The renaming journal (an undo takes back its last run): the one given in the options,
    // else the user's.
    QString journalPath() const;
    // Rename from the name column. diskNames: the names the files have, taken before the
    // table was last stored (null: the stored names now). Told: a run that could not start
    // or cannot be undone, then the count.
    // The progress of each renaming and of the undo counts the rows done.
    RenameOutcome renameFromNameColumn(const TellFailure &tell,
                                       const std::vector<QString> *diskNames = nullptr,
                                       Progress &progress = noProgress());
    // Complex renaming with the parts chosen; afterwards the status bar tells the count
    // (renamedCount()) until the next New scan.
    RenameOutcome complexRename(const fileops::ComplexChoice &choice, const TellFailure &tell,
                                Progress &progress = noProgress());
    // Clever renaming: the word in front of the names of the songs whose row holds it.
    RenameOutcome cleverRename(const QString &word, const CleverRenameOptions &options,
                               const TellFailure &tell, Progress &progress = noProgress());
    // Whether "Undo last renaming" has something to do (or a journal to say is damaged).
    bool undoAvailable() const;
    // Undo last renaming: the files back under their old names, and the rows of that run
    // with them. Told: why nothing could be undone, or each file kept (while "Messages
    // about errors" is on) and the count.
    UndoOutcome undoLastRenaming(Progress &progress = noProgress());

    // Copy files to a folder. Without a word in pattern mode nothing is done (told); a
    // folder that cannot be made stops the run (told). Files are never written over and
    // the window tells nothing of those not copied. With scanAfter and at least one file
    // tried, the folder becomes the one last chosen for a scan and `newScan` runs New scan
    // as the front end runs it.
    CopyOutcome copyFiles(const fileops::CopyFilesRequest &request, bool scanAfter = false,
                          const std::function<void()> &newScan = {});

    // The play check of a data row's file: only a song by its name and its first bytes,
    // never a program, a script or a launcher, is handed to the desktop's player. Not
    // playable: the error that says why.
    PlayOutcome playCheck(int row) const;

    // --- office interchange and text ---
    // The Excel export with the options of the settings and the widest-cell lengths of the
    // last activation step: into `path`, or, without one, as a new workbook in a folder of
    // its own for the desktop's spreadsheet application. A table without a first data row
    // exports nothing (Cancelled, nothing said).
    // The progress counts the rows laid out and written, then the packing.
    WrittenOutcome exportWorkbook(const QString &path = {}, Progress &progress = noProgress());
    // A text as a document of plain paragraphs: into `path`, or as a new document for the
    // desktop's word processor.
    WrittenOutcome exportDocument(const QString &text, const QString &path = {},
                                  Progress &progress = noProgress());
    // The export view of the text window as plain text, rendered with the text format of
    // the settings; `measure` gives a row number's width in the window's font.
    QString exportViewText(const textout::MeasureWidth &measure,
                           Progress &progress = noProgress()) const;
    // That text, with a closing line break, written in UTF-8 to `path`.
    WrittenOutcome exportText(const QString &path, const textout::MeasureWidth &measure,
                              Progress &progress = noProgress()) const;

    // Import from an Excel workbook once the file is chosen: the table is stored, the
    // workbook's first worksheet replaces it, and the activation step shows it with the
    // count of rows read. A workbook that cannot be read leaves the catalogue as it was; an
    // error value in the cells leaves the rows read before it in the table (not in the
    // stores) until the next activation step. `measure` gives a text's width in the table's
    // font, for the widest-cell lengths.
    ImportOutcome importWorkbook(const QString &path, const MeasureText &measure,
                                 Progress &progress = noProgress());

private:
    fileops::RenameRunSetup renameSetup(const TellFailure &tell, WorkProgress progress) const;

    Options m_options;
    QString m_settingsPath;
    Catalogue m_catalogue;
    Settings m_settings;
    bool m_settingsLoaded = false;
    bool m_tableShown = false;
    int m_scanCounter = 0;
    RenamedCount m_renamedCount;
    ResultText m_resultText;
    std::function<void()> m_activationStep;
    TextFinder m_finder;
    // The table's files as Find in lyrics last asked for them.
    mutable QStringList m_lyricsFiles;
};

} // namespace songrove::app
