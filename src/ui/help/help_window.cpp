#include "ui/help/help_window.h"

#include "core/help/help_rules.h"
#include "core/help/messages.h"
#include "core/textout/rich_text.h"
#include "ui/app/app_shell.h"
#include "ui/app/main_window.h"
#include "ui/common/dialogs.h"
#include "ui/common/hint_window.h"

#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace songrove {

using namespace help;

namespace {

// The answer area's characters, in pixels (the printed page's base size s).
constexpr int kAreaPixels = 13;

// A widget that keeps its place in the layout while hidden.
template <class W>
W *keepingPlace(W *widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
    return widget;
}

} // namespace

THelp::THelp(AppShell &shell)
    : QDialog(shell.mainWindow(),
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                  | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_shell(shell),
      m_listBox1(new QListWidget(this)),
      m_listBox2(keepingPlace(new QListWidget(this))),
      m_questionsLabel(keepingPlace(new QLabel(helpmsg::kSpecifyQuestionLabel, this))),
      m_questionLine(new QLabel(this)),
      m_answerLabel(keepingPlace(new QLabel(helpmsg::kAnswerLabel, this))),
      m_richEdit1(keepingPlace(new QTextEdit(this))),
      m_button1(new QPushButton(helpmsg::kOk, this)),
      m_button2(new QPushButton(helpmsg::kPrint, this)),
      m_listHint(new HintWindow(this))
{
    setObjectName(QStringLiteral("Help"));
    setWindowTitle(helpmsg::kHelpCaption);

    auto *chooseLabel = new QLabel(helpmsg::kChooseSubject, this);
    chooseLabel->setObjectName(QStringLiteral("Label1"));
    chooseLabel->setWordWrap(true);
    m_listBox1->setObjectName(QStringLiteral("ListBox1"));
    m_listBox1->setAccessibleName(helpmsg::kChooseSubject);
    m_listBox1->addItems(topicCaptions());
    m_questionsLabel->setObjectName(QStringLiteral("Label2"));
    m_listBox2->setObjectName(QStringLiteral("ListBox2"));
    m_listBox2->setAccessibleName(helpmsg::kSpecifyQuestionLabel);
    for (QListWidget *list : {m_listBox1, m_listBox2}) {
        list->setMouseTracking(true);
        list->viewport()->setMouseTracking(true);
        list->viewport()->installEventFilter(this);
        list->installEventFilter(this);
        // Scrolling brings another item under the pointer.
        connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, list] {
            hideListHint();
            const QPoint pos = list->viewport()->mapFromGlobal(QCursor::pos());
            if (list->viewport()->rect().contains(pos))
                pointAt(list, pos);
        });
        list->setTextElideMode(Qt::ElideRight);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    m_questionLine->setObjectName(QStringLiteral("Label4"));
    m_questionLine->setStyleSheet(QStringLiteral("color: navy;"));
    m_questionLine->setWordWrap(true);
    m_answerLabel->setObjectName(QStringLiteral("Label3"));
    m_richEdit1->setObjectName(QStringLiteral("RichEdit1"));
    m_richEdit1->setAccessibleName(helpmsg::kAnswerLabel);
    QFont areaFont = m_richEdit1->font();
    areaFont.setPixelSize(kAreaPixels);
    m_richEdit1->setFont(areaFont);
    m_richEdit1->document()->setDefaultFont(areaFont);
    m_dpi = m_richEdit1->logicalDpiY() > 0 ? m_richEdit1->logicalDpiY() : 96;
    m_button1->setObjectName(QStringLiteral("Button1"));
    m_button1->setDefault(true);
    m_button2->setObjectName(QStringLiteral("Button2"));
    m_button2->setEnabled(false);
    m_listHint->setObjectName(QStringLiteral("ListHint"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(chooseLabel, 0, 0);
    grid->addWidget(m_questionsLabel, 0, 1);
    grid->addWidget(m_listBox1, 1, 0);
    grid->addWidget(m_listBox2, 1, 1);
    grid->addWidget(m_questionLine, 2, 0, 1, 2);
    grid->addWidget(m_answerLabel, 3, 0, 1, 2);
    grid->addWidget(m_richEdit1, 4, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_button2);
    buttons->addWidget(m_button1);
    grid->addLayout(buttons, 5, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 2);
    grid->setRowStretch(4, 3);
    setFixedSize(620, 480);

    m_listBox2->hide();
    m_questionsLabel->hide();
    m_answerLabel->hide();
    m_richEdit1->hide();

    connect(m_listBox1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { ListBox1Click(m_listBox1->row(item)); });
    connect(m_listBox2, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { ListBox2Click(m_listBox2->row(item)); });
    // The arrow keys move through a list as clicks do (but not the focus coming in, which
    // makes a first item current).
    connect(m_listBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_keyIn == m_listBox1)
            ListBox1Click(row);
    });
    connect(m_listBox2, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_keyIn == m_listBox2)
            ListBox2Click(row);
    });
    connect(m_button1, &QPushButton::clicked, this, &QDialog::hide);
    connect(m_button2, &QPushButton::clicked, this, &THelp::Button2Click);

    m_hintDelay.setSingleShot(true);
    m_hintDelay.setInterval(kListHintDelayMs);
    connect(&m_hintDelay, &QTimer::timeout, this, [this] {
        if (!m_hintList || m_hintRow < 0 || !isActiveWindow())
            return;
        if (!HintSwitch::instance().hintsOn())
            return;
        QListWidgetItem *item = m_hintList->item(m_hintRow);
        if (!item)
            return;
        // The item as the list shows it: no wider than the list.
        QRect rect = m_hintList->visualItemRect(item);
        rect.setWidth(std::min(rect.width(), m_hintList->viewport()->width()));
        const int textWidth = m_hintList->fontMetrics().horizontalAdvance(item->text());
        const QPoint topLeft = m_hintList->viewport()->mapToGlobal(rect.topLeft());
        if (const auto at = listHintPosition(textWidth, rect, topLeft))
            m_listHint->showText(item->text(), *at, 0, kListHintShowMs);
    });
}

void THelp::showHelp()
{
    if (QWidget *owner = parentWidget())
        move(owner->geometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void THelp::showView(const HelpView &view)
{
    m_button2->setEnabled(true);
    m_answerLabel->show();
    m_richEdit1->show();
    m_answerLabel->setText(view.answerLabel);
    m_questionLine->setText(view.questionLine);
    // What the user typed into the area goes with the next click.
    m_richEdit1->setPlainText(view.answer);
}

void THelp::ListBox1Click(int row)
{
    if (row < 0 || row >= kTopicCount)
        return;
    m_topic = Topic(row);
    const HelpView view = chooseTopic(*m_topic, helpAddresses(m_shell.settings()));
    {
        const QSignalBlocker blocker(m_listBox2);
        m_listBox2->clear();
        m_listBox2->addItems(view.questions);
        m_listBox2->setCurrentRow(-1);
    }
    m_listBox2->setVisible(view.questionsShown);
    m_questionsLabel->setVisible(view.questionsShown);
    showView(view);
}

void THelp::ListBox2Click(int row)
{
    if (!m_topic || row < 0 || row >= m_listBox2->count())
        return;
    showView(chooseQuestion(*m_topic, row, helpAddresses(m_shell.settings())));
}

void THelp::Button2Click()
{
    if (!m_button2->isEnabled())
        return;
    const textout::RichText page = helpPrintPage(m_questionLine->text(), m_richEdit1->toPlainText(),
                                                 kAreaPixels, m_dpi);
    // A fresh document for every print: two prints are two equal pages.
    QTextDocument document;
    document.setDefaultFont(m_richEdit1->document()->defaultFont());
    textout::fillDocument(document, page, m_dpi);

    const textout::PrinterSource source = m_printer ? m_printer : textout::defaultPrinter();
    auto printer = source();
    std::optional<textout::Failure> failure;
    if (const auto *none = std::get_if<textout::Failure>(&printer))
        failure = *none;
    else
        failure = textout::printDocument(document, *std::get<std::unique_ptr<QPrinter>>(printer),
                                         m_dpi);
    if (failure) {
        const QString text = failure->kind == textout::Failure::Kind::NoPrinter
            ? failure->message
            : helpmsg::kPrintFailed;
        m_shell.dialogs().message(this, text, windowTitle(), QMessageBox::Ok,
                                  MessageIcon::Critical);
        return;
    }
    emit printed();
}

void THelp::pointAt(QListWidget *list, const QPoint &pos)
{
    QListWidgetItem *item = list->itemAt(pos);
    const int row = item ? list->row(item) : -1;
    if (list == m_hintList && row == m_hintRow)
        return;
    hideListHint();
    m_hintList = list;
    m_hintRow = row;
    if (row >= 0)
        m_hintDelay.start();
}

void THelp::hideListHint()
{
    m_hintDelay.stop();
    m_listHint->hide();
    m_hintList = nullptr;
    m_hintRow = -1;
}

bool THelp::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_listBox1 || watched == m_listBox2)) {
        // The list handles the key here, knowing that a key moves its current item.
        m_keyIn = static_cast<QListWidget *>(watched);
        watched->event(event);
        m_keyIn = nullptr;
        return true;
    }
    for (QListWidget *list : {m_listBox1, m_listBox2}) {
        if (watched != list->viewport())
            continue;
        switch (event->type()) {
        case QEvent::MouseMove:
            pointAt(list, static_cast<QMouseEvent *>(event)->position().toPoint());
            break;
        case QEvent::Leave:
            if (!list->viewport()->rect().contains(list->viewport()->mapFromGlobal(QCursor::pos())))
                hideListHint();
            break;
        case QEvent::ToolTip:
            return true; // the list's own hint is the one above
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void THelp::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        hideListHint();
    QDialog::changeEvent(event);
}

} // namespace songrove
