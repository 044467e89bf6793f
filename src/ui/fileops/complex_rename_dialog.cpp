/*
 * Lets the user compose a new file name from a list of parts that can be ticked and reordered,
 * with one input shown at a time for the chosen part. Choosing, ticking or moving a part leads to
 * showChosenPart(), which picks the explanation, the input page and the state of Up and Down. One
 * binding carries the persisted values between the controls and ComplexRenameOptions, while
 * m_applying keeps a programmatic load from being reported as a user's change. choice() adds the
 * row order, which the options do not hold.
 */
#include "ui/fileops/complex_rename_dialog.h"

#include "core/fileops/messages.h"
#include "ui/common/radio_focus.h"
#include "ui/common/window_placement.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace songrove {

using fileops::ComplexPart;

namespace {

// Each list item carries its ComplexPart under this role, so a part is still known after its row
// has moved.
constexpr int kPartRole = Qt::UserRole;
// How long the warning stays after the last rejected character; each further one starts the time
// again.
constexpr int kWarningMs = 2502;
// The width of the explanation and the warning beside the list.
constexpr int kExplanationWidth = 300;
constexpr char16_t kForbiddenTyped[] = u"\\/:*?\"<>|";

} // namespace

// The order of the body matters: the list is filled before its row height is read, the bindings
// are made before connectChanges() walks them, and the default options are loaded last.
TForm6::TForm6(QWidget *owner)
    : QDialog(owner,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint),
      m_parts(new QListWidget(this)),
      m_explanation(new QLabel(this)),
      m_userString(new QLineEdit(this)),
      m_phrases(new QComboBox(this)),
      m_dateTimeBox(new QGroupBox(QStringLiteral("What will be added"), this)),
      m_dateTime(new QButtonGroup(this)),
      m_separators(new QComboBox(this)),
      m_whatFiles(new QButtonGroup(this)),
      m_warning(new QLabel(this)),
      m_warningTimer(new QTimer(this)),
      m_up(new QPushButton(QStringLiteral("Up"), this)),
      m_down(new QPushButton(QStringLiteral("Down"), this)),
      m_start(new QPushButton(QStringLiteral("Start renaming"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Complex rename of files from your table"));
    m_parts->setObjectName(QStringLiteral("viberi"));
    m_parts->setAccessibleName(QStringLiteral("Parts of the new name"));
    for (ComplexPart part : fileops::kDefaultPartOrder)
        addPart(part);
    // Room for all rows without scrolling: the first row's height times the number of parts, plus
    // the frame at top and bottom and 4 spare pixels. For instance, 5 rows of 20 with a frame of 1
    // give 100 + 2 + 4 = 106.
    m_parts->setFixedHeight(m_parts->sizeHintForRow(0) * fileops::kDefaultPartOrder.size()
                            + 2 * m_parts->frameWidth() + 4);

    m_explanation->setObjectName(QStringLiteral("StaticText1"));
    m_explanation->setWordWrap(true);
    m_explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_explanation->setFrameShape(QFrame::StyledPanel);
    // One size for every explanation: as high as the longest needs at the fixed width.
    m_explanation->setFixedWidth(kExplanationWidth);
    int explanationHeight = 0;
    for (ComplexPart part : fileops::kDefaultPartOrder) {
        m_explanation->setText(fileops::partExplanation(part));
        explanationHeight = std::max(explanationHeight,
                                     m_explanation->heightForWidth(kExplanationWidth));
    }
    m_explanation->setFixedHeight(explanationHeight);
    m_userString->setObjectName(QStringLiteral("Edit1"));
    m_userString->setAccessibleName(QStringLiteral("Your string"));
    m_phrases->setObjectName(QStringLiteral("ComboBox1"));
    m_phrases->setAccessibleName(QStringLiteral("Choose from list"));
    m_phrases->addItems(fileops::complexPhrases());
    m_phrases->setMaxVisibleItems(10);
    // Adding items to an empty combo box chooses the first one, so the choice is taken back.
    m_phrases->setCurrentIndex(-1);
    m_dateTimeBox->setObjectName(QStringLiteral("rg1"));
    auto *dateTime = new QHBoxLayout(m_dateTimeBox);
    const std::pair<RenameDateTime, const char *> dateTimeItems[] = {
        {RenameDateTime::Date, "Date"},
        {RenameDateTime::Time, "Time"},
        {RenameDateTime::DateAndTime, "Date and time"},
    };
    for (const auto &[value, caption] : dateTimeItems) {
        auto *button = new QRadioButton(QString::fromUtf8(caption), m_dateTimeBox);
        button->setObjectName(QStringLiteral("r%1").arg(static_cast<int>(value) + 1));
        // The button id is the enum's number, which is what the binding reads and writes.
        m_dateTime->addButton(button, static_cast<int>(value));
        dateTime->addWidget(button);
    }
    m_dateTime->button(static_cast<int>(RenameDateTime::DateAndTime))->setChecked(true);
    tabToCheckedItem(m_dateTime);

    m_separators->setObjectName(QStringLiteral("ComboBox2"));
    m_separators->setAccessibleName(QStringLiteral("Between components of name"));
    m_separators->addItems(fileops::separatorLabels());
    m_separators->setCurrentIndex(-1);
    auto *separatorLabel = new QLabel(QStringLiteral("Between components of name"), this);
    separatorLabel->setBuddy(m_separators);

    auto *whatFilesBox = new QGroupBox(QStringLiteral("What files"), this);
    whatFilesBox->setObjectName(QStringLiteral("RadioGroup1"));
    auto *files = new QHBoxLayout(whatFilesBox);
    const std::pair<RenameFiles, const char *> whatFilesItems[] = {
        {RenameFiles::All, "All"},
        {RenameFiles::OnlyChecked, "Only checked"},
    };
    for (const auto &[value, caption] : whatFilesItems) {
        auto *button = new QRadioButton(QString::fromUtf8(caption), whatFilesBox);
        m_whatFiles->addButton(button, static_cast<int>(value));
        files->addWidget(button);
    }
    m_whatFiles->button(static_cast<int>(RenameFiles::All))->setChecked(true);
    tabToCheckedItem(m_whatFiles);

    auto *heading = new QLabel(QStringLiteral("Choose parts of new names of your files will "
                                              "consist and in what order they will follow"),
                               this);
    heading->setWordWrap(true);
    heading->setStyleSheet(QStringLiteral("color: blue;"));
    auto *remark = new QLabel(
        QStringLiteral("The remark: if the name of file in a result will turn out more "
                       "than 255 symbols, all superfluous symbols will be rejected. "),
        this);
    remark->setObjectName(QStringLiteral("StaticText2"));
    remark->setWordWrap(true);
    m_warning->setObjectName(QStringLiteral("Label1"));
    m_warning->setWordWrap(true);
    m_warning->setFixedWidth(kExplanationWidth);
    // The text is put in just long enough to measure its height, so that the warning can appear
    // later without moving the layout.
    m_warning->setText(fileopsmsg::kForbiddenCharacters);
    m_warning->setFixedHeight(m_warning->heightForWidth(kExplanationWidth));
    m_warning->clear();
    m_warningTimer->setObjectName(QStringLiteral("Timer1"));
    m_warningTimer->setInterval(kWarningMs);

    m_up->setObjectName(QStringLiteral("Button1"));
    m_up->setToolTip(QStringLiteral("Переместить строку на один пункт вверх"));
    m_up->setEnabled(false);
    m_down->setObjectName(QStringLiteral("Button2"));
    m_down->setToolTip(QStringLiteral("Переместить строку на один пункт вниз"));
    m_start->setObjectName(QStringLiteral("Button3"));
    m_start->setDefault(true);
    m_cancel->setObjectName(QStringLiteral("Button4"));

    auto *upDown = new QVBoxLayout;
    upDown->addWidget(m_up);
    upDown->addWidget(m_down);
    upDown->addStretch();
    // The chosen part's input, one at a time in a place of one size (an empty page for the
    // parts without one).
    m_input = new QStackedWidget(this);
    // Page 0 is the empty one; resetToFirstPart() and showChosenPart() rely on that position.
    m_input->addWidget(new QWidget(m_input));
    for (QWidget *input : {static_cast<QWidget *>(m_userString), static_cast<QWidget *>(m_phrases),
                           static_cast<QWidget *>(m_dateTimeBox)}) {
        // Each input gets a page of its own and becomes its child through the layout, so
        // showChosenPart() can find the page as the input's parent.
        auto *page = new QWidget(m_input);
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        pageLayout->addWidget(input);
        pageLayout->addStretch();
        m_input->addWidget(page);
    }
    auto *inputs = new QVBoxLayout;
    inputs->addWidget(m_explanation);
    inputs->addWidget(m_input);
    inputs->addWidget(m_warning);
    inputs->addStretch();
    auto *grid = new QGridLayout;
    grid->addWidget(heading, 0, 0, 1, 3);
    grid->addWidget(m_parts, 1, 0, Qt::AlignTop);
    grid->addLayout(upDown, 1, 1);
    grid->addLayout(inputs, 1, 2);
    auto *separator = new QHBoxLayout;
    separator->addWidget(separatorLabel);
    separator->addWidget(m_separators, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(separator);
    layout->addWidget(whatFilesBox);
    layout->addWidget(remark);
    layout->addLayout(buttons);
    // Nothing the dialog shows changes its size.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The persisted values, each once: the check marks by list position (the order itself
    // is not kept), the two choices, the two lists' items and the user's string.
    using Options = ComplexRenameOptions;
    m_binding.bind(settingsField<&Settings::complexRename, &Options::parts>(),
                   std::function([this](const std::array<bool, kRenamePartCount> &parts) {
                       // Without the block each changed mark would send itemChanged, and the
                       // handler below would run showChosenPart() for the current row, which can
                       // take the focus.
                       const QSignalBlocker block(m_parts);
                       for (int i = 0; i < m_parts->count(); ++i)
                           m_parts->item(i)->setCheckState(
                               parts[static_cast<size_t>(i)] ? Qt::Checked : Qt::Unchecked);
                   }),
                   std::function([this] {
                       std::array<bool, kRenamePartCount> parts{};
                       // The index is the row, not the part: if the second row is ticked, parts[1]
                       // is true whichever part stands there. The list must not have more rows
                       // than kRenamePartCount.
                       for (int i = 0; i < m_parts->count(); ++i)
                           parts[static_cast<size_t>(i)] = m_parts->item(i)->checkState()
                               == Qt::Checked;
                       return parts;
                   }));
    m_binding.bind(m_dateTime, settingsField<&Settings::complexRename, &Options::dateTime>());
    m_binding.bind(m_whatFiles, settingsField<&Settings::complexRename, &Options::whatFiles>());
    m_binding.bindItem(m_phrases, settingsField<&Settings::complexRename, &Options::phraseItem>());
    m_binding.bindItem(m_separators,
                       settingsField<&Settings::complexRename, &Options::separatorItem>());
    m_binding.bind(m_userString, settingsField<&Settings::complexRename, &Options::userString>());

    // Both signals are needed: resetToFirstPart() makes row 0 current silently, so a click on it
    // then changes no row and sends itemClicked alone.
    connect(m_parts, &QListWidget::itemClicked, this, &TForm6::showChosenPart);
    connect(m_parts, &QListWidget::currentRowChanged, this, &TForm6::showChosenPart);
    // For another item, setCurrentItem() leads to showChosenPart() through currentRowChanged; for
    // the current one no row changes, so it is called directly, to enable or disable the input
    // with the mark.
    connect(m_parts, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        // Ticking an item chooses it, as a click on its text does.
        if (item != m_parts->currentItem() && !m_applying)
            m_parts->setCurrentItem(item);
        else if (item == m_parts->currentItem())
            showChosenPart();
        // The list's entry in the binding has no change hook, so its ticks are reported here.
        if (!m_applying)
            emit optionsChanged();
    });
    m_binding.connectChanges(this, [this] {
        if (!m_applying)
            emit optionsChanged();
    });
    connect(m_up, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { moveSelected(+1); });
    connect(m_userString, &QLineEdit::textEdited, this, &TForm6::userStringEdited);
    connect(m_warningTimer, &QTimer::timeout, this, &TForm6::clearWarning);
    connect(m_start, &QPushButton::clicked, this, &TForm6::startRenaming);
    connect(m_cancel, &QPushButton::clicked, this, &TForm6::reject);
    setOptions(ComplexRenameOptions{});
}

// Constructing the item with the list as parent appends it and gives the list its ownership. The
// flags leave out dragging and editing, so rows change places only through moveSelected().
QListWidgetItem *TForm6::addPart(ComplexPart part)
{
    auto *item = new QListWidgetItem(fileops::partText(part), m_parts);
    item->setData(kPartRole, static_cast<int>(part));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    return item;
}

// `row` must be a row of the list, as item() returns null outside it.
ComplexPart TForm6::partAt(int row) const
{
    return static_cast<ComplexPart>(m_parts->item(row)->data(kPartRole).toInt());
}

// The marks come by row, so the result has its full meaning only together with the present order,
// which choice() supplies.
ComplexRenameOptions TForm6::options() const
{
    Settings settings;
    m_binding.take(settings);
    return settings.complexRename;
}

void TForm6::setOptions(const ComplexRenameOptions &options)
{
    // Raised around show() because setting a control sends the same change signals as the user
    // does.
    m_applying = true;
    Settings settings;
    settings.complexRename = options;
    m_binding.show(settings);
    m_applying = false;
}

// Combines the options with the part standing in each row, top to bottom. After the part of row 2
// is moved up, order[1] holds that part and order[2] the one it displaced.
fileops::ComplexChoice TForm6::choice() const
{
    const ComplexRenameOptions o = options();
    fileops::ComplexChoice c = fileops::complexChoiceFrom(o);
    for (int i = 0; i < m_parts->count(); ++i)
        c.order[static_cast<size_t>(i)] = partAt(i);
    return c;
}

void TForm6::showCentred()
{
    showCentredOnOwner(this);
}

void TForm6::resetToFirstPart()
{
    // The first position chosen, with its input controls hidden; Up and Down as they were.
    {
        // The block keeps currentRowChanged from reaching showChosenPart(), which would open the
        // part's input and set Up and Down.
        const QSignalBlocker block(m_parts);
        m_parts->setCurrentRow(0);
    }
    m_explanation->setText(fileops::partExplanation(ComplexPart::InitialName));
    m_input->setCurrentIndex(0);
}

void TForm6::showEvent(QShowEvent *event)
{
    // Runs at each show event, so a choice from the last showing does not linger.
    resetToFirstPart();
    QDialog::showEvent(event);
}

bool TForm6::event(QEvent *event)
{
    // Every activation starts afresh: a hand-over from another window of the program, as
    // after a click into the table and the menu item again, not a return from a message.
    if (event->type() == QEvent::WindowActivate && isVisible()
        && m_focusHistory->handedOverTo(this))
        resetToFirstPart();
    return QDialog::event(event);
}

// Cancel comes here, and so do Escape and the close box, which QDialog turns into reject(). The
// dialog is already hidden when cancelled() goes out.
void TForm6::reject()
{
    QDialog::reject();
    emit cancelled();
}

// Brings the right side and the buttons in line with the current row and its mark; it does nothing
// while no row is current.
void TForm6::showChosenPart()
{
    const int row = m_parts->currentRow();
    if (row < 0)
        return;
    const ComplexPart part = partAt(row);
    const bool checked = m_parts->item(row)->checkState() == Qt::Checked;
    m_explanation->setText(fileops::partExplanation(part));
    QWidget *input = part == ComplexPart::UserString ? static_cast<QWidget *>(m_userString)
        : part == ComplexPart::Phrase                ? static_cast<QWidget *>(m_phrases)
        : part == ComplexPart::DateTime              ? static_cast<QWidget *>(m_dateTimeBox)
                                                     : nullptr;
    m_input->setCurrentWidget(input ? input->parentWidget() : m_input->widget(0));
    // An input is enabled only while its own part is chosen and ticked; an unticked part shows its
    // input greyed.
    for (QWidget *w : {static_cast<QWidget *>(m_userString), static_cast<QWidget *>(m_phrases),
                       static_cast<QWidget *>(m_dateTimeBox)})
        w->setEnabled(w == input && checked);
    // This follows the enabling loop, as a disabled edit cannot take the focus.
    if (input == m_userString && checked)
        m_userString->setFocus();
    // With 5 rows, row 0 gives Down only, row 4 Up only and the rows between both.
    m_up->setEnabled(row > 0);
    m_down->setEnabled(row < m_parts->count() - 1);
}

void TForm6::moveSelected(int step)
{
    const int row = m_parts->currentRow();
    const int to = row + step;
    if (row < 0 || to < 0 || to >= m_parts->count())
        return;
    {
        // Taking the item out shifts the current row for a moment; unblocked, showChosenPart()
        // would run for another part.
        const QSignalBlocker block(m_parts);
        // takeItem() gives up ownership and insertItem() takes it back. The target needs no
        // correction for the removed row: moving row 2 down takes it out, the old row 3 becomes
        // row 2, and inserting at 3 puts the item after it.
        QListWidgetItem *item = m_parts->takeItem(row);
        m_parts->insertItem(to, item);
        m_parts->setCurrentRow(to);
    }
    showChosenPart();
    emit optionsChanged(); // the check marks are kept by position
}

// Filters the user's text after each edit. textEdited is not sent by setText(), so writing the
// cleaned text below does not come back here.
void TForm6::userStringEdited(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    int caret = m_userString->cursorPosition();
    const int typedCaret = caret;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (QStringView(kForbiddenTyped).contains(text[i])) {
            // Only characters removed before the caret shift it: pasting "a:b" into an empty edit
            // leaves the caret at 3, the colon at index 1 lowers it to 2, and the text becomes
            // "ab".
            if (i < typedCaret)
                --caret;
            continue;
        }
        clean += text[i];
    }
    if (clean.size() == text.size())
        return;
    // The caret stays where the character was; the clipboard is not touched.
    m_userString->setText(clean);
    // setText() moves the caret to the end, so it is placed afterwards.
    m_userString->setCursorPosition(caret);
    m_warning->setText(fileopsmsg::kForbiddenCharacters);
    m_warning->setStyleSheet(QStringLiteral("color: yellow; background: red;"));
    m_warningTimer->start();
}

void TForm6::clearWarning()
{
    // The timer repeats, so it is stopped here after its first timeout.
    m_warningTimer->stop();
    m_warning->clear();
    m_warning->setStyleSheet(QString());
}

} // namespace songrove
