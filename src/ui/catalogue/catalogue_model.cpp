/*
 * Presents the catalogue to Qt views without keeping a copy: reads go straight to it, shifted by
 * one because table row 0 and column 0 serve as headers. Edits and mark changes write to the
 * catalogue first and signal afterwards, so views fetch the new values. The catalogue is held by
 * reference and must outlive its use here.
 */
#include "ui/catalogue/catalogue_model.h"

namespace songrove {

CatalogueModel::CatalogueModel(Catalogue &catalogue, QObject *parent)
    : QAbstractTableModel(parent), m_catalogue(catalogue)
{
}

int CatalogueModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_catalogue.rowCount();
}

int CatalogueModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumnCount - 1;
}

QVariant CatalogueModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_catalogue.cell(tableColumn(index.column()), tableRow(index.row()));
    return {};
}

bool CatalogueModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    const QString text = value.toString();
    const int c = tableColumn(index.column());
    const int r = tableRow(index.row());
    // Unchanged text counts as success but causes no write and no signal.
    if (m_catalogue.cellText(c, r) == text)
        return true;
    m_catalogue.setCell(c, r, text);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

QVariant CatalogueModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columnCount())
            return {};
        if (role == Qt::DisplayRole)
            return m_catalogue.cell(tableColumn(section), 0);
        return {};
    }
    if (section < 0 || section >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_catalogue.cell(0, tableRow(section));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

Qt::ItemFlags CatalogueModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

void CatalogueModel::reload()
{
    // The reset makes views drop their current cell, so CatalogueView::reloadKeepingCursor() notes
    // row and column beforehand.
    beginResetModel();
    endResetModel();
}

void CatalogueModel::marksChanged()
{
    // An empty table would give a last section of -1.
    if (rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

void CatalogueModel::headersChanged()
{
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void CatalogueModel::ToggleMark(int r)
{
    if (r < 1 || r > m_catalogue.rowCount())
        return;
    m_catalogue.ToggleMark(r);
    emit headerDataChanged(Qt::Vertical, modelRow(r), modelRow(r));
}

void CatalogueModel::SetCheckAll(bool on)
{
    m_catalogue.SetCheckAll(on);
    marksChanged();
}

void CatalogueModel::InvertMarks()
{
    m_catalogue.InvertMarks();
    marksChanged();
}

void CatalogueModel::InsertRow(int cursorRow)
{
    const int n = m_catalogue.rowCount();
    if (cursorRow < 1 || cursorRow > n)
        return;
    // The new row is announced at the end, whatever the cursor row, so indexes held by views keep
    // their row numbers. With n = 5 and cursorRow = 2, model row 5 is inserted, then model rows 1
    // to 5 are reported changed.
    beginInsertRows({}, n, n);
    m_catalogue.InsertRow(cursorRow);
    endInsertRows();
    emit dataChanged(index(modelRow(cursorRow), 0), index(n, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, modelRow(cursorRow), n);
}

void CatalogueModel::ClearSortMarks()
{
    bool any = false;
    // Looks for a * in the header texts and stops at the first; without one, nothing is cleared or
    // signalled.
    for (int c = 1; c < kColumnCount && !any; ++c)
        any = m_catalogue.cellText(c, 0).contains(u'*');
    if (!any)
        return;
    m_catalogue.ClearSortMarks();
    headersChanged();
}

} // namespace songrove
