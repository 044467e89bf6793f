/*
 * Shows one fixed explanatory text in a small yellow pop-up beside a link. The constructor does
 * the layout once, reducing the font until the wrapped text fits its box. showAt then only works
 * out a position and shows the window, so the same object can be shown again and again.
 */
#include "ui/search/different_info_popup.h"

#include "core/search/dialog_placement.h"

#include <QLabel>
#include <QScreen>

namespace songrove {

namespace {

const QString kExplanation = QStringLiteral(
    "Function \" Search only different karaoke files \" allows to find files similar against each "
    "other even if at them all columns from the description coincide not. In the form you choose: "
    "on "
    "what columns of the received table comparison (check ticks) is made; with what significance "
    "value will be comparison (move a toddler) will be carried out. Further you choose \" "
    "Additional "
    "parameters of comparison \":  to not take into account inverted commas (\" \") - at "
    "comparison "
    "inverted commas will fall. In more detail about this function read in the Help.");

} // namespace

TForm17::TForm17(QWidget *parent) : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form17"));
    setAccessibleName(QStringLiteral("More in detail"));
    setFixedSize(kSize);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0x80));
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    auto *text = new QLabel(kExplanation, this);
    text->setObjectName(QStringLiteral("StaticText1"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QSize box(449, 81); // the static text
    text->setGeometry((kSize.width() - box.width()) / 2, (kSize.height() - box.height()) / 2,
                      box.width(), box.height());
    // The loop goes down in half points, for example 9, 8.5, 8, and stops at the first size whose
    // wrapped height is at most 81. If none fits, the last size tried above 5 stays. A font set in
    // pixels reports -1 points, so the loop does not run and the font is kept.
    QFont small = text->font();
    // The text fills its box: a font that lets it.
    for (qreal points = small.pointSizeF(); points > 5; points -= 0.5) {
        small.setPointSizeF(points);
        const QRect needed = QFontMetrics(small).boundingRect(
            QRect(QPoint(), QSize(box.width(), 1000)), Qt::TextWordWrap, kExplanation);
        if (needed.height() <= box.height())
            break;
    }
    text->setFont(small);
}

void TForm17::showAt(const QPoint &link)
{
    // Computed at the first showing and reused afterwards. Without a screen the area is 1024 x
    // 768: its centre is (511, 383), the centred corner (278, 335), and the limits come to 1022 x
    // 766.
    if (!m_limits) {
        const QScreen *screen = this->screen();
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        const QPoint centred = area.center() - QPoint(kSize.width() / 2, kSize.height() / 2);
        m_limits = QSize(2 * (centred.x() + kSize.width() / 2),
                         2 * (centred.y() + kSize.height() / 2));
    }
    move(infoPopupPlace(link, kSize, *m_limits));
    show();
}

} // namespace songrove
