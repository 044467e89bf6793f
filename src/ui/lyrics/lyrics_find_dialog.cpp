/*
 * Builds a small fixed-size dialog with one line of text and hands that text on by signal; it does
 * no searching itself. Typing enables OK, a click on OK emits findRequested, and Cancel only hides
 * the dialog, so the text is still there when showCentred opens it again.
 */
#include "ui/lyrics/lyrics_find_dialog.h"

#include "core/lyrics/messages.h"
#include "ui/common/window_placement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace songrove {

LyricsFindDialog::LyricsFindDialog(QWidget *parent)
    : QDialog(parent, kFixedDialogFlags),
      m_edit(new QLineEdit(this)),
      m_ok(new QPushButton(QStringLiteral("OK"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("LyricsFindDialog"));
    setWindowTitle(lyricsmsg::kFindCaption);
    auto *prompt = new QLabel(lyricsmsg::kFindPrompt, this);
    prompt->setBuddy(m_edit);
    m_edit->setObjectName(QStringLiteral("LyricsFindText"));
    m_edit->setAccessibleName(lyricsmsg::kFindPrompt);
    m_edit->setMinimumWidth(320);
    m_ok->setObjectName(QStringLiteral("LyricsFindOk"));
    m_ok->setDefault(true);
    // The edit starts empty and textChanged comes only on a change, so the starting state has to
    // be set here.
    m_ok->setEnabled(false);
    m_cancel->setObjectName(QStringLiteral("LyricsFindCancel"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(prompt);
    layout->addWidget(m_edit);
    layout->addLayout(buttons);

    // Only an empty text disables OK: a single space enables it, and the receiver of findRequested
    // has to judge that.
    connect(m_edit, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_ok->setEnabled(!text.isEmpty()); });
    connect(m_ok, &QPushButton::clicked, this, [this] { emit findRequested(m_edit->text()); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::hide);
}

void LyricsFindDialog::showCentred()
{
    m_edit->selectAll();
    m_edit->setFocus();
    showCentredOnOwner(this);
}

} // namespace songrove
