#pragma once
// Types text into a widget key by key, as a keyboard (or an input method committing one character
// at a time) would: one key press and release per character, a pair of surrogates being one. For
// the text QTest::keyClicks cannot type (it takes Latin-1 only): kana, kanji, "〜", "🙂".

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

inline void TypeText(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString key = text.mid(i, n);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, key);
        QApplication::sendEvent(widget, &release);
        i += n;
    }
}
