#pragma once

#include <QSize>
#include <QWidget>

#include <optional>

namespace songrove {

// TForm17: the different-files filter's explanation, a light-yellow window without a frame
// shown at the dialog's "More in detail..." link; it hides as soon as the user clicks
// anywhere else.
class TForm17 final : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize kSize{466, 97};

    explicit TForm17(QWidget *parent = nullptr);

    // Shows the pop-up at a link (its top-left corner on the screen).
    void showAt(const QPoint &link);

private:
    // About the screen's size, taken at the first showing from the pop-up centred on it.
    std::optional<QSize> m_limits;
};

} // namespace songrove
