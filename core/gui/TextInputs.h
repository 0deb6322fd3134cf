#pragma once
// The edits whose text goes into the database or a file, which keep both as Shift-JIS: such an edit
// refuses, as it is typed or pasted, a character that has no Shift-JIS form, and says which field
// and which character; one bound to a column also holds no more characters than the column (its
// size from ColumnSizes.h). A button that stores or looks up the text checks the edits again
// (CheckTextInputs), since a program's own setText passes no refusal.

#include "NumberFields.h"

#include <QList>
#include <QString>
#include <QStringView>

class Prompter;
class QLineEdit;
class QWidget;

// The message for a text that holds a character without a Shift-JIS form, naming Field and the
// character; empty when every character has one.
QString UnstorableTextMessage(const QString &field, const QString &text);

// An edit stored into Table.Column: at most the column's size in characters, or the screen's own
// ScreenLimit when that is smaller (0: none), and the refusal of characters without a Shift-JIS form.
// A validator the edit already has keeps its say after the refusal; set it before this.
void BindColumnEdit(QLineEdit *edit, const QString &field, QStringView table, QStringView column, Prompter &prompter,
                    int screenLimit = 0);
// An edit whose text goes into the database or a file without being a column of its own (a search,
// a host name in the settings): the refusal only.
void GuardTextEdit(QLineEdit *edit, const QString &field, Prompter &prompter);

// An edit of a number the federation reads (NumberCode.h): full-width digits turn half-width as
// they are typed, anything else the kind does not allow is refused where it is typed, naming
// Field. Bind it before BindColumnEdit, whose refusal keeps this one's say.
void BindNumberCodeEdit(QLineEdit *edit, const QString &field, NumberCodeKind kind, Prompter &prompter);

// The first guarded edit under Scope (Scope itself included) whose text has a character without a
// Shift-JIS form: its message is shown, it gets the focus, and the result is false. True when every
// guarded edit is fit to store. (An edit never holds more than its maximum length: setText cuts.)
bool CheckTextInputs(QWidget *scope, Prompter &prompter);
// The same over the edits a button stores, in their order.
bool CheckTextInputs(const QList<QLineEdit *> &edits, Prompter &prompter);

// What the binding recorded: "TABLE.COLUMN" of a bound edit ("" for others), and the field's name.
QString BoundColumn(const QLineEdit *edit);
QString GuardedField(const QLineEdit *edit);
