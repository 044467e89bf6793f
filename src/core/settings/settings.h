#pragma once

#include "core/catalogue/catalogue.h"
#include "core/scan/collection_scan.h"
#include "core/scan/extraction.h"
#include "core/scan/messages.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// Every value that survives a restart: the options of the dialogs (each field names the
// control that shows it) and a few values of the program itself. The dialogs bind their
// controls to this model; prop.dat (settings_file.h) is its field-by-field image.
namespace songrove {

// Scan options dialog (TForm3).
struct ScanDialogOptions {
    bool plentyOfFiles = false; // CheckBox1 "Processing of a plenty of files"

    bool operator==(const ScanDialogOptions &) const = default;
};

// Text format dialog (TForm9).
struct TextFormatOptions {
    bool addDateTime = false; // CheckBox1 "Add &date and time"
    bool addNext = false;     // CheckBox2 "Add &next"
    // ComboBox1, editable: the text shown. The file keeps the index of the first item equal
    // to it (textFormatPhrases()), so a typed text that is not an item is not kept.
    QString chosenText = QStringLiteral("Made in Earth");

    bool operator==(const TextFormatOptions &) const = default;
};

// "What borders will be drawn" (TForm10.RadioGroup2).
enum class ExportBorders : int { Vertical = 0, Horizontal = 1, All = 2 };
// "What will be added" (TForm10.RadioGroup3).
enum class ExportAddition : int { Date = 0, Time = 1, DateAndTime = 2 };

// General settings (TForm10), page "Export to Excel".
struct ExcelExportOptions {
    bool numberOfRow = true;                    // CheckBox1 "&Number of row"
    bool italic = true;                         // CheckBox5 "Italic"
    bool colourHeadingsText = true;             // CheckBox2 "Colour headings (text)"
    bool colourHeadingsBorders = true;          // CheckBox7 "Colour headings (borders)"
    bool colourHeadingsFill = true;             // CheckBox15 "Colour headings (fill)"
    bool colourAllText = true;                  // CheckBox6 "Colour all table (text)"
    bool colourAllBorders = true;               // CheckBox8 "Colour all table (borders)"
    bool colourAllFill = true;                  // CheckBox17 "&Colour all table (fill)"
    ExportBorders borders = ExportBorders::All; // RadioGroup2 "What borders will be drawn"
    bool widestColumns = true; // CheckBox3 "&Wide of columns on the widest line in a column"
    bool columnNames = true;   // CheckBox4 "Названия колонок" (never visible)
    bool addDateTime = true;   // CheckBox9 "Add date and/or time"
    ExportAddition addition = ExportAddition::Date; // RadioGroup3 "What will be added"
    bool useList1 = false;                          // CheckBox10 "Choose from list #1"
    // ComboBox1, editable: the text shown; the file keeps its index in exportList1().
    QString list1Text = QStringLiteral("Collection");
    bool useList2 = true; // CheckBox11 "Choose from list #2"
    // ComboBox2, editable: the text shown; the file keeps its index in exportList2().
    QString list2Text = QStringLiteral("Made in Earth");
    bool addString = false;                            // CheckBox12 "Add this string"
    QString addStringText = QStringLiteral("Karaoke"); // Edit1

    bool operator==(const ExcelExportOptions &) const = default;
};

// General settings (TForm10), pages "General" and "Messages about errors".
struct GeneralOptions {
    WidthMode widthMode = WidthMode::Widest; // RadioGroup1 "Width of columns of the table"
    bool hints = true;                       // CheckBox14 "Hints"
    bool errorMessages = true;               // CheckBox13 "Messages about errors"

    bool operator==(const GeneralOptions &) const = default;
};

// Date and time choice of the complex rename: r1 "Date", r2 "Time", r3 "Date and time".
enum class RenameDateTime : int { Date = 0, Time = 1, DateAndTime = 2 };
// "What files" (TForm6.RadioGroup1).
enum class RenameFiles : int { All = 0, OnlyChecked = 1 };

inline constexpr int kRenamePartCount = 8;
inline constexpr int kRenamePhraseCount = 29;   // items of TForm6.ComboBox1
inline constexpr int kRenameSeparatorCount = 8; // items of TForm6.ComboBox2

// Complex rename dialog (TForm6).
struct ComplexRenameOptions {
    // viberi: check marks by list position 0 to 7 (the item order itself is not kept).
    std::array<bool, kRenamePartCount> parts{};
    RenameDateTime dateTime = RenameDateTime::DateAndTime; // r1, r2, r3 in rg1
    RenameFiles whatFiles = RenameFiles::All;              // RadioGroup1 "What files"
    int phraseItem = -1;                                   // ComboBox1: item index, -1 none
    int separatorItem = -1; // ComboBox2 "Between components of name": item index, -1 none
    QString userString = QStringLiteral("Write what you want!!!!"); // Edit1

    bool operator==(const ComplexRenameOptions &) const = default;
};

// "The word will be added to the name songs" (TForm14.RadioGroup1).
enum class CleverCondition : int { NotInName = 0, NotInFirstHalf = 1, Always = 2 };

// Clever renaming dialog (TForm14).
struct CleverRenameOptions {
    CleverCondition condition = CleverCondition::NotInName; // RadioGroup1
    bool caseSensitive = false;                             // CheckBox1 "Case sensitive"

    bool operator==(const CleverRenameOptions &) const = default;
};

// The home folder: where the first folders of the copy dialogs point.
QString defaultTargetRoot();

// Copy files dialog (TForm15).
struct CopyFilesOptions {
    bool caseSensitive = false;     // CheckBox1 "Case sensitive"
    bool repeatInFolderName = true; // CheckBox2 "To repeat in a name of folder"
    bool scanAfterFinish =
        true; // CheckBox3 "To scan a folder after finish (if even one file was copied)"
    QString targetFolder = defaultTargetRoot(); // Edit2

    bool operator==(const CopyFilesOptions &) const = default;
};

// Different songs dialog (TForm16).
struct DifferentFilesOptions {
    QString targetFolder = defaultTargetRoot() + QStringLiteral("/New"); // Edit2

    bool operator==(const DifferentFilesOptions &) const = default;
};

struct Settings {
    ScanDialogOptions scan;
    TextFormatOptions textFormat;
    GeneralOptions general;
    ExcelExportOptions excel;
    ComplexRenameOptions complexRename;
    CleverRenameOptions cleverRename;
    CopyFilesOptions copyFiles;
    DifferentFilesOptions differentFiles;
    // The kinds of song a scan looks for, kept in a file of their own (formats_file.h).
    formats::FormatOptions formats;

    // The program's own values.
    qint64 hintCounter = 0;    // hints shown on the table over all runs
    ColumnWidths userWidths{}; // stored widths of columns 0 to 9 (width mode "User settings")
    QString lastScanFolder;    // folder last chosen for a scan; start folder of folder dialogs
    double lastClose = 0.0;    // time of the last close, days since 30 December 1899 (local)
    std::uint8_t reserved = 0; // a reserved byte of the file, written back as read

    // Kept in the model only (the file has no field for them); the scan's own defaults.
    QString karMakerSignature = ExtractionOptions().karMakerSignature;
    QString makedBySignature = ExtractionOptions().makedBySignature;
    QString supportAddress = scanmsg::defaultSupportAddress();
    // The product's web site, named by the help, the About box and the pop-up of the start
    // assistant (which name supportAddress as the maker's mail address).
    QString siteAddress = QStringLiteral("https://songrove.example.org/");

    bool operator==(const Settings &) const = default;
};

// Items of the editable combo boxes, in the order the stored indexes refer to.
const QStringList &textFormatPhrases(); // TForm9.ComboBox1
const QStringList &exportList1();       // TForm10.ComboBox1
const QStringList &exportList2();       // TForm10.ComboBox2

// Width mode and user widths of the catalogue from the settings. Call at start-up after
// loading, and whenever the width mode or the stored widths change.
void applySettingsToCatalogue(const Settings &settings, Catalogue &catalogue);

// The options of a New scan's walk as the settings give them.
ScanOptions scanOptionsFrom(const Settings &settings);

// At close: with width mode "User settings" and the main window visible, the catalogue's
// current widths become the stored widths; otherwise the stored widths stay as they are.
void takeCloseWidths(Settings &settings, const Catalogue &catalogue, bool mainWindowVisible);

} // namespace songrove
