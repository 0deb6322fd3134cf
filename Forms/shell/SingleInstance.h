#pragma once
#include <QLockFile>
#include <QObject>

#include <memory>

class QLocalServer;

// Lets one copy of the program run per user session. The first copy holds a lock file and
// listens on a local socket; a later copy finds the lock, asks the first one through the socket
// to show its main window maximised, and ends.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // key names the lock and the socket; the program uses "hMutexMorvint".
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this is the only copy: the lock is held and requests are received from now on
    // until this object is destroyed. A lock left by a copy that no longer runs is taken over.
    // When no lock file can be made at all (an unwritable folder) the answer is true as well,
    // with a warning on the error output: the program starts unguarded rather than not at all.
    bool acquire();

    // For a later copy: asks the running copy to show itself. True when the request was
    // delivered. Waits at most timeoutMs for a copy that is still starting to listen.
    bool askRunningCopyToShow(int timeoutMs = 3000);

    // Where the lock file and the socket lie (for tests and messages).
    QString lockFileName() const { return m_lockFileName; }
    QString serverName() const { return m_serverName; }

signals:
    // A later copy asked this one to show its main window maximised.
    void showRequested();

private:
    void onNewConnection();

    QString m_lockFileName;
    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};
