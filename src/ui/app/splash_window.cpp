/*
 * Shows a borderless start-up window with a picture, the version and a note. The constructor
 * settles the layout and size, and showNow() then centres the window and forces it onto the screen
 * without waiting for the event loop. A press on the window arrives in mousePressEvent(), one on
 * the picture in the event filter; both only hide the window and leave its deletion to the owner.
 */
#include "ui/app/splash_window.h"

#include "ui/app/messages.h"
#include "ui/app/resources.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace songrove {

TSplashForm::TSplashForm(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_picture(new QLabel(this))
{
    // The picture below comes from the compiled-in resources, which must be registered first.
    initAppResources();
    setObjectName(QStringLiteral("SplashForm"));
    setWindowTitle(appmsg::kSplashCaption);
    setAccessibleName(appmsg::kSplashCaption);
    QPalette sky = palette();
    sky.setColor(QPalette::Window, QColor(0x87, 0xce, 0xeb));
    setPalette(sky);
    setAutoFillBackground(true);

    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setPixmap(appIcon(QStringLiteral("splash")).pixmap(QSize(220, 140)));
    m_picture->setToolTip(appmsg::kSplashHint);
    // The splash never becomes the active window, where Qt shows hints by default.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    m_picture->setAccessibleName(appmsg::kSplashHint);
    // Lets eventFilter() see the label's events before the label does.
    m_picture->installEventFilter(this);
    auto *version = new QLabel(appmsg::kSplashVersion, this);
    version->setObjectName(QStringLiteral("Label1"));
    QFont big = version->font();
    big.setBold(true);
    // A 10 point font becomes 14 points here, and 8.5 points for the note below.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    version->setFont(big);
    auto *note = new QLabel(appmsg::kSplashNote, this);
    note->setObjectName(QStringLiteral("Label2"));
    QFont small = note->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    note->setFont(small);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->addWidget(m_picture, 0, Qt::AlignHCenter);
    layout->addWidget(version, 0, Qt::AlignHCenter);
    layout->addWidget(note, 0, Qt::AlignHCenter);
    // Gives the window its final size now, because showNow() centres it by its current rectangle.
    adjustSize();
}

void TSplashForm::showNow()
{
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    // Paints at once; show() alone would leave the painting to the event loop, which may not be
    // running yet.
    repaint();
    // Lets the window system's pending events through but holds back clicks and keys, so no user
    // input is handled in the middle of start-up.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TSplashForm::mousePressEvent(QMouseEvent *event)
{
    hide();
    event->accept();
}

bool TSplashForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_picture && event->type() == QEvent::MouseButtonPress) {
        hide();
        // The press is used up here and does not travel on to the label or the window.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace songrove
