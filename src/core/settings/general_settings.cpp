#include "core/settings/general_settings.h"

#include <QDir>

namespace songrove::generalsettings {

Enabling enablingOf(const ExcelExportOptions &excel)
{
    Enabling e;
    e.italic = excel.numberOfRow;
    e.borders = excel.colourAllBorders;
    e.addition = excel.addDateTime;
    e.list1 = excel.useList1;
    e.list2 = excel.useList2;
    e.addString = excel.addString;
    return e;
}

Snapshot takeSnapshot(const Settings &settings)
{
    return {settings.general,
            settings.excel,
            settings.textFormat.addDateTime,
            settings.textFormat.addNext,
            settings.scan.plentyOfFiles,
            settings.formats};
}

void restoreSnapshot(const Snapshot &snapshot, Settings &settings)
{
    settings.general = snapshot.general;
    settings.excel = snapshot.excel;
    settings.textFormat.addDateTime = snapshot.addDateTime;
    settings.textFormat.addNext = snapshot.addNext;
    settings.scan.plentyOfFiles = snapshot.plentyOfFiles;
    settings.formats = snapshot.formats;
}

void applyDefaults(Settings &settings)
{
    // 1. Scan options.
    settings.scan.plentyOfFiles = false;
    // 2. Text format: both lines on, no phrase chosen.
    settings.textFormat.addDateTime = true;
    settings.textFormat.addNext = true;
    settings.textFormat.chosenText.clear();
    // 3. This window: the shipped options, both list combo boxes without an item.
    settings.general = GeneralOptions{};
    settings.excel = ExcelExportOptions{};
    settings.excel.list1Text.clear();
    settings.excel.list2Text.clear();
    settings.formats = formats::FormatOptions{};
    // 4. Complex rename.
    ComplexRenameOptions &rename = settings.complexRename;
    rename.parts.fill(false);
    rename.parts[1] = true; // "3 nd column of your table"
    rename.dateTime = RenameDateTime::DateAndTime;
    rename.whatFiles = RenameFiles::All;
    rename.phraseItem = 16;
    rename.separatorItem = 5;
    rename.userString = QStringLiteral("Write what you want!!!!");
    // 5. The change-headers dialog's choice is the reserved byte that is always written as 1.
    // 6. Stored user widths of columns 0 to 6.
    for (size_t c = 0; c < std::size(kDefaultUserWidths); ++c)
        settings.userWidths[c] = kDefaultUserWidths[c];
    // 7. The last scan folder: the root of the file system.
    settings.lastScanFolder = QDir::rootPath();
}

} // namespace songrove::generalsettings
