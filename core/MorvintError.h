#pragma once
// The program's own errors. Each carries its text for the user as a QString, so that a message in
// Japanese reaches the screen as it was written, whatever the system's 8-bit code page; what()
// holds the same text in UTF-8 for logs and for code that only knows std::exception.

#include <QString>

#include <exception>
#include <stdexcept>

class MorvintError : public std::runtime_error
{
public:
    explicit MorvintError(const QString &message);
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The text of an error for the user: the message of the program's own errors (the database's,
// the file system's, the reader's), what() read as UTF-8 for any other exception. Every screen
// and report shows errors through this.
QString errorText(const std::exception &e);
