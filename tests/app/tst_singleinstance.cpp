#include "SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// One copy per user session: a second copy asks the first to show itself and ends with code 0
// before it touches the per-user folders or the database.

// How long a test waits for the program to get somewhere: a copy of the program built with the
// sanitizers on a busy machine takes many seconds to start. The bound only tells an arrival from a
// program that never gets there.
constexpr int kProgramBound = 120000;

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void secondObjectIsRefusedAndAsksTheFirst();
    void secondProgramEndsWithoutTouchingAnything();
    void twoProgramsOnlyOneRuns();

private:
    QProcessEnvironment programEnvironment(const QString &dataHome) const;
    std::unique_ptr<QTemporaryDir> m_runtime;
};

void TestSingleInstance::init()
{
    // A session folder of this test case's own, for the lock and the socket.
    m_runtime = std::make_unique<QTemporaryDir>();
    QFile::setPermissions(m_runtime->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", m_runtime->path().toLocal8Bit());
}

QProcessEnvironment TestSingleInstance::programEnvironment(const QString &dataHome) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_RUNTIME_DIR"_s, m_runtime->path());
    env.insert(u"HOME"_s, dataHome);
    env.insert(u"XDG_DATA_HOME"_s, dataHome + u"/.local/share"_s);
    env.insert(u"XDG_CONFIG_HOME"_s, dataHome + u"/.config"_s);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    return env;
}

void TestSingleInstance::secondObjectIsRefusedAndAsksTheFirst()
{
    auto first = std::make_unique<SingleInstance>(u"hMutexMorvint"_s);
    QVERIFY(first->acquire());
    QVERIFY(QFileInfo::exists(first->lockFileName()));
    QSignalSpy shown(first.get(), &SingleInstance::showRequested);

    SingleInstance second(u"hMutexMorvint"_s);
    QVERIFY(!second.acquire());
    QVERIFY(second.askRunningCopyToShow());
    QTRY_COMPARE(shown.size(), 1);

    // Once the first copy is gone the next one may run.
    first.reset();
    QVERIFY(second.acquire());
}

void TestSingleInstance::secondProgramEndsWithoutTouchingAnything()
{
    SingleInstance first(u"hMutexMorvint"_s);
    QVERIFY(first.acquire());
    QSignalSpy shown(&first, &SingleInstance::showRequested);

    QTemporaryDir home;
    QProcess second;
    second.setProcessEnvironment(programEnvironment(home.path()));
    second.start(QStringLiteral(MORVINT_EXE), {});
    QVERIFY(second.waitForStarted());
    // The request arrives while the second copy waits for its delivery.
    QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, kProgramBound);
    if (second.state() != QProcess::NotRunning)
        QVERIFY(second.waitForFinished(kProgramBound));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    // No per-user folder, no ini file, no database.
    QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void TestSingleInstance::twoProgramsOnlyOneRuns()
{
    QTemporaryDir home;
    QProcess first;
    first.setProcessEnvironment(programEnvironment(home.path()));
    first.start(QStringLiteral(MORVINT_EXE), {});
    QVERIFY(first.waitForStarted());
    // The first copy holds the lock and listens before it settles its folders.
    const QString socket = QDir(m_runtime->path()).filePath(u"hMutexMorvint.socket"_s);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), kProgramBound);

    QTemporaryDir otherHome;
    QProcess second;
    second.setProcessEnvironment(programEnvironment(otherHome.path()));
    second.start(QStringLiteral(MORVINT_EXE), {});
    QVERIFY(second.waitForFinished(kProgramBound));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(QDir(otherHome.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    QCOMPARE(first.state(), QProcess::Running);

    // A copy that ended without cleaning up (killed here) leaves its lock behind; the next one
    // takes it over.
    first.kill();
    QVERIFY(first.waitForFinished(kProgramBound));
    SingleInstance next(u"hMutexMorvint"_s);
    QVERIFY(QFileInfo::exists(next.lockFileName()));
    QVERIFY(next.acquire());
    QSignalSpy shown(&next, &SingleInstance::showRequested);
    SingleInstance later(u"hMutexMorvint"_s);
    QVERIFY(!later.acquire());
    QVERIFY(later.askRunningCopyToShow());
    QTRY_COMPARE(shown.size(), 1);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
