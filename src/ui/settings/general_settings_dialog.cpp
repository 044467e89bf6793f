/*
 * Presents the program's settings on five pages and writes each change into the shared settings
 * model at once. Constant descriptions of the controls are turned into widgets by the page
 * builders, which also bind them; showSettings() copies model to controls and takeControls() the
 * reverse. Because the model changes immediately, cancelling means restoring a snapshot that
 * FormActivate() takes at each activation. The text format and scan options dialogs hold values of
 * their own, so these are read into the model before a snapshot is taken, restored or replaced by
 * defaults.
 */
#include "ui/settings/general_settings_dialog.h"

#include "core/settings/messages.h"
#include "ui/app/app_shell.h"
#include "ui/app/main_window.h"
#include "ui/app/scan_options_dialog.h"
#include "ui/common/dialogs.h"
#include "ui/common/radio_focus.h"
#include "ui/common/window_placement.h"
#include "ui/fileops/complex_rename_dialog.h"
#include "ui/textout/text_commands.h"
#include "ui/textout/text_format_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace songrove {

namespace {

// A static text without caption that reports clicks on it.
class ClickArea final : public QLabel
{
public:
    // Takes a callback rather than offering a signal, so the class needs no Q_OBJECT. An empty
    // callback is allowed; clicks then do nothing.
    explicit ClickArea(std::function<void()> clicked, QWidget *parent)
        : QLabel(parent), m_clicked(std::move(clicked))
    {
        setMinimumSize(200, 120);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        QLabel::mousePressEvent(event);
        if (m_clicked)
            m_clicked();
    }

private:
    std::function<void()> m_clicked;
};

// The name is plain Latin-1 and becomes the object name.
QLabel *navyLabel(const char *name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(QStringLiteral("color: navy;"));
    return label;
}

// Every control of the window that shows a setting, once: its object name, its caption
// and the field of the settings model it shows. The pages place them; the binding made of
// them fills the controls from the model and the model from the controls.
template <auto member>
constexpr auto generalField = settingsField<&Settings::general, member>();
template <auto member>
constexpr auto excelField = settingsField<&Settings::excel, member>();

// Page "General"
const ChoiceControl kWidthMode{
    QLatin1String("RadioGroup1"),
    "Width of columns of the table",
    {"Fixed width (default)", "User settings", "On the widest line in a column"},
    generalField<&GeneralOptions::widthMode>};
const CheckControl kHints{QLatin1String("CheckBox14"), "Hints",
                          generalField<&GeneralOptions::hints>};
// Page "Export to Excel"
const CheckControl kNumberOfRow{QLatin1String("CheckBox1"), "&Number of row",
                                excelField<&ExcelExportOptions::numberOfRow>};
const CheckControl kItalic{QLatin1String("CheckBox5"), "Italic",
                           excelField<&ExcelExportOptions::italic>};
const CheckControl kColourHeadingsText{QLatin1String("CheckBox2"), "Colour headings (text)",
                                       excelField<&ExcelExportOptions::colourHeadingsText>};
const CheckControl kColourHeadingsBorders{QLatin1String("CheckBox7"), "Colour headings (borders)",
                                          excelField<&ExcelExportOptions::colourHeadingsBorders>};
const CheckControl kColourHeadingsFill{QLatin1String("CheckBox15"), "Colour headings (fill)",
                                       excelField<&ExcelExportOptions::colourHeadingsFill>};
const CheckControl kColourAllText{QLatin1String("CheckBox6"), "Colour all table (text)",
                                  excelField<&ExcelExportOptions::colourAllText>};
const CheckControl kColourAllBorders{QLatin1String("CheckBox8"), "Colour all table (borders)",
                                     excelField<&ExcelExportOptions::colourAllBorders>};
const CheckControl kColourAllFill{QLatin1String("CheckBox17"), "&Colour all table (fill)",
                                  excelField<&ExcelExportOptions::colourAllFill>};
// The position in the list is the button's id and through the binding the value of the field, so
// the captions must not be reordered on their own.
const ChoiceControl kBorders{QLatin1String("RadioGroup2"),
                             "What borders will be drawn",
                             {"Vertical", "Horizontal", "All"},
                             excelField<&ExcelExportOptions::borders>};
const CheckControl kWidestColumns{QLatin1String("CheckBox3"),
                                  "&Wide of columns on the widest line in a column",
                                  excelField<&ExcelExportOptions::widestColumns>};
// This control is created and bound like the others, but exportPage() keeps it hidden, so the
// setting passes through the dialog without the user seeing it.
const CheckControl kColumnNames{QLatin1String("CheckBox4"), "Названия колонок",
                                excelField<&ExcelExportOptions::columnNames>};
const CheckControl kAddDateTime{QLatin1String("CheckBox9"), "Add date and/or time",
                                excelField<&ExcelExportOptions::addDateTime>};
const ChoiceControl kAddition{QLatin1String("RadioGroup3"),
                              "What will be added",
                              {"Date", "Time", "Date and time"},
                              excelField<&ExcelExportOptions::addition>};
const CheckControl kUseList1{QLatin1String("CheckBox10"), "Choose from list #1",
                             excelField<&ExcelExportOptions::useList1>};
// The caption of a text control is not drawn by comboBox(); it is the accessible name. The visible
// words are those of the check box beside it, hence the same text twice.
const TextControl kList1Text{QLatin1String("ComboBox1"), "Choose from list #1",
                             excelField<&ExcelExportOptions::list1Text>};
const CheckControl kUseList2{QLatin1String("CheckBox11"), "Choose from list #2",
                             excelField<&ExcelExportOptions::useList2>};
const TextControl kList2Text{QLatin1String("ComboBox2"), "Choose from list #2",
                             excelField<&ExcelExportOptions::list2Text>};
const CheckControl kAddString{QLatin1String("CheckBox12"), "Add this string",
                              excelField<&ExcelExportOptions::addString>};
const TextControl kAddStringText{QLatin1String("Edit1"), "Add this string",
                                 excelField<&ExcelExportOptions::addStringText>};
// Page "Messages about errors"
const CheckControl kErrorMessages{QLatin1String("CheckBox13"), "Messages about errors",
                                  generalField<&GeneralOptions::errorMessages>};
// Page "Scanning", group "Other karaoke formats": whether a scan looks for each format.
template <formats::SongFormat format>
constexpr SettingsField<bool> formatField{[](const Settings &s) { return s.formats.has(format); },
                                          [](Settings &s, bool on) { s.formats.set(format, on); }};
// scanningPage() walks this array, so an entry added here gets its box, its binding and its place
// in the grid without further code. The order is the order on the page, from left to right and
// then down.
const CheckControl kFormatControls[] = {
    {QLatin1String("FormatMidi"), "MIDI files with lyrics (.mid, .midi, .rmi)",
     formatField<formats::SongFormat::Midi>},
    {QLatin1String("FormatMp3g"), "MP3+G: an .mp3 with its .cdg",
     formatField<formats::SongFormat::Mp3g>},
    {QLatin1String("FormatZip"), "Zipped MP3+G (.zip)",
     formatField<formats::SongFormat::ZippedMp3g>},
    {QLatin1String("FormatUltraStar"), "UltraStar songs (.txt)",
     formatField<formats::SongFormat::UltraStar>},
    {QLatin1String("FormatVideo"), "Karaoke videos (.mp4, .mkv, .avi, .webm)",
     formatField<formats::SongFormat::Video>},
};
// Unlike the export texts, this caption is also shown, as a label in front of the field.
const TextControl kNamePattern{
    QLatin1String("NamePattern"), "Song and singer from file names:",
    settingsField<&Settings::formats, &formats::FormatOptions::namePattern>()};

} // namespace

TForm10::TForm10(AppShell &shell) : QDialog(shell.mainWindow(), kFixedDialogFlags), m_shell(shell)
{
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("General settings"));

    // The page builders create and bind the setting controls, so they run before the change
    // handler is connected and the first values are shown.
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->addTab(generalPage(), QStringLiteral("General"));
    m_pages->addTab(textFormatPage(), QStringLiteral("Text format"));
    m_pages->addTab(exportPage(), QStringLiteral("Export to Excel"));
    m_pages->addTab(messagesPage(), QStringLiteral("Messages about errors"));
    m_pages->addTab(scanningPage(), QStringLiteral("Scanning"));
    m_pages->setCurrentIndex(1); // "Text format" first; afterwards the page it was left on

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button2"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Button1"));
    auto *defaults = new QPushButton(QStringLiteral("&Default settings"), this);
    defaults->setObjectName(QStringLiteral("Button4"));
    connect(ok, &QPushButton::clicked, this, &TForm10::okClicked);
    connect(cancel, &QPushButton::clicked, this, &TForm10::cancelClicked);
    connect(defaults, &QPushButton::clicked, this, &TForm10::defaultSettingsClicked);
    // Tab follows the buttons from left to right.
    setTabOrder(defaults, ok);
    // Without these two calls Tab would follow the order of creation, in which "Default settings"
    // comes last.
    setTabOrder(ok, cancel);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(defaults);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);
    setFixedSize(kClientWidth, kClientHeight);

    // Every change goes into the model at once: the commands read the values shown.
    m_binding.connectChanges(this, [this] { takeControls(); });

    // The shell gets a callback that refills the controls from the model; its argument is ignored
    // because showSettings() reads the same settings from the shell. The direct call below fills
    // them for the first time.
    shell.bindSettings([this](const Settings &) { showSettings(); }, {});
    showSettings();
}

// The box starts as a child of the dialog and moves to its page when it is added to that page's
// layout.
QCheckBox *TForm10::checkBox(const CheckControl &control)
{
    auto *box = new QCheckBox(QString::fromUtf8(control.caption), this);
    box->setObjectName(control.id);
    m_binding.bind(box, control.field);
    return box;
}

// Builds a framed group of radio buttons and gives back two things: the button group as the result
// and the frame through box, which the caller has to place. box must not be null.
QButtonGroup *TForm10::radioGroup(const ChoiceControl &control, QGroupBox **box)
{
    *box = new QGroupBox(QString::fromUtf8(control.caption), this);
    (*box)->setObjectName(control.id);
    auto *group = new QButtonGroup(*box);
    auto *layout = new QVBoxLayout(*box);
    int i = 0;
    for (const char *item : control.items) {
        auto *button = new QRadioButton(QString::fromUtf8(item), *box);
        // Gives each button a name of its own: the third item of RadioGroup2, "All", is
        // RadioGroup2_2 and has the id 2.
        button->setObjectName(QStringLiteral("%1_%2").arg(control.id).arg(i));
        group->addButton(button, i++);
        layout->addWidget(button);
    }
    // Bound after the loop, when the group has its buttons and ids.
    m_binding.bind(group, control.field);
    tabToCheckedItem(group);
    return group;
}

// The items are suggestions; the user may type any other text. NoInsert keeps typed text out of
// the list when Enter is pressed, while the binding still handles it as the field's value.
QComboBox *TForm10::comboBox(const TextControl &control, const QStringList &items)
{
    auto *box = new QComboBox(this);
    box->setObjectName(control.id);
    box->setAccessibleName(QString::fromUtf8(control.caption));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    m_binding.bind(box, control.field);
    return box;
}

QWidget *TForm10::generalPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    QGroupBox *widths = nullptr;
    m_widthMode = radioGroup(kWidthMode, &widths);
    m_hints = checkBox(kHints);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(widths);
    layout->addWidget(m_hints);
    layout->addStretch();
    return page;
}

QWidget *TForm10::textFormatPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet2"));
    // The empty area takes the page's free height and passes its clicks on to the counter behind
    // creditAreaClicked().
    auto *credits = new ClickArea([this] { creditAreaClicked(); }, page);
    credits->setObjectName(QStringLiteral("StaticText1"));
    credits->setAccessibleName(QStringLiteral("Text format"));
    auto *settings = new QPushButton(QStringLiteral("Settings..."), page);
    settings->setObjectName(QStringLiteral("Button3"));
    connect(settings, &QPushButton::clicked, this, [this] { showTextFormatDialog(m_shell, this); });
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(credits, 1);
    auto *row = new QHBoxLayout;
    row->addWidget(
        navyLabel("Label2", QStringLiteral("You can choose text format settings"), page));
    row->addStretch();
    row->addWidget(settings);
    layout->addLayout(row);
    return page;
}

QWidget *TForm10::exportPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet3"));
    m_numberOfRow = checkBox(kNumberOfRow);
    m_italic = checkBox(kItalic);
    // The caption is drawn in the style it switches on. The font is copied and changed, so its
    // family and size stay as they were.
    QFont italic = m_italic->font();
    italic.setItalic(true);
    m_italic->setFont(italic);
    m_colourHeadingsText = checkBox(kColourHeadingsText);
    m_colourHeadingsBorders = checkBox(kColourHeadingsBorders);
    m_colourHeadingsFill = checkBox(kColourHeadingsFill);
    m_colourAllText = checkBox(kColourAllText);
    m_colourAllBorders = checkBox(kColourAllBorders);
    m_colourAllFill = checkBox(kColourAllFill);
    // The returned group is not needed: the binding already has it, and only the frame is kept, to
    // be placed and enabled.
    radioGroup(kBorders, &m_bordersBox);
    m_widestColumns = checkBox(kWidestColumns);
    m_columnNames = checkBox(kColumnNames);
    // The box is in no layout and so remains a direct child of the dialog. Unless hidden
    // explicitly it would appear in the dialog's top left corner, over the other controls.
    m_columnNames->setVisible(false);
    m_addDateTime = checkBox(kAddDateTime);
    radioGroup(kAddition, &m_additionBox);
    m_useList1 = checkBox(kUseList1);
    m_useList2 = checkBox(kUseList2);
    m_addString = checkBox(kAddString);
    m_list1Text = comboBox(kList1Text, exportList1());
    m_list2Text = comboBox(kList2Text, exportList2());
    m_addStringText = new QLineEdit(this);
    m_addStringText->setObjectName(kAddStringText.id);
    m_addStringText->setAccessibleName(QString::fromUtf8(kAddStringText.caption));
    m_binding.bind(m_addStringText, kAddStringText.field);

    auto *look = new QVBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{
             m_numberOfRow, m_italic, m_colourHeadingsText, m_colourHeadingsBorders,
             m_colourHeadingsFill, m_colourAllText, m_colourAllBorders, m_colourAllFill})
        look->addWidget(w);
    look->addWidget(m_bordersBox);
    look->addStretch();

    auto *information = new QGridLayout;
    // The last two numbers are the rows and columns covered. Boxes without a field span both
    // columns; the lower three rows put the check box in column 0 and its field in column 1.
    information->addWidget(m_widestColumns, 0, 0, 1, 2);
    information->addWidget(m_addDateTime, 1, 0, 1, 2);
    information->addWidget(m_additionBox, 2, 0, 1, 2);
    information->addWidget(m_useList1, 3, 0);
    information->addWidget(m_list1Text, 3, 1);
    information->addWidget(m_useList2, 4, 0);
    information->addWidget(m_list2Text, 4, 1);
    information->addWidget(m_addString, 5, 0);
    information->addWidget(m_addStringText, 5, 1);
    // Rows 0 to 5 are in use; the empty row 6 takes the spare height and keeps the others together
    // at the top.
    information->setRowStretch(6, 1);

    auto *layout = new QHBoxLayout(page);
    layout->addLayout(look);
    layout->addLayout(information, 1);
    return page;
}

QWidget *TForm10::messagesPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet4"));
    m_errorMessages = checkBox(kErrorMessages);
    m_errorMessages->setToolTip(QStringLiteral("If it was checked Error messages will be shown"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_errorMessages);
    layout->addStretch();
    return page;
}

QWidget *TForm10::scanningPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet5"));
    auto *blank = new QLabel(page);
    blank->setObjectName(QStringLiteral("StaticText2"));
    blank->setAccessibleName(QStringLiteral("Scanning"));
    auto *settings = new QPushButton(QStringLiteral("Settings..."), page);
    settings->setObjectName(QStringLiteral("BitBtn1"));
    // The scan options dialog is looked up at each click, not when the page is built, and without
    // one the button does nothing.
    connect(settings, &QPushButton::clicked, this, [this] {
        if (auto *scan = m_shell.scanOptions())
            scan->showCentred();
    });
    auto *others = new QGroupBox(QStringLiteral("Other karaoke formats"), page);
    others->setObjectName(QStringLiteral("OtherFormats"));
    auto *grid = new QGridLayout(others);
    int at = 0;
    for (const CheckControl &control : kFormatControls) {
        // Two boxes to a row: the five formats go to (0,0), (0,1), (1,0), (1,1) and (2,0).
        grid->addWidget(checkBox(control), at / 2, at % 2);
        ++at;
    }
    m_namePattern = comboBox(kNamePattern, formats::offeredNamePatterns());
    m_namePattern->setToolTip(
        QStringLiteral("Where a song's tags give no title or no singer: %song%, %singer% and "
                       "%id% (the disc and track id) take their parts of the file name, any "
                       "other text must stand in the name as it is"));
    auto *patternLabel = new QLabel(QString::fromUtf8(kNamePattern.caption), others);
    patternLabel->setBuddy(m_namePattern);
    // The first row below the boxes, rounded up because the last row may be half full: five boxes
    // give (5 + 1) / 2 = 3, four would give 2.
    const int patternRow = (at + 1) / 2;
    grid->addWidget(patternLabel, patternRow, 0);
    grid->addWidget(m_namePattern, patternRow, 1);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(others);
    layout->addWidget(blank, 1);
    auto *row = new QHBoxLayout;
    row->addWidget(navyLabel("Label1", QStringLiteral("You can choose scanning settings"), page));
    row->addStretch();
    row->addWidget(settings);
    layout->addLayout(row);
    return page;
}

// Copies the model into the controls. Filling a control can emit its change signal, and without
// m_showing takeControls() would then write controls that still hold old values back over the
// model. As that call returns early, the enabling is brought up to date here.
void TForm10::showSettings()
{
    m_showing = true;
    m_binding.show(m_shell.settings());
    m_showing = false;
    applyEnabling();
}

// Copies the bound controls into the model after a change, then passes on the two values that are
// also kept elsewhere. It ignores changes made by showSettings().
void TForm10::takeControls()
{
    if (m_showing)
        return;
    Settings &s = m_shell.settings();
    m_binding.take(s);
    // "Hints" acts on the whole program at once; the width mode at the table's next
    // activation.
    HintSwitch::instance().setHintsOn(s.general.hints);
    m_shell.catalogue().widthMode = s.general.widthMode;
    applyEnabling();
}

// Reads the model and not the controls, so the model has to be current before the call. Disabling
// a field does not clear it; its text is there again when the matching box is checked.
void TForm10::applyEnabling()
{
    const generalsettings::Enabling e = generalsettings::enablingOf(m_shell.settings().excel);
    m_italic->setEnabled(e.italic);
    m_bordersBox->setEnabled(e.borders);
    m_additionBox->setEnabled(e.addition);
    m_list1Text->setEnabled(e.list1);
    m_list2Text->setEnabled(e.list2);
    m_addStringText->setEnabled(e.addString);
    m_namePattern->setEnabled(m_shell.settings().formats.usesNamePattern());
}

// Brings the values held in the other two dialogs' controls into the model. Either dialog may be
// absent and is then skipped.
void TForm10::readOtherDialogs()
{
    Settings &s = m_shell.settings();
    if (auto *format = m_shell.textFormatDialog())
        format->takeControls(s);
    if (auto *scan = m_shell.scanOptions())
        scan->takeControls(s);
}

// The opposite of readOtherDialogs(): after the model was replaced these dialogs must be refilled,
// or the next read would bring their old values back.
void TForm10::showOtherDialogs()
{
    const Settings &s = m_shell.settings();
    if (auto *format = m_shell.textFormatDialog())
        format->showSettings(s);
    if (auto *scan = m_shell.scanOptions())
        scan->showSettings(s);
}

void TForm10::showCentred()
{
    showCentredOnOwner(this);
}

// Starts a new editing session. The other dialogs are read first so that the snapshot contains
// their current values. As this runs at each activation, cancelling returns to the last activation
// and not necessarily to the moment the window was opened.
void TForm10::FormActivate()
{
    m_closedWithoutOk = true;
    // Clicks on the credits area count anew from each activation.
    m_credits.reset();
    readOtherDialogs();
    m_snapshot = generalsettings::takeSnapshot(m_shell.settings());
    applyEnabling();
}

// Restores the snapshot in a fixed order. The other dialogs are read first, so whatever
// restoreSnapshot leaves alone keeps their latest values when they are refilled. The controls are
// refilled before takeControls(), which would otherwise write the rejected values into the model
// again.
void TForm10::putBack()
{
    readOtherDialogs();
    generalsettings::restoreSnapshot(m_snapshot, m_shell.settings());
    showOtherDialogs();
    showSettings();
    takeControls(); // the hints and the width mode follow the restored values
}

// Nothing has to be stored, since the changes are already in the model. Clearing the flag keeps a
// later reject() from undoing them.
void TForm10::okClicked()
{
    m_closedWithoutOk = false;
    hide();
}

// Restores without looking at m_closedWithoutOk, unlike reject().
void TForm10::cancelClicked()
{
    putBack();
    hide();
}

// Applies the defaults and closes as "OK" does, so they cannot be cancelled afterwards. The other
// dialogs are read first, so what applyDefaults does not touch keeps the values they show.
void TForm10::defaultSettingsClicked()
{
    Settings &s = m_shell.settings();
    readOtherDialogs();
    generalsettings::applyDefaults(s);
    showOtherDialogs();
    // The complex rename dialog is not covered by showOtherDialogs() and gets its options
    // directly, if it exists.
    if (auto *rename = m_shell.complexRenameDialog())
        rename->setOptions(s.complexRename);
    showSettings();
    takeControls();
    applySettingsToCatalogue(s, m_shell.catalogue()); // the stored user widths
    m_closedWithoutOk = false;                        // hidden without putting the snapshot back
    hide();
}

void TForm10::creditAreaClicked()
{
    // click() counts the click and tells whether the credits are due; the count is kept in
    // m_credits between calls.
    if (m_credits.click())
        m_shell.dialogs().inform(this, settingsmsg::credits(), windowTitle());
}

bool TForm10::event(QEvent *event)
{
    // A window that is not yet visible is left out, as showEvent() handles the first activation.
    // The event is passed to QDialog in either case.
    if (event->type() == QEvent::WindowActivate && isVisible()) {
        // Coming back from another window of the program is an activation (from the text
        // format or the scan options dialog); coming back from a message or file dialog,
        // or from another program, is not.
        if (m_focusHistory->handedOverTo(this, [this](QWidget *before) {
                return before == m_shell.mainWindow() || m_shell.isOwnWindow(before);
            }))
            FormActivate();
    }
    return QDialog::event(event);
}

// Each showing begins with a fresh snapshot and with m_closedWithoutOk set again, whatever the
// last closing left behind.
void TForm10::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// Only hides the window and does not call QDialog::reject(), so no dialog result is set and no
// rejected() signal is sent.
void TForm10::reject()
{
    // The close box (QDialog::closeEvent) and Escape.
    if (m_closedWithoutOk)
        putBack();
    hide();
}

} // namespace songrove
