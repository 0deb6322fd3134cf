#pragma once
// The program speaks Japanese whatever the system's language: Japan's locale is every widget's
// default (calendar names, Sunday as the first day of the week, date and time texts), and Qt's
// own dialogs (file, folder, print, page set-up, message boxes) take Qt's Japanese translations
// together with the program's texts for what those leave in English.

#include <QByteArray>
#include <QList>
#include <QPair>

// Sets the default locale and installs Qt's Japanese translations into the running application.
// Returns false when Qt's translations are not installed (the dialogs then stay in English but
// for the texts the program carries itself). Calling it again changes nothing.
bool InstallJapaneseLocale();

// Qt's file dialog writes its dates (更新日) and sizes (バイト) in the system's formats, which Qt
// reads from the environment once, while the QApplication is made. Made before the application
// and restored right after it, this gives Qt Japan's formats and leaves the environment and the
// C library's locale as the user had them, for the program and whatever it starts.
class JapaneseSystemFormats
{
public:
    JapaneseSystemFormats();
    ~JapaneseSystemFormats() { restore(); }
    JapaneseSystemFormats(const JapaneseSystemFormats &) = delete;
    JapaneseSystemFormats &operator=(const JapaneseSystemFormats &) = delete;

    // Call once the application is made. Calling it again changes nothing.
    void restore();

private:
    QList<QPair<QByteArray, QByteArray>> m_saved; // variable, value (null: was unset)
    bool m_restored = false;
};
