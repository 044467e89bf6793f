#pragma once

// A program with the assistant dismissed and a catalogue of given rows, for the search's
// dialogs.

#include "ui/app/ui_test_support.h"

#include "ui/app/start_assistant.h"

#include <vector>

namespace songrove::testing {

struct SearchApp : TestApp {
    explicit SearchApp(const QString &settingsFile) : TestApp(settingsFile)
    {
        start();
        shell->startAssistant()->CancelClick();
        dialogs.clear();
    }

    // Rows of columns 1 to 9 (index 0: the name), stored and shown.
    void fill(const std::vector<StoredRow> &rows)
    {
        Catalogue &cat = catalogue();
        cat.setMarkTexts({});
        cat.setStoredRows(rows);
        main->FormActivate();
    }

    QStringList numberCells()
    {
        QStringList cells;
        for (int r = 1; r <= catalogue().rowCount(); ++r)
            cells << catalogue().cell(Column::Number, r);
        return cells;
    }
};

// A stored row: name, location, song, singer, made by, comments, size, date, time.
inline StoredRow rowOf(std::initializer_list<QString> cells)
{
    StoredRow row;
    size_t i = 0;
    for (const QString &c : cells)
        row[i++] = c;
    return row;
}

} // namespace songrove::testing
