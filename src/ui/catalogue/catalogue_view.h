#pragma once

#include "core/catalogue/catalogue.h"
#include "ui/catalogue/font_text_measure.h"

#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <QTableView>

#include <optional>

namespace songrove {

class CatalogueModel;
class HintWindow;

// The header row of the table. Reports a click per mouse click on a section (a double
// click counts as two clicks and one double click), but not when a divider was dragged.
class TableHeader final : public QHeaderView
{
    Q_OBJECT
public:
    explicit TableHeader(Qt::Orientation orientation, QWidget *parent = nullptr);

signals:
    void clicked(int section);
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool onDivider(const QPoint &pos) const;

    int m_pressed = -1;
    bool m_resized = false;
    bool m_swallowRelease = false;
};

// The catalogue table: a view on the catalogue model with a fixed header row (the
// horizontal header), fixed number cells (the vertical header, with "#" in the corner),
// 18-pixel rows, in-place editing and the table's mouse and key behaviour. It reports
// what happened; the main window decides what it means.
class CatalogueView final : public QTableView
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 18;

    explicit CatalogueView(CatalogueModel *model, QWidget *parent = nullptr);

    CatalogueModel *catalogueModel() const { return m_model; }

    // Table row (1 to n) of the cursor, 0 when there is none.
    int cursorRow() const;
    void setCursorCell(int tableColumn, int tableRow);

    // Writes an open cell editor's text into the catalogue and closes the editor.
    void commitPendingEdit();
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }

    // Pixel width of a text in the table's font. A text is measured once and its width
    // reused while it stays in the table.
    int measuredWidth(const QString &text);
    // The same measure with cheap bounds, in the table's font, for finding the widest cells.
    TextMeasure &textMeasure();
    // The end of a measuring pass (one activation step): texts no longer met are let go.
    void finishMeasuring();
    // Puts the catalogue's ten widths on the columns (column 0: the number cells).
    void showWidths(const ColumnWidths &widths);
    // The ten widths as shown now (the number cells: as the catalogue gave them).
    ColumnWidths currentWidths() const;

    // The table rebuilt by reload() keeps its cursor cell and scroll position.
    void reloadKeepingCursor();

    // The hint of cells whose text does not fit.
    void hideCellHint();
    HintWindow *cellHint() const { return m_cellHint; }
    // The font the cell hint measures and draws in (the main window's font).
    void setHintFont(const QFont &font);

signals:
    // A header cell was clicked: table column 0 (the corner "#") to 9.
    void headerClicked(int tableColumn);
    // A double click anywhere on the table, its headers included.
    void doubleClicked();
    void keyReleased();
    void characterTyped();
    // The table received the input focus: from elsewhere in the window, or by the first
    // click into it after another window of the program was active.
    void focusEntered();
    // Right click: the table cell under the mouse (column, row; -1 outside the cells).
    void contextMenuAt(int tableColumn, int tableRow, const QPoint &globalPos);
    // The user dragged the divider of a column (table column 1 to 9) to a new width.
    void columnResizedByUser(int tableColumn, int width);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateCellHint(const QPoint &viewportPos);
    void enterByPress();
    void paintCorner(QWidget *corner);
    void notePressedKey(const QKeyEvent *event);
    void noteReleasedKey(const QKeyEvent *event);

    CatalogueModel *m_model;
    TableHeader *m_header;
    TableHeader *m_numbers;
    QWidget *m_corner = nullptr;
    HintWindow *m_cellHint;
    QPersistentModelIndex m_hintCell;
    // Measured widths by text, and the measuring pass that last met each text.
    struct MeasuredText {
        int width = 0;
        quint32 pass = 0;
    };
    QHash<size_t, MeasuredText> m_widthCache;
    size_t m_hashSeed = 0;
    quint32 m_pass = 0;
    qsizetype m_passTexts = 0;
    QFont m_widthCacheFont;
    std::optional<QFontMetrics> m_metrics;
    FontTextMeasure m_textMeasure;
    // The table has received the focus since the window last lost its activation.
    bool m_entered = false;
    bool m_enteringByPress = false;
    bool m_settingWidths = false;
    // Keys whose press the table or its cell editor received and whose release is due.
    QSet<int> m_pressedKeys;
    int m_numberWidth = kFixedWidths[0]; // the catalogue's width of the number cells
};

} // namespace songrove
