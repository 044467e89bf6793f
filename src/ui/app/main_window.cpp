#include "ui/app/main_window.h"

#include "core/settings/settings.h"
#include "ui/app/app_shell.h"
#include "ui/app/confirm_dialog.h"
#include "ui/app/main_actions.h"
#include "ui/app/messages.h"
#include "ui/app/resources.h"
#include "ui/app/start_assistant.h"
#include "ui/app/table_hint_rule.h"
#include "ui/catalogue/catalogue_model.h"
#include "ui/catalogue/catalogue_view.h"
#include "ui/common/dialogs.h"
#include "ui/common/hint_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace songrove {

namespace {

// Extra pixels a measured column gets on screen, for the cell's own text margins.
constexpr int kMeasuredColumnPadding = 4;

} // namespace

TForm4::TForm4(AppShell &shell, QWidget *parent) : QMainWindow(parent), m_shell(shell)
{
    initAppResources();
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(appmsg::kProductName);
    setWindowIcon(appIcon(QStringLiteral("songrove")));
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    resize(960, 640);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        resize(std::min(960, available.width()), std::min(640, available.height()));
        move(available.center() - rect().center());
    }
    m_tableHintText = appmsg::kTableHint;
    buildFrame();
    wireTable();
    applyStatusAndVisibility();
    m_actions->applyCommandState(false);
    m_shell.bindSettings([this](const Settings &) { applySettings(); },
                         [this](Settings &) { collectSettings(); });
    // The use cases that run the activation step midway run this window's.
    m_shell.app().setActivationStep([this] { FormActivate(); });
    // Windows of the program shown and hidden: store the table, run the activation step.
    qApp->installEventFilter(this);
    HintSwitch::instance().installOn(qApp);
    HintSwitch::instance().setHintsOn(true);
}

TForm4::~TForm4()
{
    qApp->removeEventFilter(this);
}

Catalogue &TForm4::catalogue()
{
    return m_shell.catalogue();
}

Dialogs &TForm4::dialogs()
{
    return m_shell.dialogs();
}

QAction *TForm4::action(const QString &name) const
{
    return m_actions->action(name);
}

QString TForm4::statusText() const
{
    return m_statusLabel->text();
}

bool TForm4::tableShown() const
{
    return m_shell.app().tableShown();
}

void TForm4::buildFrame()
{
    m_actions = new MainActions(this);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    auto *layout = new QVBoxLayout(m_client);
    layout->setContentsMargins(0, 0, 0, 0);
    m_table = new CatalogueView(new CatalogueModel(m_shell.catalogue(), this), m_client);
    m_model = m_table->catalogueModel();
    m_table->setHintFont(font());
    layout->addWidget(m_table);
    setCentralWidget(m_client);

    auto makeLabel = [this](const QString &name) {
        auto *label = new QLabel(m_client);
        label->setObjectName(name); // its text is what a screen reader reads
        label->hide();
        return label;
    };
    m_errorLabel = makeLabel(QStringLiteral("Label1"));
    m_errorLabel->setStyleSheet(QStringLiteral("color: red; background: palette(window);"));
    m_waitLabel = makeLabel(QStringLiteral("Label2"));
    m_waitLabel->setStyleSheet(QStringLiteral("color: navy; background: palette(window);"));

    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("StatusBar1"));
    m_statusLabel->setMinimumWidth(100);
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    // No size grip: the window's frame resizes it, and the result text keeps to the edge.
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(m_statusLabel, 1);
    // The result text stands at the right end of the status bar, beside the status it
    // goes with, where it hides no row of the table and none of its scroll bars.
    m_resultLabel = new QLabel(this);
    m_resultLabel->setObjectName(QStringLiteral("Label3"));
    m_resultLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusBar()->addPermanentWidget(m_resultLabel);
    m_resultLabel->hide();

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    m_progress->hide();

    m_tableHint = new HintWindow(this);
    m_tableHint->setObjectName(QStringLiteral("TableHint"));
    m_tableHint->setBackground(QColor(0, 255, 255));
}

void TForm4::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    placeLabels();
    if (!m_firstActivationDone) {
        // The first activation follows the first showing, whether or not a window manager
        // reports it.
        QTimer::singleShot(0, this, [this] {
            if (!m_firstActivationDone && isVisible())
                FormActivate();
        });
    }
}

void TForm4::FormActivate()
{
    if (m_inActivation || m_closingForGood)
        return;
    m_inActivation = true;
    m_needsActivation = false;
    Catalogue &cat = catalogue();

    // 1. The assistant's activation; its first run loads the settings.
    if (auto *assistant = m_shell.startAssistant())
        assistant->assistantActivation();
    else
        m_shell.loadSettingsOnce();
    // 2. After enough hints over all runs the table keeps quiet.
    if (m_hintCounter > kHintsBeforeSilence)
        m_tableHintOn = false;
    // 3. The first activation shows the start assistant.
    const bool first = !m_firstActivationDone;
    m_firstActivationDone = true;

    // 5. Rebuild the table from the stores, unless the complex rename asked to keep it.
    m_table->commitPendingEdit();
    m_shell.app().rebuildTable();
    m_table->reloadKeepingCursor();
    // 6. Column widths and the widest-cell lengths.
    m_shell.app().measureColumns(m_table->textMeasure());
    m_table->finishMeasuring();
    ColumnWidths shown = cat.widths;
    if (cat.widthMode == WidthMode::Widest) {
        for (int c = 1; c < kColumnCount; ++c)
            shown[static_cast<size_t>(c)] += kMeasuredColumnPadding;
    }
    m_table->showWidths(shown);
    // 7, 8. Visibility, status bar and the command state.
    applyStatusAndVisibility();
    ++m_activations;
    m_inActivation = false;
    emit activated();

    if (first && !m_startListFile.isEmpty()) {
        openList(std::exchange(m_startListFile, QString()));
    } else if (first) {
        if (auto *assistant = m_shell.startAssistant())
            assistant->showAssistant();
    }
}

void TForm4::applyStatusAndVisibility()
{
    const bool shown = m_shell.app().tableShown();
    m_table->setVisible(shown);
    showStatusOfTable();
    showResultOfApp();
    m_actions->applyCommandState(shown);
}

void TForm4::showStatusOfTable()
{
    const app::SongroveApp &app = m_shell.app();
    m_statusRenamed = app.renamedCount();
    if (app.tableShown()) {
        if (m_statusRenamed)
            showStatus(appmsg::statusRenamed(*m_statusRenamed));
        else
            showStatus(appmsg::statusProcessed(catalogue().rowCount()));
    } else {
        showStatus(app.scanCounter() == 0 ? appmsg::kStatusStart : appmsg::kStatusNoFiles);
    }
}

void TForm4::showResultOfApp()
{
    const app::SongroveApp &app = m_shell.app();
    // A renaming or its undo changed the count the status bar tells: it tells it at once.
    if (app.renamedCount() != m_statusRenamed)
        showStatusOfTable();
    const QString text = app.resultText();
    m_resultLabel->setText(text);
    m_resultLabel->setVisible(!text.isEmpty());
}

void TForm4::showStatus(const QString &text)
{
    m_statusLabel->setText(text);
}

void TForm4::StoreTable()
{
    m_table->commitPendingEdit();
    catalogue().StoreTable();
}

bool TForm4::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        if (m_needsActivation && m_firstActivationDone)
            QTimer::singleShot(0, this, [this] {
                if (m_needsActivation && isActiveWindow())
                    FormActivate();
            });
        break;
    case QEvent::WindowDeactivate:
        if (isVisible() && !m_closingForGood && !m_inActivation) {
            StoreTable();
            m_needsActivation = true;
        }
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

bool TForm4::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget != this && widget->isWindow() && m_shell.isOwnWindow(widget) && isVisible()
            && !m_closingForGood) {
            if (type == QEvent::Show) {
                StoreTable();
                m_needsActivation = true;
            } else if (!m_inActivation) {
                FormActivate();
            }
        }
    }
    // The labels keep to the bottom of the client area, however it changes size (the
    // status bar comes back after a scan without the window changing size).
    if (type == QEvent::Resize && watched == m_client)
        placeLabels();
    if ((type == QEvent::Resize || type == QEvent::Move) && watched == m_resultLabel)
        keepResultOffTheEdge();
    if (type == QEvent::ToolTip && watched == m_table->viewport())
        return tableHintEvent(static_cast<QHelpEvent *>(event));
    return QMainWindow::eventFilter(watched, event);
}

bool TForm4::tableHintEvent(QHelpEvent *event)
{
    if (!m_tableHintOn || !HintSwitch::instance().hintsOn())
        return true;
    TableHintState state{m_runHintCount, m_hintCounter, m_tableHintOn, m_tableHintText};
    const TableHintShow show = nextTableHint(state,
                                             [this](int bound) { return m_shell.random(bound); });
    m_runHintCount = state.runCount;
    m_hintCounter = state.counter;
    m_tableHintOn = state.hintOn;
    m_tableHintText = state.text;
    const QPoint at = event->globalPos() + QPoint(m_table->width() / 2, 16);
    m_tableHint->showText(show.text, at, 120, show.timeoutMs);
    return true;
}

void TForm4::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    placeLabels();
    if (m_progress->isVisible()) {
        QRect bar = statusBar()->geometry();
        bar.setWidth(std::max(1, bar.width() - 17));
        m_progress->setGeometry(bar);
    }
}

void TForm4::placeLabels()
{
    // Label1 and Label2 sit at the left near the bottom edge of the client area. A text
    // wider than the client area wraps between words, so that it is always seen whole
    // above the status bar.
    const int bottom = m_client->height() - 4;
    const int room = std::max(1, m_client->width() - 16);
    int y = bottom;
    for (QLabel *label : {m_waitLabel, m_errorLabel}) {
        label->setWordWrap(false);
        const int natural = label->sizeHint().width();
        label->setWordWrap(natural > room);
        const int width = std::min(natural, room);
        label->resize(
            width, label->wordWrap() ? label->heightForWidth(width) : label->sizeHint().height());
        y -= label->height();
        label->move(8, y);
        label->raise();
    }
}

void TForm4::keepResultOffTheEdge()
{
    // The status bar lays the label out at its right end; its right margin makes the text
    // end 10 pixels from the window's right edge (the label's own edge stays put).
    const int outerRight = m_resultLabel->mapTo(this, QPoint(m_resultLabel->width(), 0)).x();
    const int margin = std::max(0, outerRight - (width() - kResultRightGap));
    if (m_resultLabel->contentsMargins().right() != margin)
        m_resultLabel->setContentsMargins(0, 0, margin, 0);
}

void TForm4::showWaitText(const QString &text)
{
    m_waitLabel->setText(text);
    m_waitLabel->setVisible(!text.isEmpty());
    placeLabels();
    if (!text.isEmpty())
        m_waitLabel->repaint();
}

void TForm4::showResultText(const QString &text)
{
    m_shell.app().showResult(text);
    showResultOfApp();
}

void TForm4::showOutcome(const app::Outcome &outcome)
{
    showOutcome(outcome, this, windowTitle());
}

void TForm4::showOutcome(const app::Outcome &outcome, QWidget *parent, const QString &caption)
{
    for (const app::Message &message : outcome.messages) {
        switch (message.kind) {
        case app::MessageKind::Error:
            dialogs().message(parent, message.text, caption, QMessageBox::Ok,
                              MessageIcon::Critical);
            break;
        case app::MessageKind::Warning:
            dialogs().message(parent, message.text, caption, QMessageBox::Ok, MessageIcon::Warning);
            break;
        case app::MessageKind::Information:
            dialogs().message(parent, message.text, caption, QMessageBox::Ok,
                              MessageIcon::Information);
            break;
        case app::MessageKind::Label:
            m_errorLabel->setText(message.text);
            m_errorLabel->show();
            placeLabels();
            break;
        case app::MessageKind::Result:
            showResultText(message.text);
            break;
        case app::MessageKind::StatusLine:
            showStatus(statusText() + QLatin1Char('\n') + message.text);
            break;
        }
    }
}

void TForm4::leaveEvent(QEvent *event)
{
    // A hint window popping up under the pointer is no leaving the window.
    if (!rect().contains(mapFromGlobal(QCursor::pos())))
        m_table->hideCellHint();
    QMainWindow::leaveEvent(event);
}

void TForm4::contextMenuEvent(QContextMenuEvent *event)
{
    m_actions->windowPopup()->popup(event->globalPos());
    event->accept();
}

bool TForm4::closeQuestion()
{
    StoreTable();
    if (m_shell.app().mayCloseWithoutAsking())
        return true;
    askConfirm(ConfirmMode::Closing);
    return false;
}

void TForm4::attachConfirm(TConfirmForm &confirm)
{
    m_confirm = &confirm;
    connect(&confirm, &TConfirmForm::aboutToShow, this, [this] { m_pending.dialogShown(); });
    connect(&confirm, &TConfirmForm::answered, this, &TForm4::confirmAnswered);
}

void TForm4::askConfirm(ConfirmMode mode)
{
    m_pending.ask(mode);
    if (m_confirm)
        m_confirm->ask();
}

void TForm4::confirmAnswered(ConfirmAnswer answer)
{
    const PendingAction::Next next = m_pending.answer(answer);
    if (next == PendingAction::Next::DiscardAndNewScan)
        m_shell.app().discardChanges();
    // The save dialog takes the dialog's place.
    m_confirm->hide();
    carryOn(next);
}

void TForm4::carryOn(PendingAction::Next next)
{
    switch (next) {
    case PendingAction::Next::Nothing:
        break;
    case PendingAction::Next::SaveList:
        SaveList();
        break;
    case PendingAction::Next::CloseForGood:
        if (m_confirm)
            m_confirm->hide();
        closeForGood();
        break;
    case PendingAction::Next::NewScan:
    case PendingAction::Next::DiscardAndNewScan:
        NewScan();
        break;
    }
}

void TForm4::Exit()
{
    if (closeQuestion())
        closeForGood();
}

void TForm4::closeEvent(QCloseEvent *event)
{
    if (m_closingForGood) {
        event->accept();
        return;
    }
    if (closeQuestion()) {
        closeForGood();
        event->accept();
        return;
    }
    event->ignore();
}

void TForm4::closeForGood()
{
    if (m_closingForGood)
        return;
    m_table->hideCellHint();
    m_tableHint->hide();
    m_shell.saveSettings();
    m_closingForGood = true;
    emit closingForGood();
    for (const QPointer<QWidget> &w : m_shell.windows()) {
        if (w && w != this)
            w->hide();
    }
    close();
    QCoreApplication::quit();
}

QString TForm4::lastScanFolder() const
{
    return m_shell.settings().lastScanFolder;
}

void TForm4::setLastScanFolder(const QString &folder)
{
    m_shell.settings().lastScanFolder = folder;
}

int TForm4::scanCounter() const
{
    return m_shell.app().scanCounter();
}

void TForm4::setRenamedCount(int count)
{
    m_shell.app().setRenamedCount(count);
    showResultOfApp();
}

bool TForm4::plentyOfFiles() const
{
    return m_shell.settings().scan.plentyOfFiles;
}

void TForm4::applySettings()
{
    const Settings &s = m_shell.settings();
    m_hintCounter = s.hintCounter;
    applySettingsToCatalogue(s, catalogue());
    HintSwitch::instance().setHintsOn(s.general.hints);
}

void TForm4::collectSettings()
{
    Settings &s = m_shell.settings();
    s.hintCounter = m_hintCounter;
    catalogue().widths = m_table->currentWidths();
    takeCloseWidths(s, catalogue(), isVisible());
}

} // namespace songrove
