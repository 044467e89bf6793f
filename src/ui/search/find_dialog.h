#pragma once

#include "core/search/text_finder.h"

#include <QDialog>
#include <QPointer>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace songrove {

class Dialogs;
class SearchAgainQuestion;
namespace app {
class SongroveApp;
struct Outcome;
} // namespace app
class TForm4;

// TForm19: "Find text", the find dialog in its two modes, "Find" and "Find and check". It
// feeds its controls to the find rules (TextFinder), moves the table's cursor to what they
// find and asks or tells what they report.
class TForm19 final : public QDialog
{
    Q_OBJECT
public:
    static constexpr QSize kFindSize{333, 230};
    static constexpr QSize kFindAndCheckSize{349, 287};
    // Room around a button's text in the find-and-check mode's narrow buttons.
    static constexpr int kButtonPadding = 20;

    TForm19(TForm4 &main, Dialogs &dialogs);

    // The two wrap questions, TForm20 and TForm21.
    void setQuestions(SearchAgainQuestion *fromBeginning, SearchAgainQuestion *fromEnd);

    // N52 and N54: the dialog in a mode, shown centred on the screen.
    void showInMode(FindMode mode);
    // N53 and N55: the mode, then "Again".
    void againInMode(FindMode mode);

    void okClicked();       // OK
    void againClicked();    // Again
    void checkAllClicked(); // Check all
    void cancelClicked();   // Cancel

    TextFinder &finder() { return m_finder; }
    QLineEdit *textEdit() const { return m_text; }
    QRadioButton *direction(FindDirection d) const;
    QCheckBox *caseSensitive() const { return m_caseSensitive; }
    QCheckBox *cleanMarks() const { return m_cleanMarks; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *againButton() const { return m_again; }
    QPushButton *checkAllButton() const { return m_checkAll; }
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    // "OK" became enabled or disabled: N53 and N55 follow it.
    void searchEnabled(bool on);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void step(FindButton button);
    void resume(TableCell cell);
    void declined(SearchAgainQuestion *question);
    TableCell currentCell() const;
    void setCurrentCell(TableCell cell);
    void placeClearOf(TableCell cell);
    void tell(const app::Outcome &told);
    void updateButtons();

    TForm4 &m_main;
    Dialogs &m_dialogs;
    app::SongroveApp &m_app;
    // The find rules and their state, kept by the use cases for the whole run.
    TextFinder &m_finder;
    QPointer<SearchAgainQuestion> m_fromBeginning;
    QPointer<SearchAgainQuestion> m_fromEnd;

    QLineEdit *m_text;
    QGroupBox *m_directionBox;
    QButtonGroup *m_directions;
    QCheckBox *m_caseSensitive;
    QCheckBox *m_cleanMarks;
    QPushButton *m_ok;
    QPushButton *m_again;
    QPushButton *m_checkAll;
    QPushButton *m_cancel;
    QHBoxLayout *m_buttons = nullptr;
};

} // namespace songrove
