#pragma once
// Forms that translate themselves from the current language file (FR_Utils.h): the base form
// TSSForm, and the texts, numbers and run-time captions of any form.
#include <QDialog>
#include <QList>

#include "foundations/FR_Utils.h"

class QWidget;

// Replaces the texts of a form (any top-level widget; its objectName is the section name) from
// the current language file, opening it first when none is open; then calls AfterTranslate
// when the form is a TSSForm.
void TranslateForm(QWidget* form);

// The number fields, readouts and chart labels of a form with the language's decimal
// separator (part of TranslateForm).
void ShowNumbersOfLanguage(QWidget* form);

// After a language change: the run-time texts a form built from messages of the language just
// left (chart titles, axis and series titles, a label or status line showing a message) in the
// new language. Texts of the inspector's own (a machine name, a file name) stay.
struct MessageText;
void RetranslateRunTimeTexts(QWidget* form, const QList<MessageText>& before, const QList<MessageText>& after);

// Base of the program's dialogs. A form builds its controls in its constructor and calls
// FinishCreate() as its last step: the form is then translated once, after its controls exist.
class TSSForm : public QDialog {
    Q_OBJECT
public:
    explicit TSSForm(QWidget* parent = nullptr);
    virtual void AfterTranslate() {}

protected:
    void FinishCreate();
};
