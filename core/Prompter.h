#pragma once
#include <QString>

// Every question and message of the program goes through one of these. The real one shows
// message boxes with the application title; tests script the answers and record the texts.
class Prompter
{
public:
    static constexpr int IDYES = 6;
    static constexpr int IDNO = 7;
    static constexpr int MB_DEFBUTTON2 = 256; // makes No the default button

    virtual ~Prompter() = default;
    virtual void ShowErrorMessage(const QString &text) = 0;
    virtual void ShowInfoMessage(const QString &text) = 0;
    // Returns IDYES or IDNO. Flags is 0 or MB_DEFBUTTON2.
    virtual int ShowYesNoMessage(const QString &text, int flags = 0) = 0;
};
