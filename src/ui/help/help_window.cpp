/*
 * Shows help as two linked lists and an answer area. A topic picked by click or key goes to
 * topicChosen, which refills the question list; a picked question goes to questionChosen; both get
 * a HelpView from the rules and hand it to showView. Printing takes the text that is then on the
 * screen, not the stored view. Beside this, the event filter follows the pointer over the lists
 * and, after a delay, shows an item's text in a hint window; m_hintList and m_hintRow hold the
 * item that the delay is running for.
 */
#include "ui/help/help_window.h"

#include "core/help/help_rules.h"
#include "core/help/messages.h"
#include "core/textout/rich_text.h"
#include "ui/app/app_shell.h"
#include "ui/app/main_window.h"
#include "ui/common/dialogs.h"
#include "ui/common/hint_window.h"
#include "ui/common/window_placement.h"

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
    // Without this the grid would shift and resize its other cells whenever the question list is
    // hidden or shown. sizePolicy() returns a copy, so the changed policy has to be set back.
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
    return widget;
}

} // namespace

THelp::THelp(AppShell &shell)
    : QDialog(shell.mainWindow(), kFixedDialogFlags),
      m_shell(shell),
      m_topics(new QListWidget(this)),
      m_questions(keepingPlace(new QListWidget(this))),
      m_questionsLabel(keepingPlace(new QLabel(helpmsg::kSpecifyQuestionLabel, this))),
      m_questionLine(new QLabel(this)),
      m_answerLabel(keepingPlace(new QLabel(helpmsg::kAnswerLabel, this))),
      m_answerArea(keepingPlace(new QTextEdit(this))),
      m_okButton(new QPushButton(helpmsg::kOk, this)),
      m_printButton(new QPushButton(helpmsg::kPrint, this)),
      m_listHint(new HintWindow(this))
{
    setObjectName(QStringLiteral("Help"));
    setWindowTitle(helpmsg::kHelpCaption);

    auto *chooseLabel = new QLabel(helpmsg::kChooseSubject, this);
    chooseLabel->setObjectName(QStringLiteral("Label1"));
    chooseLabel->setWordWrap(true);
    m_topics->setObjectName(QStringLiteral("ListBox1"));
    m_topics->setAccessibleName(helpmsg::kChooseSubject);
    m_topics->addItems(topicCaptions());
    m_questionsLabel->setObjectName(QStringLiteral("Label2"));
    m_questions->setObjectName(QStringLiteral("ListBox2"));
    m_questions->setAccessibleName(helpmsg::kSpecifyQuestionLabel);
    for (QListWidget *list : {m_topics, m_questions}) {
        list->setMouseTracking(true);
        list->viewport()->setMouseTracking(true);
        // Mouse events go to a list's viewport and key events to the list itself, so the filter is
        // needed on both.
        list->viewport()->installEventFilter(this);
        list->installEventFilter(this);
        // Scrolling brings another item under the pointer.
        connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, list] {
            // Scrolling sends no mouse move, so the cursor position is asked for. Hiding first
            // also forgets the remembered row, so that pointAt starts a new delay even if the same
            // row is still under the pointer.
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
    m_answerArea->setObjectName(QStringLiteral("RichEdit1"));
    m_answerArea->setAccessibleName(helpmsg::kAnswerLabel);
    QFont areaFont = m_answerArea->font();
    areaFont.setPixelSize(kAreaPixels);
    m_answerArea->setFont(areaFont);
    m_answerArea->document()->setDefaultFont(areaFont);
    // A device that reports no resolution counts as 96 dpi, so the printing code gets a positive
    // value.
    m_dpi = m_answerArea->logicalDpiY() > 0 ? m_answerArea->logicalDpiY() : 96;
    m_okButton->setObjectName(QStringLiteral("Button1"));
    m_okButton->setDefault(true);
    m_printButton->setObjectName(QStringLiteral("Button2"));
    m_printButton->setEnabled(false);
    m_listHint->setObjectName(QStringLiteral("ListHint"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(chooseLabel, 0, 0);
    grid->addWidget(m_questionsLabel, 0, 1);
    grid->addWidget(m_topics, 1, 0);
    grid->addWidget(m_questions, 1, 1);
    grid->addWidget(m_questionLine, 2, 0, 1, 2);
    grid->addWidget(m_answerLabel, 3, 0, 1, 2);
    grid->addWidget(m_answerArea, 4, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_printButton);
    buttons->addWidget(m_okButton);
    grid->addLayout(buttons, 5, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 2);
    grid->setRowStretch(4, 3);
    setFixedSize(620, 480);

    // Until a topic is chosen there is nothing to ask or answer, so these start hidden but keep
    // their room.
    m_questions->hide();
    m_questionsLabel->hide();
    m_answerLabel->hide();
    m_answerArea->hide();

    // itemClicked also comes for the item that is already current, so a second click brings its
    // answer back over anything typed into the area.
    connect(m_topics, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { topicChosen(m_topics->row(item)); });
    connect(m_questions, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { questionChosen(m_questions->row(item)); });
    // The arrow keys move through a list as clicks do (but not the focus coming in, which
    // makes a first item current).
    connect(m_topics, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_keyIn == m_topics)
            topicChosen(row);
    });
    connect(m_questions, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_keyIn == m_questions)
            questionChosen(row);
    });
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::hide);
    connect(m_printButton, &QPushButton::clicked, this, &THelp::printClicked);

    m_hintDelay.setSingleShot(true);
    m_hintDelay.setInterval(kListHintDelayMs);
    connect(&m_hintDelay, &QTimer::timeout, this, [this] {
        // The state is checked when the delay ends, because the window may have lost activation or
        // the hints may have been switched off meanwhile.
        if (!m_hintList || m_hintRow < 0 || !isActiveWindow())
            return;
        if (!HintSwitch::instance().hintsOn())
            return;
        // The question list can be refilled by key while the pointer rests on it. If the
        // remembered row is then past the end, item() returns null and no hint appears.
        QListWidgetItem *item = m_hintList->item(m_hintRow);
        if (!item)
            return;
        // The item as the list shows it: no wider than the list.
        QRect rect = m_hintList->visualItemRect(item);
        // An item's rectangle can be wider than what is visible: 700 pixels in a viewport of 280
        // are cut to 280. The text width below is that of the full text without the ellipsis.
        // listHintPosition gets both, and an empty result means no hint.
        rect.setWidth(std::min(rect.width(), m_hintList->viewport()->width()));
        const int textWidth = m_hintList->fontMetrics().horizontalAdvance(item->text());
        const QPoint topLeft = m_hintList->viewport()->mapToGlobal(rect.topLeft());
        if (const auto at = listHintPosition(textWidth, rect, topLeft))
            m_listHint->showText(item->text(), *at, 0, kListHintShowMs);
    });
}

void THelp::showHelp()
{
    // Centres on the main window, not on the screen. For an owner of 1000 by 700 at (100, 50) the
    // centre is (599, 399); minus (309, 239), the centre of this 620 by 480 window, that gives
    // (290, 160).
    if (QWidget *owner = parentWidget())
        move(owner->geometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void THelp::showView(const HelpView &view)
{
    // From the first view on there is an answer to print, and the button stays enabled.
    m_printButton->setEnabled(true);
    m_answerLabel->show();
    m_answerArea->show();
    m_answerLabel->setText(view.answerLabel);
    m_questionLine->setText(view.questionLine);
    // What the user typed into the area goes with the next click.
    m_answerArea->setPlainText(view.answer);
}

void THelp::topicChosen(int row)
{
    // Row -1 stands for no current item. The row is cast straight to Topic, so the captions must
    // stay in the order of the enum's values.
    if (row < 0 || row >= kTopicCount)
        return;
    m_topic = Topic(row);
    const HelpView view = chooseTopic(*m_topic, helpAddresses(m_shell.settings()));
    {
        // Refilling changes the current row; with the list's signals blocked, none of these
        // changes arrives as a choice of the user. Row -1 at the end leaves no question looking
        // chosen.
        const QSignalBlocker blocker(m_questions);
        m_questions->clear();
        m_questions->addItems(view.questions);
        m_questions->setCurrentRow(-1);
    }
    m_questions->setVisible(view.questionsShown);
    m_questionsLabel->setVisible(view.questionsShown);
    showView(view);
}

void THelp::questionChosen(int row)
{
    // A row has a meaning only together with its topic. topicChosen sets m_topic and the list
    // together, so the row always counts within that topic's questions.
    if (!m_topic || row < 0 || row >= m_questions->count())
        return;
    showView(chooseQuestion(*m_topic, row, helpAddresses(m_shell.settings())));
}

void THelp::printClicked()
{
    // The method is public and can be called without the button, so the button's state is tested
    // here too. It is disabled until the first view is shown.
    if (!m_printButton->isEnabled())
        return;
    // The area is editable and its present text is read, so the user's own additions are printed
    // as well.
    const textout::RichText page = helpPrintPage(m_questionLine->text(),
                                                 m_answerArea->toPlainText(), kAreaPixels, m_dpi);
    // A fresh document for every print: two prints are two equal pages.
    QTextDocument document;
    document.setDefaultFont(m_answerArea->document()->defaultFont());
    textout::fillDocument(document, page, m_dpi);

    // The source returns either a failure or an owned printer. The printer stays owned by the
    // local variant, so it lives until this method returns.
    const textout::PrinterSource source = m_printer ? m_printer : textout::defaultPrinter();
    auto printer = source();
    std::optional<textout::Failure> failure;
    if (const auto *none = std::get_if<textout::Failure>(&printer))
        failure = *none;
    else
        failure = textout::printDocument(document, *std::get<std::unique_ptr<QPrinter>>(printer),
                                         m_dpi);
    if (failure) {
        // A missing printer is reported in its own words, other failures with the general text.
        // Either way the method returns before printed() is emitted.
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
    // Moves within one item change nothing, so the delay counts from entering the item and is not
    // restarted by each small move. Going from row 3 to row 4 hides the hint and starts again; the
    // empty space below the items is row -1 and starts no delay.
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
    // Forgetting the item matters as much as hiding the hint: otherwise pointAt would take a
    // return to the same item for no change and show nothing.
    m_hintDelay.stop();
    m_listHint->hide();
    m_hintList = nullptr;
    m_hintRow = -1;
}

bool THelp::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_topics || watched == m_questions)) {
        // The list handles the key here, knowing that a key moves its current item.
        m_keyIn = static_cast<QListWidget *>(watched);
        // Calling event() directly does not pass through this filter again, and returning true
        // keeps the list from handling the key twice.
        watched->event(event);
        m_keyIn = nullptr;
        return true;
    }
    for (QListWidget *list : {m_topics, m_questions}) {
        if (watched != list->viewport())
            continue;
        switch (event->type()) {
        case QEvent::MouseMove:
            pointAt(list, static_cast<QMouseEvent *>(event)->position().toPoint());
            break;
        case QEvent::Leave:
            // A Leave can also come while the pointer is still within the list, for example when
            // the hint window opens under it. Hiding then would make the hint flicker.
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
    // The event comes for gaining activation as well as losing it; only the loss removes the hint.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        hideListHint();
    QDialog::changeEvent(event);
}

} // namespace songrove
