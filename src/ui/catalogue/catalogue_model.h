#pragma once

#include "core/catalogue/catalogue.h"

#include <QAbstractTableModel>

namespace songrove {

// The one item model over the catalogue. Model rows are the data rows (model row i is
// table row i + 1); model columns are table columns 1 to 9 (model column j is table column
// j + 1). The header row is the horizontal header and the number cells (column 0) are the
// vertical header, so both stay fixed while the table scrolls.
//
// Every change made through this class emits the matching signal; after the catalogue was
// changed behind the model's back (a scan, a sort, a load), call reload().
class CatalogueModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CatalogueModel(Catalogue &catalogue, QObject *parent = nullptr);

    Catalogue &catalogue() { return m_catalogue; }
    const Catalogue &catalogue() const { return m_catalogue; }

    static int tableRow(int modelRow) { return modelRow + 1; }
    static int tableColumn(int modelColumn) { return modelColumn + 1; }
    static int modelRow(int tableRow) { return tableRow - 1; }
    static int modelColumn(int tableColumn) { return tableColumn - 1; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The catalogue changed as a whole: rows, cells, numbers and headers.
    void reload();
    // Number cells (check marks) of all rows changed.
    void marksChanged();
    // Header texts changed.
    void headersChanged();

    // Catalogue operations with their change signals.
    void ToggleMark(int tableRow);
    void SetCheckAll(bool on);
    void InvertMarks();
    void InsertRow(int cursorRow);
    void ClearSortMarks();

private:
    Catalogue &m_catalogue;
};

} // namespace songrove
