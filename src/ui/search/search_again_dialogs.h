#pragma once

#include <QDialog>

class QPushButton;

namespace songrove {

// The question a search asks at an end of the table, "Search again?": two lines of text and
// "Yes" / "No", shown without blocking, centred on the main window.
class SearchAgainQuestion : public QDialog
{
    Q_OBJECT
public:
    SearchAgainQuestion(const QString &name, const QString &found, const QString &question,
                        QWidget *mainWindow);

    void ask();
    QPushButton *yesButton() const { return m_yes; }
    QPushButton *noButton() const { return m_no; }

signals:
    void yes();
    void no();

protected:
    // Escape and the close box answer "No".
    void reject() override;

private:
    QWidget *m_mainWindow;
    QPushButton *m_yes;
    QPushButton *m_no;
};

// TForm20: the end of the table was reached; go on from the beginning?
class TForm20 final : public SearchAgainQuestion
{
    Q_OBJECT
public:
    explicit TForm20(QWidget *mainWindow);
};

// TForm21: the beginning of the table was reached; go on from the end?
class TForm21 final : public SearchAgainQuestion
{
    Q_OBJECT
public:
    explicit TForm21(QWidget *mainWindow);
};

} // namespace songrove
