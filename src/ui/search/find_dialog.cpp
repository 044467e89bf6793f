/*
 * Runs the text search from a dialog that stays open beside the table. The controls write straight
 * into the shared finder, and step() takes the table's current cell, asks the application for the
 * next match and acts on the outcome: move the cursor, ask a wrap question or show a message. The
 * questions do not block; their answers come back as signals to resume() or declined().
 * setQuestions must be called once before a wrap question can appear. Since the menu commands can
 * search while the dialog is hidden, several methods test isVisible() first.
 */
#include "ui/search/find_dialog.h"

#include "core/app/songrove_app.h"
#include "core/search/dialog_placement.h"
#include "core/search/messages.h"
#include "ui/app/app_shell.h"
#include "ui/app/long_work.h"
#include "ui/app/main_window.h"
#include "ui/catalogue/catalogue_model.h"
#include "ui/catalogue/catalogue_view.h"
#include "ui/common/dialogs.h"
#include "ui/common/radio_focus.h"
#include "ui/common/window_placement.h"
#include "ui/search/search_again_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <optional>

namespace songrove {

// m_finder is taken from m_app, so m_app has to stay declared before it in the class.
TForm19::TForm19(TForm4 &main, Dialogs &dialogs)
    : QDialog(&main, kFixedDialogFlags),
      m_main(main),
      m_dialogs(dialogs),
      m_app(main.shell().app()),
      m_finder(m_app.finder()),
      m_text(new QLineEdit(this)),
      m_directionBox(new QGroupBox(QStringLiteral("Direction"), this)),
      m_directions(new QButtonGroup(this)),
      m_caseSensitive(new QCheckBox(QStringLiteral("&Case sensitive"), this)),
      m_cleanMarks(
          new QCheckBox(QStringLiteral("If it has been already marked, to clean a mark"), this)),
      m_ok(new QPushButton(QStringLiteral("OK"), this)),
      m_again(new QPushButton(QStringLiteral("Again"), this)),
      m_checkAll(new QPushButton(QStringLiteral("Check &all"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("Form19"));
    setWindowTitle(searchmsg::kFindTextCaption);

    auto *prompt = new QLabel(QStringLiteral("Text to find:"), this);
    prompt->setBuddy(m_text);
    m_text->setObjectName(QStringLiteral("Edit1"));
    m_text->setAccessibleName(QStringLiteral("Text to find"));
    m_directionBox->setObjectName(QStringLiteral("RadioGroup1"));
    auto *directions = new QVBoxLayout(m_directionBox);
    const char *captions[] = {"&Forward", "&Backward", "At the &beginning"};
    for (int i = 0; i < 3; ++i) {
        auto *button = new QRadioButton(QString::fromLatin1(captions[i]), m_directionBox);
        directions->addWidget(button);
        // The id is the position in captions and is later cast to FindDirection, here and in
        // direction(), so the captions must keep the order of that enum.
        m_directions->addButton(button, i);
    }
    m_directions->button(0)->setChecked(true);
    tabToCheckedItem(m_directions);
    m_caseSensitive->setObjectName(QStringLiteral("CheckBox1"));
    m_cleanMarks->setObjectName(QStringLiteral("CheckBox3"));
    m_ok->setObjectName(QStringLiteral("Button1"));
    m_again->setObjectName(QStringLiteral("Button2"));
    m_cancel->setObjectName(QStringLiteral("Button3"));
    m_checkAll->setObjectName(QStringLiteral("Button4"));
    m_ok->setDefault(true);

    auto *buttons = m_buttons = new QHBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_again);
    buttons->addWidget(m_checkAll);
    buttons->addWidget(m_cancel);
    // The prompt stands beside the text field: both modes keep their fixed sizes.
    auto *text = new QHBoxLayout;
    text->addWidget(prompt);
    text->addWidget(m_text, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(text);
    layout->addWidget(m_directionBox);
    layout->addWidget(m_caseSensitive);
    layout->addWidget(m_cleanMarks);
    layout->addStretch();
    layout->addLayout(buttons);

    // The finder gets the text first, because updateButtons() asks the finder, not the text field,
    // whether a search is possible.
    connect(m_text, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_finder.setText(text);
        updateButtons();
    });
    connect(m_caseSensitive, &QCheckBox::toggled, this,
            [this](bool on) { m_finder.setCaseSensitive(on); });
    connect(m_cleanMarks, &QCheckBox::toggled, this,
            [this](bool on) { m_finder.setCleanMarks(on); });
    // idClicked reports the user's clicks only; checking a button from code does not change the
    // finder's direction.
    connect(m_directions, &QButtonGroup::idClicked, this,
            [this](int id) { m_finder.setDirection(FindDirection(id)); });
    connect(m_ok, &QPushButton::clicked, this, &TForm19::okClicked);
    connect(m_again, &QPushButton::clicked, this, &TForm19::againClicked);
    connect(m_checkAll, &QPushButton::clicked, this, &TForm19::checkAllClicked);
    connect(m_cancel, &QPushButton::clicked, this, &TForm19::cancelClicked);
    updateButtons();
}

// Call this once: a second call would connect the signals again and each answer would be handled
// twice. The questions are not owned here, and the QPointers turn null if they are deleted.
void TForm19::setQuestions(SearchAgainQuestion *fromBeginning, SearchAgainQuestion *fromEnd)
{
    m_fromBeginning = fromBeginning;
    m_fromEnd = fromEnd;
    // The question is closed with hide() and not reject(), since reject() also emits no() and
    // would count as a refusal.
    connect(fromBeginning, &SearchAgainQuestion::yes, this, [this] {
        m_fromBeginning->hide();
        resume(m_finder.resumeFromBeginning());
    });
    connect(fromEnd, &SearchAgainQuestion::yes, this, [this] {
        m_fromEnd->hide();
        resume(m_finder.resumeFromEnd(m_main.catalogue()));
    });
    connect(fromBeginning, &SearchAgainQuestion::no, this, [this] { declined(m_fromBeginning); });
    connect(fromEnd, &SearchAgainQuestion::no, this, [this] { declined(m_fromEnd); });
}

// The cast holds because the constructor puts nothing but radio buttons into the group.
QRadioButton *TForm19::direction(FindDirection d) const
{
    return static_cast<QRadioButton *>(m_directions->button(int(d)));
}

// Switches the one dialog between its two layouts, so whatever one mode sets has to be undone by
// the other. The visibility of the two optional controls comes before the size, because
// minimumSizeHint() leaves hidden widgets out.
void TForm19::showInMode(FindMode mode)
{
    m_finder.setMode(mode);
    const bool check = mode == FindMode::FindAndCheck;
    setWindowTitle(check ? searchmsg::kFindAndCheckCaption : searchmsg::kFindCaption);
    m_checkAll->setVisible(check);
    m_cleanMarks->setVisible(check);
    // In the find-and-check mode the other three buttons are as narrow as their texts let
    // them be, and "Again" takes the room left in the row.
    int narrow = 0;
    // The width is that of the longest caption plus the padding. The "&" is removed because it
    // only marks the shortcut letter and is not drawn: "Check &all" is measured as "Check all".
    for (QPushButton *b : {m_ok, m_checkAll, m_cancel})
        narrow = std::max(
            narrow,
            b->fontMetrics().horizontalAdvance(QString(b->text()).remove(QLatin1Char('&')))
                + kButtonPadding);
    for (QPushButton *b : {m_ok, m_checkAll, m_cancel}) {
        // In the find mode 0 and QWIDGETSIZE_MAX lift the limits left by an earlier find-and-check
        // showing.
        b->setMinimumWidth(check ? narrow : 0);
        b->setMaximumWidth(check ? narrow : QWIDGETSIZE_MAX);
    }
    m_buttons->setStretchFactor(m_again, check ? 1 : 0);
    const QSize size = check ? kFindAndCheckSize : kFindSize;
    // The constant is a lower bound: with a size hint of 360 x 240 the find-and-check mode becomes
    // 360 x 287, so larger fonts are not cut off.
    setFixedSize(size.expandedTo(minimumSizeHint()));
    if (!check)
        m_main.table()->clearFocus();
    // rect() must already have the new mode's size here, otherwise the dialog would be centred by
    // its old one.
    if (QScreen *screen = m_main.screen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

// Does not show the dialog. A search started this way works with the dialog hidden, using the text
// and options the finder already holds.
void TForm19::againInMode(FindMode mode)
{
    m_finder.setMode(mode);
    againClicked();
}

void TForm19::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_text->setFocus(Qt::ActiveWindowFocusReason);
}

void TForm19::updateButtons()
{
    const bool on = m_finder.canSearch();
    m_ok->setEnabled(on);
    m_again->setEnabled(on);
    m_checkAll->setEnabled(on);
    emit searchEnabled(on);
}

// Converts the view's index to the table's own numbering, which the finder works with. Without a
// current cell the search starts from {1, 1}.
TableCell TForm19::currentCell() const
{
    const QModelIndex index = m_main.table()->currentIndex();
    if (!index.isValid())
        return {1, 1};
    return {CatalogueModel::tableRow(index.row()), CatalogueModel::tableColumn(index.column())};
}

// setCursorCell takes the column first, while a TableCell is filled row first.
void TForm19::setCurrentCell(TableCell cell)
{
    m_main.table()->setCursorCell(cell.column, cell.row);
}

// The message belongs to the dialog while that is visible, otherwise to the main window, since a
// hidden window is no use as the owner.
void TForm19::tell(const app::Outcome &told)
{
    m_main.showOutcome(told, isVisible() ? static_cast<QWidget *>(this) : &m_main,
                       m_main.windowTitle());
}

void TForm19::okClicked()
{
    step(FindButton::Ok);
}

void TForm19::againClicked()
{
    step(FindButton::Again);
}

void TForm19::cancelClicked()
{
    hide();
}

// Performs one search step for both buttons, the menu commands and a resumed search. The check of
// canSearch() is needed although the buttons are disabled without it, because againInMode() and
// resume() get here without a button.
void TForm19::step(FindButton button)
{
    if (!m_finder.canSearch())
        return;
    // What the user typed into the table since it was last stored goes to the stores first.
    m_main.table()->commitPendingEdit();
    // The busy cursor while a large table is searched, up to the activation step that
    // shows what was found; a question or a message has the normal one.
    std::optional<LongWork> wait(std::in_place, m_main);
    // The scope refers to *wait, so it has to end first: by the resets below in that order, or at
    // the return, where locals are destroyed in reverse.
    std::optional<app::ProgressScope> busy(std::in_place, *wait, 0);
    const app::FindStepOutcome found = m_app.find(currentCell(), button);
    // A reference into found, which therefore has to live until the end of the step.
    const FindStep &result = found.step;
    // The table's cursor is where the step left the current cell (a search from the
    // beginning moves it to the first cell even when it finds nothing); back at the start
    // cell, only after the message.
    if (result.outcome != FindOutcome::NotFoundAtStart && result.current != currentCell())
        setCurrentCell(result.current);
    // Ends the busy state before a question or message appears. After a match both objects live on
    // through the activation step in the switch below.
    if (result.outcome != FindOutcome::Found) {
        busy.reset();
        wait.reset();
    }
    switch (result.outcome) {
    case FindOutcome::Found:
        // "OK" finishes with the dialog closed, while "Again" leaves it open for the next step. An
        // open dialog causes no activation of the main window, so "Again" calls FormActivate()
        // itself and then moves the dialog off the match.
        if (button == FindButton::Ok) {
            m_main.table()->clearFocus();
            // Hiding runs the main window's activation step, which shows the marks.
            if (isVisible())
                hide();
            else
                m_main.FormActivate();
        } else {
            m_main.FormActivate();
            placeClearOf(result.current);
        }
        break;
    case FindOutcome::AskFromBeginning:
        // ask() returns at once and the step ends here. The search goes on only when the question
        // emits yes(), which leads to resume().
        if (m_fromBeginning)
            m_fromBeginning->ask();
        break;
    case FindOutcome::AskFromEnd:
        if (m_fromEnd)
            m_fromEnd->ask();
        break;
    case FindOutcome::NotFoundAtStart:
        // The message comes first so that the dialog is still its owner and the cursor moves only
        // after the user has read it.
        tell(found);
        setCurrentCell(result.current);
        hide();
        break;
    case FindOutcome::NotFoundAtEnd:
    case FindOutcome::NotFoundRussian:
        tell(found);
        break;
    }
}

// step() starts from the table's current cell, so moving the cursor is what makes the search
// continue from the other end.
void TForm19::resume(TableCell cell)
{
    setCurrentCell(cell);
    againClicked();
}

// Handles "No" as well as Escape; in the latter case the question is already hidden and hide()
// does nothing. The find dialog closes after the message, which it owns while visible.
void TForm19::declined(SearchAgainQuestion *question)
{
    question->hide();
    tell(m_app.declineWrap());
    hide();
}

void TForm19::checkAllClicked()
{
    if (!m_finder.canSearch())
        return;
    m_main.table()->commitPendingEdit();
    app::CheckAllOutcome checked;
    {
        // The inner block ends the busy state before tell() opens the message; the result is
        // declared outside so that it outlives the block.
        LongWork wait(m_main);
        const app::ProgressScope busy(wait, 0);
        checked = m_app.checkAll();
        // Hiding runs the activation step, which shows the marks before the message is shown.
        if (isVisible())
            hide();
        else
            m_main.FormActivate();
    }
    tell(checked);
}

// Moves the open dialog so that the found cell can be seen, preferring a place fully on the
// screen.
void TForm19::placeClearOf(TableCell cell)
{
    if (!isVisible())
        return;
    CatalogueView *table = m_main.table();
    const QModelIndex index = table->model()->index(CatalogueModel::modelRow(cell.row),
                                                    CatalogueModel::modelColumn(cell.column));
    // Scrolling has to come before visualRect(), which gives the cell's place at the current
    // scroll position and in viewport coordinates.
    table->scrollTo(index);
    QRect onScreen = table->visualRect(index);
    onScreen.moveTopLeft(table->viewport()->mapToGlobal(onScreen.topLeft()));
    QScreen *screen = m_main.screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    // An empty result leaves the dialog where it is.
    const auto place = findDialogPlace(onScreen, frameGeometry(), available.center());
    if (!place)
        return;
    QRect target(*place, frameGeometry().size());
    // Kept on the screen, as long as that leaves the cell free.
    QRect kept = target;
    if (available.isValid()) {
        // The last left edge that still fits: with a screen from 0 to 1919 and a frame 349 wide it
        // is 1919 - 349 + 1 = 1571. The max() covers a dialog wider than the screen, as std::clamp
        // needs its lower bound not to exceed the upper one.
        const int right = std::max(available.left(), available.right() - kept.width() + 1);
        const int bottom = std::max(available.top(), available.bottom() - kept.height() + 1);
        kept.moveLeft(std::clamp(kept.left(), available.left(), right));
        kept.moveTop(std::clamp(kept.top(), available.top(), bottom));
    }
    // If pushing the dialog back onto the screen would cover the cell again, the unclamped place
    // wins and part of the dialog may lie outside.
    move(kept.intersects(onScreen) ? target.topLeft() : kept.topLeft());
}

} // namespace songrove
