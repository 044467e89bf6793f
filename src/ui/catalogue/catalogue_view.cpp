#include "ui/catalogue/catalogue_view.h"

#include "ui/catalogue/catalogue_model.h"
#include "ui/common/hint_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>

namespace songrove {

namespace {

// Editors of the table report their keys to the view, like the table itself.
class CellDelegate final : public QStyledItemDelegate
{
public:
    CellDelegate(QObject *keyWatcher, QObject *parent)
        : QStyledItemDelegate(parent), m_keyWatcher(keyWatcher)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor)
            editor->installEventFilter(m_keyWatcher);
        return editor;
    }

private:
    QObject *m_keyWatcher;
};

bool isTypedCharacter(const QKeyEvent *event)
{
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

} // namespace

TableHeader::TableHeader(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
    // Clicks are reported by this class; the view's own header click handling (selecting
    // a column, sort indicators) stays off.
    setSectionsClickable(false);
    setHighlightSections(false);
    connect(this, &QHeaderView::sectionResized, this, [this] { m_resized = true; });
}

bool TableHeader::onDivider(const QPoint &pos) const
{
    const int along = orientation() == Qt::Horizontal ? pos.x() : pos.y();
    const int section = logicalIndexAt(pos);
    if (section < 0)
        return false;
    const int start = sectionViewportPosition(section);
    const int end = start + sectionSize(section);
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    return along - start < grip || end - along <= grip;
}

void TableHeader::mousePressEvent(QMouseEvent *event)
{
    m_resized = false;
    m_pressed = -1;
    if (event->button() == Qt::LeftButton && !onDivider(event->position().toPoint()))
        m_pressed = logicalIndexAt(event->position().toPoint());
    QHeaderView::mousePressEvent(event);
}

void TableHeader::mouseReleaseEvent(QMouseEvent *event)
{
    QHeaderView::mouseReleaseEvent(event);
    const int section = logicalIndexAt(event->position().toPoint());
    const bool swallow = m_swallowRelease;
    m_swallowRelease = false;
    if (event->button() != Qt::LeftButton || swallow || m_resized)
        return;
    if (section >= 0 && section == m_pressed)
        emit clicked(section);
    m_pressed = -1;
}

void TableHeader::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() != Qt::LeftButton || onDivider(pos)) {
        QHeaderView::mouseDoubleClickEvent(event);
        return;
    }
    // The second press of a double click: a click of its own, then the double click.
    const int section = logicalIndexAt(pos);
    m_swallowRelease = true;
    if (section >= 0)
        emit clicked(section);
    emit doubleClicked();
}

CatalogueView::CatalogueView(CatalogueModel *model, QWidget *parent)
    : QTableView(parent),
      m_model(model),
      m_header(new TableHeader(Qt::Horizontal, this)),
      m_numbers(new TableHeader(Qt::Vertical, this)),
      m_cellHint(new HintWindow(this)),
      m_hashSeed(size_t(QRandomGenerator::global()->generate64())),
      m_textMeasure([this](const QString &text) { return measuredWidth(text); })
{
    setObjectName(QStringLiteral("StringGrid1"));
    setAccessibleName(QStringLiteral("Catalogue table"));
    setHorizontalHeader(m_header);
    setVerticalHeader(m_numbers);
    setModel(model);
    setItemDelegate(new CellDelegate(this, this));

    m_header->setSectionResizeMode(QHeaderView::Interactive);
    m_header->setMinimumSectionSize(1);
    m_header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_header->setStretchLastSection(false);
    m_numbers->setSectionResizeMode(QHeaderView::Fixed);
    m_numbers->setMinimumSectionSize(1);
    m_numbers->setDefaultSectionSize(kRowHeight);
    m_numbers->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    setShowGrid(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setCornerButtonEnabled(true);

    // The corner holds the header of column 0: "#". A click on it is a header click.
    m_corner = findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
    if (auto *button = qobject_cast<QAbstractButton *>(m_corner)) {
        disconnect(button, nullptr, this, nullptr);
        button->setAccessibleName(QStringLiteral("#"));
        connect(button, &QAbstractButton::clicked, this, [this] { emit headerClicked(0); });
        button->installEventFilter(this);
    }
    m_header->viewport()->installEventFilter(this);
    m_numbers->viewport()->installEventFilter(this);

    connect(m_header, &TableHeader::clicked, this,
            [this](int section) { emit headerClicked(CatalogueModel::tableColumn(section)); });
    connect(m_header, &TableHeader::doubleClicked, this, [this] {
        hideCellHint();
        emit doubleClicked();
    });
    connect(m_numbers, &TableHeader::doubleClicked, this, [this] {
        hideCellHint();
        emit doubleClicked();
    });
    connect(m_header, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (!m_settingWidths)
            emit columnResizedByUser(CatalogueModel::tableColumn(section), size);
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (now == this && old && old != this && !isAncestorOf(old) && old->window() == window()
            && !m_enteringByPress) {
            m_entered = true;
            emit focusEntered();
        }
    });
}

int CatalogueView::cursorRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? CatalogueModel::tableRow(current.row()) : 0;
}

void CatalogueView::setCursorCell(int tableColumn, int tableRow)
{
    const QModelIndex index = m_model->index(CatalogueModel::modelRow(tableRow),
                                             CatalogueModel::modelColumn(tableColumn));
    if (index.isValid())
        setCurrentIndex(index);
}

void CatalogueView::commitPendingEdit()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

int CatalogueView::measuredWidth(const QString &text)
{
    if (!m_metrics || m_widthCacheFont != font()) {
        m_widthCache.clear();
        m_widthCacheFont = font();
        m_metrics.emplace(m_widthCacheFont);
    }
    // Keyed by a seeded 64-bit hash of the text: two texts of one table sharing a key is
    // as good as impossible, and the cache keeps no text alive.
    const size_t key = qHash(text, m_hashSeed);
    const auto it = m_widthCache.find(key);
    if (it != m_widthCache.end()) {
        if (it->pass != m_pass) {
            it->pass = m_pass;
            ++m_passTexts;
        }
        return it->width;
    }
    const int width = m_metrics->horizontalAdvance(text);
    m_widthCache.insert(key, MeasuredText{width, m_pass});
    ++m_passTexts;
    return width;
}

TextMeasure &CatalogueView::textMeasure()
{
    m_textMeasure.setFont(font());
    return m_textMeasure;
}

void CatalogueView::finishMeasuring()
{
    // A pass that measured nothing (the widths of the same texts found again) tells nothing
    // of which texts are gone.
    if (m_passTexts == 0)
        return;
    // Texts that this pass did not meet are gone from the table: once they are many,
    // they are dropped, so the cache follows the table instead of every table shown.
    if (m_widthCache.size() > 2 * m_passTexts + 4096) {
        for (auto it = m_widthCache.begin(); it != m_widthCache.end();) {
            if (it->pass != m_pass)
                it = m_widthCache.erase(it);
            else
                ++it;
        }
    }
    ++m_pass;
    m_passTexts = 0;
}

void CatalogueView::showWidths(const ColumnWidths &widths)
{
    m_settingWidths = true;
    // The number cells are drawn at least as wide as a marked number of the last row
    // needs in this font, so that they stay readable; the catalogue keeps its own width.
    m_numberWidth = std::max(1, widths[0]);
    const QString widest = QStringLiteral("V ") + QString::number(std::max(1, m_model->rowCount()));
    const int readable = m_numbers->fontMetrics().horizontalAdvance(widest)
        + 2 * m_numbers->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, m_numbers) + 2;
    m_numbers->setFixedWidth(std::max(m_numberWidth, readable));
    for (int c = 1; c < kColumnCount; ++c) {
        const int section = CatalogueModel::modelColumn(c);
        const int width = std::max(1, widths[static_cast<size_t>(c)]);
        if (m_header->sectionSize(section) != width)
            m_header->resizeSection(section, width);
    }
    m_settingWidths = false;
}

ColumnWidths CatalogueView::currentWidths() const
{
    ColumnWidths widths{};
    widths[0] = m_numberWidth;
    for (int c = 1; c < kColumnCount; ++c)
        widths[static_cast<size_t>(c)] = m_header->sectionSize(CatalogueModel::modelColumn(c));
    return widths;
}

void CatalogueView::reloadKeepingCursor()
{
    const QModelIndex current = currentIndex();
    const int row = current.row();
    const int column = current.column();
    const int vScroll = verticalScrollBar()->value();
    const int hScroll = horizontalScrollBar()->value();
    hideCellHint();
    m_model->reload();
    const int rows = m_model->rowCount();
    if (rows > 0) {
        const QModelIndex restore = m_model->index(
            std::clamp(row, 0, rows - 1), std::clamp(column, 0, m_model->columnCount() - 1));
        selectionModel()->setCurrentIndex(restore, QItemSelectionModel::ClearAndSelect);
    }
    verticalScrollBar()->setValue(vScroll);
    horizontalScrollBar()->setValue(hScroll);
}

void CatalogueView::hideCellHint()
{
    m_cellHint->hide();
    m_hintCell = QPersistentModelIndex();
}

void CatalogueView::setHintFont(const QFont &font)
{
    m_cellHint->setFont(font);
}

void CatalogueView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The first click of the pair has already moved the cursor.
    event->accept();
    hideCellHint();
    emit doubleClicked();
}

void CatalogueView::mouseMoveEvent(QMouseEvent *event)
{
    QTableView::mouseMoveEvent(event);
    updateCellHint(event->position().toPoint());
}

void CatalogueView::updateCellHint(const QPoint &viewportPos)
{
    const QModelIndex index = indexAt(viewportPos);
    if (index == m_hintCell && (index.isValid() || !m_cellHint->isVisible()))
        return; // still in the same cell
    m_cellHint->hide();
    m_hintCell = index;
    if (!index.isValid())
        return;
    const int row = index.row();
    const int column = index.column();
    const int rowHeight = rowViewportPosition(row) >= 0 ? this->rowHeight(row) : 0;
    const int columnWidth = this->columnWidth(column);
    const QString text = index.data().toString();
    if (rowHeight <= 0 || text.isEmpty())
        return;
    // The text fits when it needs one line no wider than the cell less its margins.
    const int margin = std::max(
        4, 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1));
    const QFontMetrics fm(m_cellHint->font());
    const int wrap = std::max(1, columnWidth - 4);
    const QRect needed = fm.boundingRect(QRect(0, 0, wrap, 1 << 20),
                                         Qt::AlignLeft | Qt::TextWordWrap, text);
    if (rowHeight >= needed.height() && columnWidth >= fm.horizontalAdvance(text) + margin)
        return;
    const QRect cell = visualRect(index);
    const QPoint corner = viewport()->mapToGlobal(cell.topLeft() + QPoint(2, 2));
    m_cellHint->setBackground(QApplication::palette().color(QPalette::ToolTipBase));
    m_cellHint->showText(text, corner, wrap);
}

void CatalogueView::keyPressEvent(QKeyEvent *event)
{
    notePressedKey(event);
    if (isTypedCharacter(event))
        emit characterTyped();
    QTableView::keyPressEvent(event);
}

void CatalogueView::keyReleaseEvent(QKeyEvent *event)
{
    QTableView::keyReleaseEvent(event);
    noteReleasedKey(event);
}

void CatalogueView::notePressedKey(const QKeyEvent *event)
{
    if (!event->isAutoRepeat())
        m_pressedKeys.insert(event->key());
}

void CatalogueView::noteReleasedKey(const QKeyEvent *event)
{
    // Only a key pressed here is the table's: the release of a key that chose a command
    // (a shortcut, a menu letter) while the table had the focus is no edit.
    if (!event->isAutoRepeat() && m_pressedKeys.remove(event->key()))
        emit keyReleased();
}

void CatalogueView::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    // The focus coming back with the window's activation is no entering.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        m_entered = true;
}

bool CatalogueView::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate)
        m_entered = false;
    return QTableView::event(event);
}

void CatalogueView::enterByPress()
{
    // The first click into the table (cells or headers) after another window was active
    // enters it, like focus coming from elsewhere in the window.
    if (m_entered)
        return;
    m_entered = true;
    m_enteringByPress = true;
    emit focusEntered();
}

void CatalogueView::mousePressEvent(QMouseEvent *event)
{
    enterByPress();
    QTableView::mousePressEvent(event); // may bring the focus as well: no second entering
    m_enteringByPress = false;
}

bool CatalogueView::viewportEvent(QEvent *event)
{
    // Leaving the cells for the headers or beyond closes the cell hint; a hint window that
    // pops up under the pointer is no leaving.
    if (event->type() == QEvent::Leave
        && !viewport()->rect().contains(viewport()->mapFromGlobal(QCursor::pos())))
        hideCellHint();
    return QTableView::viewportEvent(event);
}

void CatalogueView::contextMenuEvent(QContextMenuEvent *event)
{
    const QPoint global = event->globalPos();
    int column = -1;
    int row = -1;
    const QPoint inViewport = viewport()->mapFromGlobal(global);
    const QPoint inHeader = m_header->mapFromGlobal(global);
    const QPoint inNumbers = m_numbers->mapFromGlobal(global);
    if (m_corner && m_corner->isVisible()
        && m_corner->rect().contains(m_corner->mapFromGlobal(global))) {
        column = 0;
        row = 0;
    } else if (m_header->rect().contains(inHeader)) {
        const int section = m_header->logicalIndexAt(inHeader);
        if (section >= 0) {
            column = CatalogueModel::tableColumn(section);
            row = 0;
        }
    } else if (m_numbers->rect().contains(inNumbers)) {
        const int section = m_numbers->logicalIndexAt(inNumbers);
        if (section >= 0) {
            column = 0;
            row = CatalogueModel::tableRow(section);
        }
    } else if (viewport()->rect().contains(inViewport)) {
        const QModelIndex index = indexAt(inViewport);
        if (index.isValid()) {
            column = CatalogueModel::tableColumn(index.column());
            row = CatalogueModel::tableRow(index.row());
        }
    }
    event->accept();
    emit contextMenuAt(column, row, global);
}

bool CatalogueView::eventFilter(QObject *watched, QEvent *event)
{
    const bool onHeaders = watched == m_corner || watched == m_header->viewport()
        || watched == m_numbers->viewport();
    if (event->type() == QEvent::MouseButtonPress && onHeaders) {
        enterByPress();
        m_enteringByPress = false;
    }
    // The headers and the corner are the table's too: a right click there opens the
    // table's pop-up, not the window's behind it.
    if (event->type() == QEvent::ContextMenu && onHeaders) {
        contextMenuEvent(static_cast<QContextMenuEvent *>(event));
        return true;
    }
    if (watched == m_corner && event->type() == QEvent::Paint) {
        paintCorner(m_corner);
        return true;
    }
    if (watched == m_corner && event->type() == QEvent::MouseButtonDblClick
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The button takes the second press as a click of its own (clearing the sort
        // marks, sorting nothing); the double click toggles as on the other headers.
        hideCellHint();
        emit doubleClicked();
    }
    if (watched != m_corner && watched->isWidgetType()) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            notePressedKey(key);
            if (isTypedCharacter(key))
                emit characterTyped();
        } else if (event->type() == QEvent::KeyRelease) {
            noteReleasedKey(static_cast<QKeyEvent *>(event));
        }
    }
    return QTableView::eventFilter(watched, event);
}

void CatalogueView::paintCorner(QWidget *corner)
{
    QPainter painter(corner);
    QStyleOptionHeader option;
    option.initFrom(corner);
    option.rect = corner->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.text = m_model->catalogue().cell(0, 0);
    option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.orientation = Qt::Horizontal;
    corner->style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
}

} // namespace songrove
