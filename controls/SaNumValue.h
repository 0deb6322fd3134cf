#pragma once
// The value rules of the numeric edit, without any painting: filtering typed and pasted text,
// digit limits, zeros, the minus sign, comma grouping, fixed zeros and marks, the all-or-nothing
// selection and undo. TSaNumEdit paints and routes keys; this class decides.

#include <QString>

#include <functional>

class TSaNumValue
{
public:
    // What one keystroke or command did.
    enum class Outcome {
        Unchanged, // nothing to do, no event
        Refused,   // the key is refused (the edit may beep)
        Changed,   // the value changed by the user: fire OnChange
        Quiet      // the value or selection changed without OnChange
    };

    struct Parts
    {
        QString sign, integer, point, decimals;
    };

    // --- properties (setters re-filter or only re-format, never an OnChange) ---
    void SetIntegerLength(int v);
    void SetDecimalLength(int v);
    void SetMinus(bool on);
    void SetComma(bool on) { m_comma = on; }
    void SetIntegerFixed(bool on) { m_integerFixed = on; }
    void SetDecimalFixed(bool on) { m_decimalFixed = on; }
    QString LeftMark() const { return m_leftMark; }
    void SetLeftMark(const QString &s) { m_leftMark = s; }
    QString RightMark() const { return m_rightMark; }
    void SetRightMark(const QString &s) { m_rightMark = s; }
    void SetMinusOnly(bool on) { m_minusOnly = on; }

    // With eoORInputStop the edit installs a width test; a candidate value that fails it is refused.
    void SetFitsWidth(std::function<bool(const QString &)> fits) { m_fits = std::move(fits); }

    // --- the value ---
    QString Text() const { return m_value; }
    // Assignment: filtered and normalised; no undo entry, no OnChange. Returns whether it changed.
    bool SetText(const QString &text);
    void Clear(); // value becomes the undo text, emptied, deselected; no OnChange
    bool Selected() const { return m_selected; }
    void SelectAll() { m_selected = true; }
    void Deselect() { m_selected = false; }
    bool UndoAvailable() const { return m_undoAvailable; }
    QString UndoText() const { return m_undoText; }

    // --- editing ---
    Outcome InputDigit(QChar digit);
    Outcome InputPoint();
    Outcome InputMinus();
    // One typed character (already mapped from full width); others are refused.
    Outcome InputChar(QChar c);
    Outcome DeleteLastChar();
    Outcome Paste(const QString &clipboardText); // always Changed
    Outcome Undo();
    // Leaving the control: a lone minus sign goes unless MinusOnly.
    Outcome Leave();

    // --- formatting ---
    QString FilterInput(const QString &text) const;
    static QString NormalizeZeros(const QString &text);
    static Parts SplitNumber(const QString &text);
    static QString JoinNumber(const Parts &p);
    static QString InsertCommas(const QString &digits);
    QString FormatNumber(const QString &value) const;
    QString FormatDisplayText(const QString &value) const;
    QString DisplayText() const { return FormatDisplayText(m_value); }
    QString TemplateText() const;    // the number area's width template
    QString MaxTemplateText() const; // the widest value the limits allow
    QString TypedText() const;       // the value as typed, for the text cursor
    bool MarksShown() const { return !m_value.isEmpty() || m_integerFixed || m_decimalFixed; }

    // Full-width digits, minus signs (U+FF0D, U+2212) and the full stop as ASCII; other
    // characters unchanged.
    static QChar NarrowChar(QChar c);

private:
    Outcome store(const QString &before, const QString &candidate);
    QString refilter(const QString &text) const;

    QString m_value;
    QString m_undoText;
    bool m_undoAvailable = false;
    bool m_selected = false;
    int m_integerLength = 9;
    int m_decimalLength = 3;
    bool m_minus = true;
    bool m_comma = true;
    bool m_integerFixed = false;
    bool m_decimalFixed = false;
    bool m_minusOnly = false;
    QString m_leftMark, m_rightMark;
    std::function<bool(const QString &)> m_fits;
};
