/*
 * Asks, without blocking, whether a search should go on from the other end of the table. The base
 * class builds the window and reports the answer through yes() or no(); the two derived classes
 * only supply texts and a name. Whoever receives the answer continues the search.
 */
#include "ui/search/search_again_dialogs.h"

#include "core/search/messages.h"
#include "ui/common/window_placement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace songrove {

SearchAgainQuestion::SearchAgainQuestion(const QString &name, const QString &found,
                                         const QString &question, QWidget *mainWindow)
    : QDialog(mainWindow, kFixedDialogFlags),
      m_mainWindow(mainWindow),
      m_yes(new QPushButton(QStringLiteral("Yes"), this)),
      m_no(new QPushButton(QStringLiteral("No"), this))
{
    setObjectName(name);
    setWindowTitle(searchmsg::kSearchAgainCaption);
    auto *first = new QLabel(found, this);
    first->setObjectName(QStringLiteral("Label1"));
    auto *second = new QLabel(question, this);
    second->setObjectName(QStringLiteral("Label2"));
    m_yes->setObjectName(QStringLiteral("Button1"));
    m_no->setObjectName(QStringLiteral("Button2"));
    m_yes->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_yes);
    buttons->addWidget(m_no);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The buttons only emit the signals and leave the window open, so the receiver has to hide it.
    connect(m_yes, &QPushButton::clicked, this, &SearchAgainQuestion::yes);
    connect(m_no, &QPushButton::clicked, this, &SearchAgainQuestion::no);
}

void SearchAgainQuestion::reject()
{
    // Hides the question before the signal goes out, so a message shown by the receiver does not
    // appear together with it.
    QDialog::reject();
    emit no();
}

void SearchAgainQuestion::ask()
{
    // Before the first showing the layout has not yet set the size, and rect() below needs the
    // final one to centre the window.
    adjustSize();
    if (m_mainWindow)
        move(m_mainWindow->frameGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

TForm20::TForm20(QWidget *mainWindow)
    : SearchAgainQuestion(QStringLiteral("Form20"), searchmsg::kEndOfTable,
                          searchmsg::kContinueFromBeginning, mainWindow)
{
}

TForm21::TForm21(QWidget *mainWindow)
    : SearchAgainQuestion(QStringLiteral("Form21"), searchmsg::kBeginningOfTable,
                          searchmsg::kContinueFromEnd, mainWindow)
{
}

} // namespace songrove
