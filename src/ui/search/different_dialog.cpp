/*
 * Builds the filter dialog, turns its controls into a request and runs it while a bar shows the
 * progress. startClicked commits the table's open edit, gathers the options, the folder and the
 * scan choice, and calls differentFiles with a callback that starts a new scan and a DifferentRun
 * that drives the bar. A good outcome hides the dialog, a failed one leaves it open for another
 * try. The target folder is the one control tied to the program's settings; the others start from
 * defaults and keep their state while the dialog is hidden.
 */
#include "ui/search/different_dialog.h"

#include "core/settings/settings.h"
#include "ui/app/app_shell.h"
#include "ui/app/main_window.h"
#include "ui/catalogue/catalogue_view.h"
#include "ui/common/dialogs.h"
#include "ui/common/folder_chooser.h"
#include "ui/common/window_placement.h"
#include "ui/search/different_info_popup.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace songrove {

namespace {

// The object name and caption of one column check box, both read as Latin-1. Only the index links
// a box to its column, so kColumnBoxes, m_columns and kComparedColumns must keep one order.
struct ColumnBox {
    const char *name;
    const char *caption;
};
// In the order of kComparedColumns: "Name", "Name of songs", ... "Size".
constexpr ColumnBox kColumnBoxes[] = {
    {"CheckBox3", "Name"},       {"CheckBox4", "Name of songs"}, {"CheckBox5", "Group or singer"},
    {"CheckBox6", "Made by..."}, {"CheckBox7", "Comments"},      {"CheckBox8", "Size"},
};

QLabel *note(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

TForm16::TForm16(AppShell &shell)
    : QDialog(shell.mainWindow(), kFixedDialogFlags),
      m_shell(shell),
      m_ignoreQuotes(
          new QCheckBox(QStringLiteral("To not take into account inverted commas (\")"), this)),
      m_caseSensitive(new QCheckBox(QStringLiteral("Case sensitive"), this)),
      m_scanTarget(new QCheckBox(QStringLiteral("To scan this folder"), this)),
      m_significance(new QSlider(Qt::Horizontal, this)),
      m_folderEdit(new QLineEdit(this)),
      m_moreInDetail(new QLabel(QStringLiteral("More in detail..."), this)),
      m_progress(new QProgressBar(this)),
      m_browse(new QPushButton(QStringLiteral("Browse"), this)),
      m_start(new QPushButton(QStringLiteral("&Start"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("Form16"));
    setWindowTitle(QStringLiteral("Search only different songs"));

    auto *columns = new QGroupBox(QStringLiteral("What columns"), this);
    auto *columnGrid = new QGridLayout(columns);
    columnGrid->addWidget(
        note(QStringLiteral("Here check columns of the table which will be taken into "
                            "account at scanning"),
             columns),
        0, 0, 1, 3);
    // A default-made options object supplies the starting state, so the defaults are not written a
    // second time here.
    const DifferentOptions defaults;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        auto *box = new QCheckBox(QString::fromLatin1(kColumnBoxes[i].caption), columns);
        box->setObjectName(QString::fromLatin1(kColumnBoxes[i].name));
        box->setChecked(defaults.compared[i]);
        // Three boxes to a row, under the note in row 0: index 4, "Comments", goes to row 1 + 4 /
        // 3 = 2 and column 4 % 3 = 1.
        columnGrid->addWidget(box, 1 + int(i) / 3, int(i) % 3);
        m_columns[i] = box;
    }

    m_significance->setObjectName(QStringLiteral("TrackBar1"));
    m_significance->setAccessibleName(QStringLiteral("Significance value"));
    // The keys move in fives, while a drag can stop at any whole value from 0 to 100, so options()
    // may well return 37.
    m_significance->setRange(0, 100);
    m_significance->setSingleStep(5);
    m_significance->setPageStep(5);
    m_significance->setTickPosition(QSlider::TicksBelow);
    m_significance->setTickInterval(5);
    m_significance->setValue(defaults.significance);
    auto *marks = new QHBoxLayout;
    marks->addWidget(new QLabel(QStringLiteral("0%"), this));
    marks->addStretch();
    marks->addWidget(new QLabel(QStringLiteral("50%"), this));
    marks->addStretch();
    marks->addWidget(new QLabel(QStringLiteral("100%"), this));
    auto *ends = new QHBoxLayout;
    ends->addWidget(new QLabel(QStringLiteral("All files will be copied"), this));
    ends->addStretch();
    ends->addWidget(
        new QLabel(QStringLiteral("Different files on all columns will be copied"), this));

    auto *additional = new QGroupBox(QStringLiteral("Additional parametres"), this);
    auto *additionalLayout = new QVBoxLayout(additional);
    m_caseSensitive->setObjectName(QStringLiteral("CheckBox2"));
    m_caseSensitive->setChecked(defaults.caseSensitive);
    m_ignoreQuotes->setObjectName(QStringLiteral("CheckBox1"));
    m_ignoreQuotes->setChecked(defaults.ignoreQuotes);
    additionalLayout->addWidget(m_caseSensitive);
    additionalLayout->addWidget(m_ignoreQuotes);

    auto *folder = new QGroupBox(QStringLiteral("Choose folder for copying"), this);
    auto *folderLayout = new QGridLayout(folder);
    m_folderEdit->setObjectName(QStringLiteral("Edit2"));
    m_folderEdit->setAccessibleName(QStringLiteral("Folder for copying"));
    m_folderEdit->setReadOnly(true);
    m_folderEdit->setText(DifferentFilesOptions().targetFolder);
    m_browse->setObjectName(QStringLiteral("Button1"));
    m_scanTarget->setObjectName(QStringLiteral("CheckBox9"));
    m_scanTarget->setChecked(true);
    folderLayout->addWidget(m_folderEdit, 0, 0);
    folderLayout->addWidget(m_browse, 0, 1);
    folderLayout->addWidget(m_scanTarget, 1, 0, 1, 2);

    m_moreInDetail->setObjectName(QStringLiteral("Label1"));
    m_moreInDetail->setAccessibleName(m_moreInDetail->text());
    QFont underlined = m_moreInDetail->font();
    underlined.setUnderline(true);
    m_moreInDetail->setFont(underlined);
    m_moreInDetail->setStyleSheet(QStringLiteral("color: blue;"));
    m_moreInDetail->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so eventFilter watches it for mouse releases.
    m_moreInDetail->installEventFilter(this);

    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    // The range is fixed here and DifferentRun ignores the total given to begin, so step.done must
    // already count on the scale of kProgressMaximum.
    m_progress->setRange(0, kProgressMaximum);
    m_progress->setTextVisible(false);
    m_progress->hide();
    // The bar comes and goes without moving the rest of the dialog.
    QSizePolicy keep = m_progress->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_progress->setSizePolicy(keep);

    m_start->setObjectName(QStringLiteral("Button2"));
    m_cancel->setObjectName(QStringLiteral("Button3"));
    m_start->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_moreInDetail);
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(
        QStringLiteral("Here you may scan your files and exclude repeating files. "), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    layout->addWidget(columns);
    layout->addWidget(
        note(QStringLiteral("Here choose a significance value with which files will be verified."),
             this));
    layout->addWidget(m_significance);
    layout->addLayout(marks);
    layout->addLayout(ends);
    layout->addWidget(additional);
    layout->addWidget(folder);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);
    // The window follows its layout's size hint, so a widget that gave up its space when hidden
    // would resize the whole dialog.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_browse, &QPushButton::clicked, this, &TForm16::browseClicked);
    connect(m_start, &QPushButton::clicked, this, &TForm16::startClicked);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::hide);
    // bindSettings below gets two functions: one puts the settings into the folder edit, the other
    // takes its text back into them. Both capture this, so the dialog must live as long as they
    // can be called.
    m_binding.bind(
        m_folderEdit,
        settingsField<&Settings::differentFiles, &DifferentFilesOptions::targetFolder>());
    shell.bindSettings([this](const Settings &s) { m_binding.show(s); },
                       [this](Settings &s) { m_binding.take(s); });
}

QCheckBox *TForm16::columnBox(Column column) const
{
    // A column outside kComparedColumns has no box and gives null, which callers must allow for.
    for (size_t i = 0; i < kComparedColumns.size(); ++i)
        if (kComparedColumns[i] == column)
            return m_columns[i];
    return nullptr;
}

DifferentOptions TForm16::options() const
{
    DifferentOptions options;
    for (size_t i = 0; i < m_columns.size(); ++i)
        options.compared[i] = m_columns[i]->isChecked();
    options.caseSensitive = m_caseSensitive->isChecked();
    options.ignoreQuotes = m_ignoreQuotes->isChecked();
    options.significance = m_significance->value();
    return options;
}

QString TForm16::targetFolder() const
{
    return m_folderEdit->text();
}

void TForm16::setTargetFolder(const QString &folder)
{
    m_folderEdit->setText(folder);
}

void TForm16::showCentred()
{
    // The size has to be settled first, because the position is worked out from it. With the main
    // window's centre at (800, 450) and a dialog of 400 by 300, rect().center() is (199, 149) and
    // the dialog moves to (601, 301).
    adjustSize();
    if (QWidget *main = m_shell.mainWindow())
        move(main->frameGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void TForm16::browseClicked()
{
    // The folder chooser starts in the current folder; a typed new folder is made.
    const QString folder = chooseFolder(m_shell.dialogs(), this,
                                        QStringLiteral("Choose folder for copying"), QString());
    // An empty result changes nothing, so a folder chosen earlier stays.
    if (!folder.isEmpty())
        setTargetFolder(folder);
}

void TForm16::moreInDetailClicked()
{
    // m_popup is null until setInfoPopup is called, and a click then does nothing. mapTo gives the
    // label's corner within the dialog, and pos() adds the dialog's own place.
    if (m_popup)
        m_popup->showAt(pos() + m_moreInDetail->mapTo(this, QPoint(0, 0)));
}

bool TForm16::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested before the cast, which makes the cast to QMouseEvent valid. Only a
    // left-button release is taken, and returning true keeps it from the label; other events go on
    // to the base class.
    if (watched == m_moreInDetail && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        moreInDetailClicked();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

namespace {

// The filter's run in the dialog: the busy cursor, "&Start" disabled and the bar shown while
// it scores and copies, the dialog repainted at each step.
class DifferentRun final : public app::Progress
{
public:
    DifferentRun(QPushButton &start, QProgressBar &bar) : m_start(start), m_bar(bar) {}
    void begin(qint64) override
    {
        // Override cursors stack in Qt, so this one needs the matching restoreOverrideCursor in
        // end(), or the hourglass would stay over the whole program.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_start.setEnabled(false);
        m_bar.setValue(0);
        m_bar.show();
    }
    bool step(const app::ProgressStep &step) override
    {
        m_bar.setValue(int(step.done));
        // repaint draws the bar at once, and processEvents lets the rest of the program paint
        // while the run holds the thread. User input is left out, so a click on Cancel or in the
        // table cannot act in the middle of the run; it waits in the queue.
        m_bar.repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    }
    void end() override
    {
        m_start.setEnabled(true);
        QApplication::restoreOverrideCursor();
    }

private:
    QPushButton &m_start;
    QProgressBar &m_bar;
};

} // namespace

void TForm16::startClicked()
{
    TForm4 *main = m_shell.mainWindow();
    // Commits the open cell first, so that the run works with the edited value.
    main->table()->commitPendingEdit();
    app::DifferentRequest request;
    request.options = options();
    request.targetFolder = targetFolder();
    request.scanTarget = m_scanTarget->isChecked();
    DifferentRun run(*m_start, *m_progress);
    const app::DifferentOutcome outcome = m_shell.app().differentFiles(
        request,
        [this, main] {
            // The bar goes before NewScan starts, so it does not stand there finished during the
            // scan.
            m_progress->hide();
            main->NewScan();
        },
        run);
    if (!outcome.ok()) {
        // A target folder that cannot be made: the dialog stays open.
        main->showOutcome(outcome, this, windowTitle());
        return;
    }
    // Hidden here too, so the bar goes even when the callback was not called.
    m_progress->hide();
    hide();
}

} // namespace songrove
