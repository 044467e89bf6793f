#pragma once

#include "core/textout/render.h"
#include "ui/common/settings_binding.h"

#include <QDateTime>
#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace songrove {

class TForm8;

// TForm9: "Настройки", the text format dialog. Sets the two closing lines of the text
// rendering: the date and time, and a chosen text.
class TForm9 final : public QDialog
{
    Q_OBJECT
public:
    // Who opened the dialog: opened from the text window, it hands activation back to it.
    enum class Opener { Elsewhere, TextWindow };

    explicit TForm9(QWidget *owner = nullptr);

    // The text window that "OK" appends to in mode 1.
    void setTextWindow(TForm8 *textWindow) { m_textWindow = textWindow; }
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

    // The options as the controls show them.
    TextFormatOptions options() const;
    void setOptions(const TextFormatOptions &options);
    // The same on the settings model.
    void showSettings(const Settings &settings);
    void takeControls(Settings &settings) const { m_binding.take(settings); }
    bool confirmed() const { return m_confirmed; }

    QCheckBox *addDateTime() const { return m_addDateTime; }
    QCheckBox *addNext() const { return m_addNext; }
    QComboBox *chosenText() const { return m_chosenText; }
    QPushButton *okButton() const { return m_okButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

    // Shows the dialog centred on the window it is opened from (`over`; none: its owner),
    // in front of that window, without blocking.
    void showCentred(Opener opener = Opener::Elsewhere, QWidget *over = nullptr);

    void addNextClicked();
    void okClicked();     // "OK"
    void cancelClicked(); // "Отмена"

signals:
    // The dialog was hidden (OK, "Отмена" or the close box); `opener` opened it.
    void hidden(TForm9::Opener opener);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void reject() override;

private:
    void restore();

    QCheckBox *m_addDateTime = nullptr;
    QCheckBox *m_addNext = nullptr;
    QComboBox *m_chosenText = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    SettingsBinding m_binding;
    TForm8 *m_textWindow = nullptr;
    std::function<QDateTime()> m_now;
    TextFormatOptions m_remembered;
    bool m_confirmed = false;
    Opener m_opener = Opener::Elsewhere;
};

} // namespace songrove
