#pragma once

#include <QWidget>

class QLabel;

namespace songrove {

// TSplashForm: the borderless sky-blue window shown while the windows are created; a click
// on it or on its picture hides it.
class TSplashForm final : public QWidget
{
    Q_OBJECT
public:
    explicit TSplashForm(QWidget *parent = nullptr);

    // Shows the window centred on the desktop and paints it at once.
    void showNow();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_picture;
};

} // namespace songrove
