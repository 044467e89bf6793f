/*
 * Builds and shows a small window-modal question whose buttons each end in the answered() signal.
 * ask() returns at once, so the caller gets the answer through that signal and not as a return
 * value. No handler here hides the dialog; it stays up until the receiver does so.
 */
#include "ui/app/confirm_dialog.h"

#include "ui/app/messages.h"
#include "ui/common/window_placement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace songrove {

TConfirmForm::TConfirmForm(QWidget &owner)
    : QDialog(&owner, kFixedDialogFlags),
      m_owner(owner),
      m_yes(new QPushButton(QStringLiteral("Yes"), this)),
      m_no(new QPushButton(QStringLiteral("No"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("Confirm"));
    setWindowTitle(appmsg::kConfirmCaption);
    setWindowModality(Qt::WindowModal);
    auto *text = new QLabel(appmsg::kConfirmText, this);
    text->setObjectName(QStringLiteral("Label1"));
    QFont bold = text->font();
    bold.setBold(true);
    text->setFont(bold);
    text->setStyleSheet(QStringLiteral("color: navy;"));
    text->setAlignment(Qt::AlignCenter);

    m_yes->setObjectName(QStringLiteral("Button1"));
    m_no->setObjectName(QStringLiteral("Button2"));
    m_cancel->setObjectName(QStringLiteral("Button3"));
    m_yes->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_yes);
    buttons->addWidget(m_no);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_yes, &QPushButton::clicked, this, &TConfirmForm::YesClick);
    connect(m_no, &QPushButton::clicked, this, &TConfirmForm::NoClick);
    connect(m_cancel, &QPushButton::clicked, this, &TConfirmForm::CancelClick);
}

void TConfirmForm::ask()
{
    // The size must be final before the move, since rect() enters the sum. With an owner frame at
    // x 0, 800 wide, and a dialog 200 wide, the centres are 399 and 99, so the dialog goes to x
    // 300.
    adjustSize();
    const QRect owner = m_owner.frameGeometry();
    move(owner.center() - rect().center());
    show();
    raise();
    activateWindow();
}

void TConfirmForm::showEvent(QShowEvent *event)
{
    emit aboutToShow();
    QDialog::showEvent(event);
}

void TConfirmForm::YesClick()
{
    emit answered(ConfirmAnswer::Yes);
}

void TConfirmForm::NoClick()
{
    emit answered(ConfirmAnswer::No);
}

void TConfirmForm::CancelClick()
{
    emit answered(ConfirmAnswer::Cancel);
}

// QDialog::reject() is deliberately not called: it would hide the dialog here, whereas Cancel
// leaves that to the receiver of answered().
void TConfirmForm::reject()
{
    CancelClick();
}

} // namespace songrove
