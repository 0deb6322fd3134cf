#pragma once
// The program speaks Japanese whatever the system's language: Japan's locale is every widget's
// default (calendar names, Sunday as the first day of the week, date and time texts), and Qt's
// own dialogs (file, folder, print, page set-up) take Qt's Japanese translations.

// Sets the default locale and installs Qt's Japanese translations into the running application.
// Returns false when the translations are not installed (the dialogs then stay in English).
// Calling it again changes nothing.
bool InstallJapaneseLocale();
