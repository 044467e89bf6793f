#pragma once

#include "core/settings/settings.h"

// The rules of the general settings window (TForm10): which controls are enabled, what
// "Cancel" puts back, what "&Default settings" sets, and the credit counter.
namespace songrove::generalsettings {

// The controls whose enabled state follows a check box of the page "Export to Excel".
struct Enabling {
    bool italic = true;    // CheckBox5, while CheckBox1 "&Number of row" is on
    bool borders = true;   // RadioGroup2, while CheckBox8 "Colour all table (borders)" is on
    bool addition = true;  // RadioGroup3, while CheckBox9 "Add date and/or time" is on
    bool list1 = true;     // ComboBox1, while CheckBox10 "Choose from list #1" is on
    bool list2 = true;     // ComboBox2, while CheckBox11 "Choose from list #2" is on
    bool addString = true; // Edit1, while CheckBox12 "Add this string" is on

    bool operator==(const Enabling &) const = default;
};
Enabling enablingOf(const ExcelExportOptions &excel);

// What the window takes at each activation and "Cancel" (or the close box without "OK")
// puts back: its own pages, and the two check boxes of the text format dialog and the one
// of the scan options that "&Default settings" also sets.
struct Snapshot {
    GeneralOptions general;
    ExcelExportOptions excel;
    bool addDateTime = false;       // TForm9 "Add &date and time"
    bool addNext = false;           // TForm9 "Add &next"
    bool plentyOfFiles = false;     // TForm3 "Processing of a plenty of files"
    formats::FormatOptions formats; // the group "Other karaoke formats" of the page "Scanning"

    bool operator==(const Snapshot &) const = default;
};
Snapshot takeSnapshot(const Settings &settings);
void restoreSnapshot(const Snapshot &snapshot, Settings &settings);

// "&Default settings": the scan option off; both closing lines of the text format on with
// no phrase chosen; this window's options at their shipped values except both list texts
// empty (the other karaoke formats off, the first pattern offered); the complex rename's
// parts, choices, lists and own string; the stored widths of columns 0 to 6; the last scan
// folder the root of the file system.
void applyDefaults(Settings &settings);

// The stored user widths "&Default settings" gives columns 0 to 6 (7 to 9 stay).
inline constexpr int kDefaultUserWidths[] = {60, 60, 75, 60, 60, 60, 60};

// Clicks on the blank area of the page "Text format": the twelfth since the last
// activation shows the credit box, later ones nothing.
class CreditCounter
{
public:
    void reset() { m_count = -1; }
    // True when this click is the one that shows the credit box.
    bool click()
    {
        if (m_count >= kShowAt)
            return false;
        return ++m_count == kShowAt;
    }
    int count() const { return m_count; }

private:
    static constexpr int kShowAt = 11;
    int m_count = -1;
};

} // namespace songrove::generalsettings
