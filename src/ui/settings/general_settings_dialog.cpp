#include "ui/settings/general_settings_dialog.h"

#include "core/settings/messages.h"
#include "ui/app/app_shell.h"
#include "ui/app/main_window.h"
#include "ui/app/scan_options_dialog.h"
#include "ui/app/window_names.h"
#include "ui/common/dialogs.h"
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

QLabel *navyLabel(const char *name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(QStringLiteral("color: navy;"));
    return label;
}

QWidget *widgetOf(QWindow *window)
{
    if (!window)
        return nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == window)
            return widget;
    }
    return nullptr;
}

} // namespace

TForm10::TForm10(AppShell &shell)
    : QDialog(shell.mainWindow(),
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint),
      m_shell(shell)
{
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("General settings"));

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
    connect(ok, &QPushButton::clicked, this, &TForm10::Button2Click);
    connect(cancel, &QPushButton::clicked, this, &TForm10::Button1Click);
    connect(defaults, &QPushButton::clicked, this, &TForm10::Button4Click);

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
    for (QCheckBox *box : findChildren<QCheckBox *>())
        connect(box, &QCheckBox::toggled, this, &TForm10::takeControls);
    for (QButtonGroup *group : {m_radioGroup1, m_radioGroup2, m_radioGroup3})
        connect(group, &QButtonGroup::idToggled, this, [this](int, bool on) {
            if (on)
                takeControls();
        });
    for (QComboBox *combo : {m_comboBox1, m_comboBox2})
        connect(combo, &QComboBox::currentTextChanged, this, &TForm10::takeControls);
    connect(m_edit1, &QLineEdit::textChanged, this, &TForm10::takeControls);

    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *window) {
        if (window == m_focusNow)
            return;
        m_focusBefore = m_focusNow;
        m_focusNow = window;
    });

    shell.bindSettings([this](const Settings &) { showSettings(); }, {});
    showSettings();
}

QCheckBox *TForm10::checkBox(const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, this);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QGroupBox *TForm10::radioGroup(const char *name, const QString &caption, const QStringList &items,
                               QButtonGroup **group)
{
    auto *box = new QGroupBox(caption, this);
    box->setObjectName(QString::fromLatin1(name));
    *group = new QButtonGroup(box);
    auto *layout = new QVBoxLayout(box);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], box);
        button->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(name)).arg(i));
        (*group)->addButton(button, i);
        layout->addWidget(button);
    }
    return box;
}

QWidget *TForm10::generalPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    QGroupBox *widths = radioGroup("RadioGroup1", QStringLiteral("Width of columns of the table"),
                                   {QStringLiteral("Fixed width (default)"),
                                    QStringLiteral("User settings"),
                                    QStringLiteral("On the widest line in a column")},
                                   &m_radioGroup1);
    m_checkBox14 = checkBox("CheckBox14", QStringLiteral("Hints"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(widths);
    layout->addWidget(m_checkBox14);
    layout->addStretch();
    return page;
}

QWidget *TForm10::textFormatPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet2"));
    auto *credits = new ClickArea([this] { StaticText1Click(); }, page);
    credits->setObjectName(QStringLiteral("StaticText1"));
    credits->setAccessibleName(QStringLiteral("StaticText1"));
    auto *settings = new QPushButton(QStringLiteral("Settings..."), page);
    settings->setObjectName(QStringLiteral("Button3"));
    connect(settings, &QPushButton::clicked, this, [this] { showTextFormatDialog(m_shell); });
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
    m_checkBox1 = checkBox("CheckBox1", QStringLiteral("&Number of row"));
    m_checkBox5 = checkBox("CheckBox5", QStringLiteral("Italic"));
    QFont italic = m_checkBox5->font();
    italic.setItalic(true);
    m_checkBox5->setFont(italic);
    m_checkBox2 = checkBox("CheckBox2", QStringLiteral("Colour headings (text)"));
    m_checkBox7 = checkBox("CheckBox7", QStringLiteral("Colour headings (borders)"));
    m_checkBox15 = checkBox("CheckBox15", QStringLiteral("Colour headings (fill)"));
    m_checkBox6 = checkBox("CheckBox6", QStringLiteral("Colour all table (text)"));
    m_checkBox8 = checkBox("CheckBox8", QStringLiteral("Colour all table (borders)"));
    m_checkBox17 = checkBox("CheckBox17", QStringLiteral("&Colour all table (fill)"));
    m_radioGroup2Box = radioGroup(
        "RadioGroup2", QStringLiteral("What borders will be drawn"),
        {QStringLiteral("Vertical"), QStringLiteral("Horizontal"), QStringLiteral("All")},
        &m_radioGroup2);
    m_checkBox3 = checkBox("CheckBox3",
                           QStringLiteral("&Wide of columns on the widest line in a column"));
    m_checkBox4 = checkBox("CheckBox4", QStringLiteral("Названия колонок"));
    m_checkBox4->setVisible(false);
    m_checkBox9 = checkBox("CheckBox9", QStringLiteral("Add date and/or time"));
    m_radioGroup3Box = radioGroup(
        "RadioGroup3", QStringLiteral("What will be added"),
        {QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Date and time")},
        &m_radioGroup3);
    m_checkBox10 = checkBox("CheckBox10", QStringLiteral("Choose from list #1"));
    m_checkBox11 = checkBox("CheckBox11", QStringLiteral("Choose from list #2"));
    m_checkBox12 = checkBox("CheckBox12", QStringLiteral("Add this string"));
    const auto combo = [this](const char *name, const QStringList &items) {
        auto *box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setAccessibleName(QString::fromLatin1(name));
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->addItems(items);
        return box;
    };
    m_comboBox1 = combo("ComboBox1", exportList1());
    m_comboBox2 = combo("ComboBox2", exportList2());
    m_edit1 = new QLineEdit(this);
    m_edit1->setObjectName(QStringLiteral("Edit1"));
    m_edit1->setAccessibleName(QStringLiteral("Edit1"));

    auto *look = new QVBoxLayout;
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_checkBox1, m_checkBox5, m_checkBox2, m_checkBox7,
                                          m_checkBox15, m_checkBox6, m_checkBox8, m_checkBox17})
        look->addWidget(w);
    look->addWidget(m_radioGroup2Box);
    look->addStretch();

    auto *information = new QGridLayout;
    information->addWidget(m_checkBox3, 0, 0, 1, 2);
    information->addWidget(m_checkBox9, 1, 0, 1, 2);
    information->addWidget(m_radioGroup3Box, 2, 0, 1, 2);
    information->addWidget(m_checkBox10, 3, 0);
    information->addWidget(m_comboBox1, 3, 1);
    information->addWidget(m_checkBox11, 4, 0);
    information->addWidget(m_comboBox2, 4, 1);
    information->addWidget(m_checkBox12, 5, 0);
    information->addWidget(m_edit1, 5, 1);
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
    m_checkBox13 = checkBox("CheckBox13", QStringLiteral("Messages about errors"));
    m_checkBox13->setToolTip(QStringLiteral("If it was checked Error messages will be shown"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_checkBox13);
    layout->addStretch();
    return page;
}

QWidget *TForm10::scanningPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet5"));
    auto *blank = new QLabel(page);
    blank->setObjectName(QStringLiteral("StaticText2"));
    blank->setAccessibleName(QStringLiteral("StaticText2"));
    auto *settings = new QPushButton(QStringLiteral("Settings..."), page);
    settings->setObjectName(QStringLiteral("BitBtn1"));
    connect(settings, &QPushButton::clicked, this, [this] {
        if (auto *scan = m_shell.window<TForm3>(wnd::kScanOptions))
            scan->showCentred();
    });
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(blank, 1);
    auto *row = new QHBoxLayout;
    row->addWidget(navyLabel("Label1", QStringLiteral("You can choose scanning settings"), page));
    row->addStretch();
    row->addWidget(settings);
    layout->addLayout(row);
    return page;
}

void TForm10::showSettings()
{
    const Settings &s = m_shell.settings();
    m_showing = true;
    const auto check = [](QButtonGroup *group, int index) {
        if (QAbstractButton *button = group->button(index))
            button->setChecked(true);
    };
    check(m_radioGroup1, static_cast<int>(s.general.widthMode));
    m_checkBox14->setChecked(s.general.hints);
    m_checkBox13->setChecked(s.general.errorMessages);
    const ExcelExportOptions &e = s.excel;
    m_checkBox1->setChecked(e.numberOfRow);
    m_checkBox5->setChecked(e.italic);
    m_checkBox2->setChecked(e.colourHeadingsText);
    m_checkBox7->setChecked(e.colourHeadingsBorders);
    m_checkBox15->setChecked(e.colourHeadingsFill);
    m_checkBox6->setChecked(e.colourAllText);
    m_checkBox8->setChecked(e.colourAllBorders);
    m_checkBox17->setChecked(e.colourAllFill);
    check(m_radioGroup2, static_cast<int>(e.borders));
    m_checkBox3->setChecked(e.widestColumns);
    m_checkBox4->setChecked(e.columnNames);
    m_checkBox9->setChecked(e.addDateTime);
    check(m_radioGroup3, static_cast<int>(e.addition));
    m_checkBox10->setChecked(e.useList1);
    m_checkBox11->setChecked(e.useList2);
    m_checkBox12->setChecked(e.addString);
    const auto showText = [](QComboBox *combo, const QString &text) {
        const int index = combo->findText(text);
        combo->setCurrentIndex(index); // -1: no item chosen
        combo->setEditText(text);
    };
    showText(m_comboBox1, e.list1Text);
    showText(m_comboBox2, e.list2Text);
    m_edit1->setText(e.addStringText);
    m_showing = false;
    applyEnabling();
}

void TForm10::takeControls()
{
    if (m_showing)
        return;
    Settings &s = m_shell.settings();
    s.general.widthMode = static_cast<WidthMode>(std::max(0, m_radioGroup1->checkedId()));
    s.general.hints = m_checkBox14->isChecked();
    s.general.errorMessages = m_checkBox13->isChecked();
    ExcelExportOptions &e = s.excel;
    e.numberOfRow = m_checkBox1->isChecked();
    e.italic = m_checkBox5->isChecked();
    e.colourHeadingsText = m_checkBox2->isChecked();
    e.colourHeadingsBorders = m_checkBox7->isChecked();
    e.colourHeadingsFill = m_checkBox15->isChecked();
    e.colourAllText = m_checkBox6->isChecked();
    e.colourAllBorders = m_checkBox8->isChecked();
    e.colourAllFill = m_checkBox17->isChecked();
    e.borders = static_cast<ExportBorders>(std::max(0, m_radioGroup2->checkedId()));
    e.widestColumns = m_checkBox3->isChecked();
    e.columnNames = m_checkBox4->isChecked();
    e.addDateTime = m_checkBox9->isChecked();
    e.addition = static_cast<ExportAddition>(std::max(0, m_radioGroup3->checkedId()));
    e.useList1 = m_checkBox10->isChecked();
    e.useList2 = m_checkBox11->isChecked();
    e.addString = m_checkBox12->isChecked();
    e.list1Text = m_comboBox1->currentText();
    e.list2Text = m_comboBox2->currentText();
    e.addStringText = m_edit1->text();
    // "Hints" acts on the whole program at once; the width mode at the table's next
    // activation.
    HintSwitch::instance().setHintsOn(s.general.hints);
    m_shell.catalogue().widthMode = s.general.widthMode;
    applyEnabling();
}

void TForm10::applyEnabling()
{
    const generalsettings::Enabling e = generalsettings::enablingOf(m_shell.settings().excel);
    m_checkBox5->setEnabled(e.italic);
    m_radioGroup2Box->setEnabled(e.borders);
    m_radioGroup3Box->setEnabled(e.addition);
    m_comboBox1->setEnabled(e.list1);
    m_comboBox2->setEnabled(e.list2);
    m_edit1->setEnabled(e.addString);
}

void TForm10::readOtherDialogs()
{
    Settings &s = m_shell.settings();
    if (auto *format = m_shell.window<TForm9>(wnd::kTextFormat))
        s.textFormat = format->options();
    if (auto *scan = m_shell.window<TForm3>(wnd::kScanOptions))
        s.scan.plentyOfFiles = scan->checkBox1()->isChecked();
}

void TForm10::showOtherDialogs()
{
    const Settings &s = m_shell.settings();
    if (auto *format = m_shell.window<TForm9>(wnd::kTextFormat))
        format->setOptions(s.textFormat);
    if (auto *scan = m_shell.window<TForm3>(wnd::kScanOptions))
        scan->checkBox1()->setChecked(s.scan.plentyOfFiles);
}

void TForm10::showCentred()
{
    showCentredOnOwner(this);
}

void TForm10::FormActivate()
{
    m_closedWithoutOk = true;
    m_credits.reset();
    readOtherDialogs();
    m_snapshot = generalsettings::takeSnapshot(m_shell.settings());
    applyEnabling();
}

void TForm10::putBack()
{
    readOtherDialogs();
    generalsettings::restoreSnapshot(m_snapshot, m_shell.settings());
    showOtherDialogs();
    showSettings();
    takeControls(); // the hints and the width mode follow the restored values
}

void TForm10::Button2Click()
{
    m_closedWithoutOk = false;
    hide();
}

void TForm10::Button1Click()
{
    putBack();
    hide();
}

void TForm10::Button4Click()
{
    Settings &s = m_shell.settings();
    readOtherDialogs();
    generalsettings::applyDefaults(s);
    showOtherDialogs();
    if (auto *rename = m_shell.window<TForm6>(wnd::kComplexRename))
        rename->setOptions(s.complexRename);
    showSettings();
    takeControls();
    applySettingsToCatalogue(s, m_shell.catalogue()); // the stored user widths
    m_closedWithoutOk = false;                        // hidden without putting the snapshot back
    hide();
}

void TForm10::StaticText1Click()
{
    if (m_credits.click())
        m_shell.dialogs().inform(this, settingsmsg::credits(), windowTitle());
}

bool TForm10::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && isVisible()) {
        // Coming back from another window of the program is an activation (from the text
        // format or the scan options dialog); coming back from a message or file dialog,
        // or from another program, is not.
        QWidget *before = widgetOf(m_focusBefore);
        if (before && before != this && !qobject_cast<QMessageBox *>(before)
            && !qobject_cast<QFileDialog *>(before)
            && (before == m_shell.mainWindow() || m_shell.isOwnWindow(before)))
            FormActivate();
    }
    return QDialog::event(event);
}

void TForm10::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TForm10::reject()
{
    // The close box (QDialog::closeEvent) and Escape.
    if (m_closedWithoutOk)
        putBack();
    hide();
}

} // namespace songrove
