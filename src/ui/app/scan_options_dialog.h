#pragma once

#include "ui/common/settings_binding.h"

#include <QDialog>

class QCheckBox;

namespace songrove {

class AppShell;

// TForm3: the scan options, "Настройки сканирования". OK keeps the check box as it is,
// any other way of closing puts back the state it had when the dialog was activated.
class TForm3 final : public QDialog
{
    Q_OBJECT
public:
    explicit TForm3(AppShell &shell);

    QCheckBox *plentyOfFiles() const { return m_plentyOfFiles; } // CheckBox1
    void showCentred();

    // The check box shows the model's value; the model takes the check box's.
    void showSettings(const Settings &settings) { m_binding.show(settings); }
    void takeControls(Settings &settings) const { m_binding.take(settings); }

    void OKClick();
    void CancelClick();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    AppShell &m_shell;
    QCheckBox *m_plentyOfFiles;
    SettingsBinding m_binding;
    bool m_remembered = false;
};

} // namespace songrove
