#pragma once

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace songrove {

// TForm18: the renaming chooser that the toolbar's "Rename..." button shows; it runs one
// of the three renamings. The choice stays while the program runs.
class TForm18 final : public QDialog
{
    Q_OBJECT
public:
    enum Item { FromNameColumn = 0, Complex = 1, Clever = 2 };

    explicit TForm18(QWidget *owner);

    int choice() const;
    void setChoice(int item);
    // An item whose renaming is not built is shown disabled.
    void setItemAvailable(int item, bool available);
    void showCentred();

signals:
    // "OK": the chooser has hidden itself; run the renaming of this item.
    void chosen(int item);

private:
    void okClicked();

    QGroupBox *m_itemsBox;
    QButtonGroup *m_items;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace songrove
