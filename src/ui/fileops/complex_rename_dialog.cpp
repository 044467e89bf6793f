#include "ui/fileops/complex_rename_dialog.h"

#include "core/fileops/messages.h"
#include "ui/common/window_placement.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace songrove {

using fileops::ComplexPart;

namespace {

constexpr int kPartRole = Qt::UserRole;
constexpr int kWarningMs = 2502;
constexpr char16_t kForbiddenTyped[] = u"\\/:*?\"<>|";

} // namespace

TForm6::TForm6(QWidget *owner)
    : QDialog(owner,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint),
      m_viberi(new QListWidget(this)),
      m_staticText1(new QLabel(this)),
      m_edit1(new QLineEdit(this)),
      m_comboBox1(new QComboBox(this)),
      m_rg1(new QGroupBox(QStringLiteral("What will be added"), this)),
      m_r1(new QRadioButton(QStringLiteral("Date"), m_rg1)),
      m_r2(new QRadioButton(QStringLiteral("Time"), m_rg1)),
      m_r3(new QRadioButton(QStringLiteral("Date and time"), m_rg1)),
      m_comboBox2(new QComboBox(this)),
      m_radioGroup1(new QGroupBox(QStringLiteral("What files"), this)),
      m_all(new QRadioButton(QStringLiteral("All"), m_radioGroup1)),
      m_onlyChecked(new QRadioButton(QStringLiteral("Only checked"), m_radioGroup1)),
      m_label1(new QLabel(this)),
      m_timer1(new QTimer(this)),
      m_button1(new QPushButton(QStringLiteral("Up"), this)),
      m_button2(new QPushButton(QStringLiteral("Down"), this)),
      m_button3(new QPushButton(QStringLiteral("Start renaming"), this)),
      m_button4(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Complex rename of files from your table"));
    m_viberi->setObjectName(QStringLiteral("viberi"));
    m_viberi->setAccessibleName(QStringLiteral("Parts of the new name"));
    for (ComplexPart part : fileops::kDefaultPartOrder)
        addPart(part);
    m_viberi->setFixedHeight(m_viberi->sizeHintForRow(0) * fileops::kDefaultPartOrder.size()
                             + 2 * m_viberi->frameWidth() + 4);

    m_staticText1->setObjectName(QStringLiteral("StaticText1"));
    m_staticText1->setWordWrap(true);
    m_staticText1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_staticText1->setFrameShape(QFrame::StyledPanel);
    m_staticText1->setMinimumSize(260, 96);
    m_edit1->setObjectName(QStringLiteral("Edit1"));
    m_edit1->setAccessibleName(QStringLiteral("Your string"));
    m_comboBox1->setObjectName(QStringLiteral("ComboBox1"));
    m_comboBox1->setAccessibleName(QStringLiteral("Choose from list"));
    m_comboBox1->addItems(fileops::complexPhrases());
    m_comboBox1->setMaxVisibleItems(10);
    m_comboBox1->setCurrentIndex(-1);
    m_rg1->setObjectName(QStringLiteral("rg1"));
    m_r1->setObjectName(QStringLiteral("r1"));
    m_r2->setObjectName(QStringLiteral("r2"));
    m_r3->setObjectName(QStringLiteral("r3"));
    auto *dateTime = new QHBoxLayout(m_rg1);
    dateTime->addWidget(m_r1);
    dateTime->addWidget(m_r2);
    dateTime->addWidget(m_r3);
    m_r3->setChecked(true);

    m_comboBox2->setObjectName(QStringLiteral("ComboBox2"));
    m_comboBox2->setAccessibleName(QStringLiteral("Between components of name"));
    m_comboBox2->addItems(fileops::separatorLabels());
    m_comboBox2->setCurrentIndex(-1);
    auto *separatorLabel = new QLabel(QStringLiteral("Between components of name"), this);
    separatorLabel->setBuddy(m_comboBox2);

    m_radioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto *files = new QHBoxLayout(m_radioGroup1);
    files->addWidget(m_all);
    files->addWidget(m_onlyChecked);
    m_all->setChecked(true);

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
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setWordWrap(true);
    m_label1->setMinimumHeight(m_label1->fontMetrics().height() * 2);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(kWarningMs);

    m_button1->setObjectName(QStringLiteral("Button1"));
    m_button1->setToolTip(QStringLiteral("Переместить строку на один пункт вверх"));
    m_button1->setEnabled(false);
    m_button2->setObjectName(QStringLiteral("Button2"));
    m_button2->setToolTip(QStringLiteral("Переместить строку на один пункт вниз"));
    m_button3->setObjectName(QStringLiteral("Button3"));
    m_button3->setDefault(true);
    m_button4->setObjectName(QStringLiteral("Button4"));

    auto *upDown = new QVBoxLayout;
    upDown->addWidget(m_button1);
    upDown->addWidget(m_button2);
    upDown->addStretch();
    auto *inputs = new QVBoxLayout;
    inputs->addWidget(m_staticText1, 1);
    inputs->addWidget(m_edit1);
    inputs->addWidget(m_comboBox1);
    inputs->addWidget(m_rg1);
    inputs->addWidget(m_label1);
    auto *grid = new QGridLayout;
    grid->addWidget(heading, 0, 0, 1, 3);
    grid->addWidget(m_viberi, 1, 0, Qt::AlignTop);
    grid->addLayout(upDown, 1, 1);
    grid->addLayout(inputs, 1, 2);
    auto *separator = new QHBoxLayout;
    separator->addWidget(separatorLabel);
    separator->addWidget(m_comboBox2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_button3);
    buttons->addWidget(m_button4);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(separator);
    layout->addWidget(m_radioGroup1);
    layout->addWidget(remark);
    layout->addLayout(buttons);

    connect(m_viberi, &QListWidget::itemClicked, this, &TForm6::viberiClick);
    connect(m_viberi, &QListWidget::currentRowChanged, this, &TForm6::viberiClick);
    connect(m_viberi, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (item == m_viberi->currentItem())
            viberiClick();
        if (!m_applying)
            emit optionsChanged();
    });
    const auto changed = [this] {
        if (!m_applying)
            emit optionsChanged();
    };
    for (QRadioButton *r : {m_r1, m_r2, m_r3, m_all, m_onlyChecked})
        connect(r, &QRadioButton::toggled, this, changed);
    connect(m_comboBox1, &QComboBox::currentIndexChanged, this, changed);
    connect(m_comboBox2, &QComboBox::currentIndexChanged, this, changed);
    connect(m_edit1, &QLineEdit::textChanged, this, changed);
    connect(m_button1, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(m_button2, &QPushButton::clicked, this, [this] { moveSelected(+1); });
    connect(m_edit1, &QLineEdit::textEdited, this, &TForm6::Edit1Change);
    connect(m_timer1, &QTimer::timeout, this, &TForm6::Timer1Timer);
    connect(m_button3, &QPushButton::clicked, this, &TForm6::startRenaming);
    connect(m_button4, &QPushButton::clicked, this, &TForm6::cancelled);
    setOptions(ComplexRenameOptions{});
}

QListWidgetItem *TForm6::addPart(ComplexPart part)
{
    auto *item = new QListWidgetItem(fileops::partText(part), m_viberi);
    item->setData(kPartRole, static_cast<int>(part));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    return item;
}

ComplexPart TForm6::partAt(int row) const
{
    return static_cast<ComplexPart>(m_viberi->item(row)->data(kPartRole).toInt());
}

ComplexRenameOptions TForm6::options() const
{
    ComplexRenameOptions o;
    for (int i = 0; i < m_viberi->count(); ++i)
        o.parts[static_cast<size_t>(i)] = m_viberi->item(i)->checkState() == Qt::Checked;
    o.dateTime = m_r1->isChecked() ? RenameDateTime::Date
        : m_r2->isChecked()        ? RenameDateTime::Time
                                   : RenameDateTime::DateAndTime;
    o.whatFiles = m_onlyChecked->isChecked() ? RenameFiles::OnlyChecked : RenameFiles::All;
    o.phraseItem = m_comboBox1->currentIndex();
    o.separatorItem = m_comboBox2->currentIndex();
    o.userString = m_edit1->text();
    return o;
}

void TForm6::setOptions(const ComplexRenameOptions &o)
{
    m_applying = true;
    const QSignalBlocker block(m_viberi);
    for (int i = 0; i < m_viberi->count(); ++i)
        m_viberi->item(i)->setCheckState(o.parts[static_cast<size_t>(i)] ? Qt::Checked
                                                                         : Qt::Unchecked);
    (o.dateTime == RenameDateTime::Date       ? m_r1
         : o.dateTime == RenameDateTime::Time ? m_r2
                                              : m_r3)
        ->setChecked(true);
    (o.whatFiles == RenameFiles::OnlyChecked ? m_onlyChecked : m_all)->setChecked(true);
    m_comboBox1->setCurrentIndex(o.phraseItem);
    m_comboBox2->setCurrentIndex(o.separatorItem);
    m_edit1->setText(o.userString);
    m_applying = false;
}

fileops::ComplexChoice TForm6::choice() const
{
    const ComplexRenameOptions o = options();
    fileops::ComplexChoice c = fileops::complexChoiceFrom(o);
    for (int i = 0; i < m_viberi->count(); ++i)
        c.order[static_cast<size_t>(i)] = partAt(i);
    return c;
}

void TForm6::showCentred()
{
    showCentredOnOwner(this);
}

void TForm6::showEvent(QShowEvent *event)
{
    // Every activation starts at the first position, with its input controls hidden.
    {
        const QSignalBlocker block(m_viberi);
        m_viberi->setCurrentRow(0);
    }
    m_staticText1->setText(fileops::partExplanation(ComplexPart::InitialName));
    m_edit1->hide();
    m_comboBox1->hide();
    m_rg1->hide();
    QDialog::showEvent(event);
}

void TForm6::viberiClick()
{
    const int row = m_viberi->currentRow();
    if (row < 0)
        return;
    const ComplexPart part = partAt(row);
    const bool checked = m_viberi->item(row)->checkState() == Qt::Checked;
    m_staticText1->setText(fileops::partExplanation(part));
    QWidget *input = part == ComplexPart::UserString ? static_cast<QWidget *>(m_edit1)
        : part == ComplexPart::Phrase                ? static_cast<QWidget *>(m_comboBox1)
        : part == ComplexPart::DateTime              ? static_cast<QWidget *>(m_rg1)
                                                     : nullptr;
    for (QWidget *w : {static_cast<QWidget *>(m_edit1), static_cast<QWidget *>(m_comboBox1),
                       static_cast<QWidget *>(m_rg1)}) {
        w->setVisible(w == input);
        w->setEnabled(w == input && checked);
    }
    if (input == m_edit1 && checked)
        m_edit1->setFocus();
    m_button1->setEnabled(row > 0);
    m_button2->setEnabled(row < m_viberi->count() - 1);
}

void TForm6::moveSelected(int step)
{
    const int row = m_viberi->currentRow();
    const int to = row + step;
    if (row < 0 || to < 0 || to >= m_viberi->count())
        return;
    {
        const QSignalBlocker block(m_viberi);
        QListWidgetItem *item = m_viberi->takeItem(row);
        m_viberi->insertItem(to, item);
        m_viberi->setCurrentRow(to);
    }
    viberiClick();
    emit optionsChanged(); // the check marks are kept by position
}

void TForm6::Edit1Change(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    int caret = m_edit1->cursorPosition();
    const int typedCaret = caret;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (QStringView(kForbiddenTyped).contains(text[i])) {
            if (i < typedCaret)
                --caret;
            continue;
        }
        clean += text[i];
    }
    if (clean.size() == text.size())
        return;
    // The caret stays where the character was; the clipboard is not touched.
    m_edit1->setText(clean);
    m_edit1->setCursorPosition(caret);
    m_label1->setText(fileopsmsg::kForbiddenCharacters);
    m_label1->setStyleSheet(QStringLiteral("color: yellow; background: red;"));
    m_timer1->start();
}

void TForm6::Timer1Timer()
{
    m_timer1->stop();
    m_label1->clear();
    m_label1->setStyleSheet(QString());
}

} // namespace songrove
