// What a screen reader is told about the program's windows: every control that takes the
// keyboard, and every text, has a name of words (never a control id such as "Edit1"); the
// dialogs have the dialog role; a message box without a caption of its own is titled with
// the product's name.
#include "ui_test_support.h"

#include "ui/app/start_assistant.h"
#include "ui/common/dialogs.h"
#include "ui/fileops/clever_rename_dialog.h"
#include "ui/fileops/complex_rename_dialog.h"
#include "ui/fileops/copy_files_dialog.h"
#include "ui/search/different_dialog.h"
#include "ui/search/find_dialog.h"
#include "ui/settings/general_settings_dialog.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

using namespace songrove;
using namespace songrove::testing;

namespace {

// A widget without an accessible interface gives an empty name instead of a null dereference.
// looksLikeAnId does not match an empty string, so such a widget passes the name check.
QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

// With no interface the result is NoRole, so a comparison with Dialog fails in the ordinary way.
QAccessible::Role accessibleRole(QWidget *widget)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->role() : QAccessible::NoRole;
}

// "Edit1", "ComboBox2", "StaticText1", "Label3": an id, not a name.
bool looksLikeAnId(const QString &name)
{
    // Anchored at both ends: one capital, any further letters, then at least one digit up to the
    // end. "Edit1" matches; "OK", "Edit 1" and "edit1" do not.
    static const QRegularExpression id(QStringLiteral("^[A-Z][A-Za-z]*[0-9]+$"));
    return id.match(name).hasMatch();
}

} // namespace

// The two tests that look at windows each start a TestApp on a settings path of their own under
// m_dir; the message box test works on a QtDialogs alone.
class TestAccessibility : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void controlsAndTextsHaveNamesOfWords()
    {
        TestApp app(m_dir.filePath(QStringLiteral("names/prop.dat")));
        app.start();
        app.shell->startAssistant()->CancelClick();
        QStringList idNames;
        for (const QPointer<QWidget> &window : app.shell->windows()) {
            if (!window)
                continue;
            // findChildren searches all levels below the window but leaves out the window itself,
            // hence the prepend.
            QList<QWidget *> widgets = window->findChildren<QWidget *>();
            widgets.prepend(window);
            for (QWidget *w : widgets) {
                // qobject_cast accepts subclasses too, so QAbstractButton also covers push
                // buttons, check boxes and radio buttons.
                const bool control = qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)
                    || qobject_cast<QAbstractButton *>(w) || qobject_cast<QLabel *>(w);
                if (!control)
                    continue;
                const QString name = accessibleName(w);
                // Matches are collected rather than failed at once, so that one run reports every
                // one of them.
                if (looksLikeAnId(name))
                    idNames << QStringLiteral("%1 in %2: \"%3\"")
                                   .arg(w->objectName(), window->objectName(), name);
            }
        }
        QVERIFY2(idNames.isEmpty(), qPrintable(idNames.join(QLatin1Char('\n'))));
    }

    void everyDialogHasTheDialogRole()
    {
        TestApp app(m_dir.filePath(QStringLiteral("roles/prop.dat")));
        app.start();
        app.shell->startAssistant()->CancelClick();
        const ProgramWindows &w = app.shell->programWindows();
        const QList<QWidget *> dialogs = {w.cleverRename,    w.copyFiles,      w.complexRename,
                                          w.generalSettings, w.differentSongs, w.findText};
        for (QWidget *dialog : dialogs) {
            QVERIFY(dialog);
            QCOMPARE(accessibleRole(dialog), QAccessible::Dialog);
        }
    }

    void messageBoxesAreTitledWithTheProductsName()
    {
        QtDialogs dialogs;
        QString title;
        // Queued before message() is called, because that call holds the test until the box is
        // closed. The timer fires inside the box's own event loop, while it is the active modal
        // widget.
        QTimer::singleShot(0, [&title] {
            QWidget *box = QApplication::activeModalWidget();
            QVERIFY(box);
            title = box->windowTitle();
            // Closing the box lets message() return, so that the title can be compared.
            static_cast<QDialog *>(box)->reject();
        });
        dialogs.message(nullptr, QStringLiteral("Something happened"), QString());
        QCOMPARE(title, QStringLiteral("Songrove"));
    }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
