/*
 * Ties controls to settings fields by storing, for each pairing, closures that load the control,
 * read it back and, for the control types handled here, report its changes. show() and take() run
 * them in the order of binding, and connectChanges() hooks one callback onto the entries that can
 * report. The closures keep bare control pointers, so a binding must not be run after a bound
 * control is gone.
 */
#include "ui/common/settings_binding.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

namespace songrove {

void SettingsBinding::bind(QCheckBox *box, SettingsField<bool> field)
{
    m_entries.push_back({[box, field](const Settings &s) { box->setChecked(field.get(s)); },
                         [box, field](Settings &s) { field.set(s, box->isChecked()); },
                         [box](QObject *context, const std::function<void()> &changed) {
                             // The signal's bool argument is dropped, and the connection ends with
                             // `context`.
                             QObject::connect(box, &QCheckBox::toggled, context, changed);
                         }});
}

void SettingsBinding::bind(QButtonGroup *group, SettingsField<int> field)
{
    m_entries.push_back(
        {[group, field](const Settings &s) {
             // An id that no button has leaves the checked button as it was.
             if (QAbstractButton *button = group->button(field.get(s)))
                 button->setChecked(true);
         },
         [group, field](Settings &s) { field.set(s, std::max(0, group->checkedId())); },
         [group](QObject *context, const std::function<void()> &changed) {
             // Switching from one item to another toggles both buttons; passing on only the `on`
             // half makes it one call.
             QObject::connect(group, &QButtonGroup::idToggled, context, [changed](int, bool on) {
                 if (on)
                     changed();
             });
         }});
}

void SettingsBinding::bind(QComboBox *combo, SettingsField<QString> field)
{
    m_entries.push_back({[combo, field](const Settings &s) {
                             // setCurrentIndex() rewrites the edit text, so the field's text goes
                             // in last and stands even when no item matches.
                             const QString text = field.get(s);
                             combo->setCurrentIndex(combo->findText(text)); // -1: no item chosen
                             combo->setEditText(text);
                         },
                         [combo, field](Settings &s) { field.set(s, combo->currentText()); },
                         [combo](QObject *context, const std::function<void()> &changed) {
                             QObject::connect(combo, &QComboBox::currentTextChanged, context,
                                              changed);
                         }});
}

void SettingsBinding::bind(QLineEdit *edit, SettingsField<QString> field)
{
    m_entries.push_back({[edit, field](const Settings &s) { edit->setText(field.get(s)); },
                         [edit, field](Settings &s) { field.set(s, edit->text()); },
                         [edit](QObject *context, const std::function<void()> &changed) {
                             QObject::connect(edit, &QLineEdit::textChanged, context, changed);
                         }});
}

void SettingsBinding::bindItem(QComboBox *combo, SettingsField<int> field)
{
    // The position passes both ways unchanged, so -1 stays -1 here, unlike the radio group's 0.
    m_entries.push_back(
        {[combo, field](const Settings &s) { combo->setCurrentIndex(field.get(s)); },
         [combo, field](Settings &s) { field.set(s, combo->currentIndex()); },
         [combo](QObject *context, const std::function<void()> &changed) {
             QObject::connect(combo, &QComboBox::currentIndexChanged, context, changed);
         }});
}

void SettingsBinding::show(const Settings &settings) const
{
    for (const Entry &entry : m_entries)
        entry.show(settings);
}

void SettingsBinding::take(Settings &settings) const
{
    // Fields without a bound control keep what `settings` held.
    for (const Entry &entry : m_entries)
        entry.take(settings);
}

void SettingsBinding::connectChanges(QObject *context, const std::function<void()> &changed) const
{
    for (const Entry &entry : m_entries) {
        // Entries bound with show and take functions have an empty function here, and calling one
        // would throw.
        if (entry.connectChange)
            entry.connectChange(context, changed);
    }
}

} // namespace songrove
