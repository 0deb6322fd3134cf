/*
 * Wraps the Firebird C client API in TDatabase, TTransaction and TQuery. TDatabase attaches to,
 * creates and drops a database; TTransaction starts and ends transactions on its handle; TQuery
 * turns named parameters into "?", prepares SQL, binds values and reads rows into QVariants. Every
 * failure becomes an FbError whose message gives the office's reason first and the server's text
 * after it. Calls to a remote server made inside a bounded stretch (BoundedCalls, boundedCall) are
 * watched by a CallWatch thread, which cancels the connection after ConnectTimeout seconds; the
 * stretch then lets go of every handle and throws. Queries register with their database and
 * remember the attachment generation they were prepared under, so that statements of a dead
 * attachment are dropped without a call to the server.
 */
#include "FbDatabase.h"

#include "ConnectionProbe.h"
#include "Cp932.h"

#include <QDir>

#include <ibase.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <memory>

namespace {

// fb_interpret moves p along the vector and writes one message per call until it returns 0. Each
// message is decoded with Cp932::decode, and the messages are joined with newlines.
QString statusMessage(const ISC_STATUS *status)
{
    QStringList parts;
    const ISC_STATUS *p = status;
    char buf[1024];
    while (fb_interpret(buf, sizeof buf, &p) > 0)
        parts << Cp932::decode(buf, qsizetype(std::strlen(buf)));
    return parts.join(QLatin1Char('\n'));
}

// These four codes are the set that both statusReason and FbError::isLockConflict treat as
// "another transaction holds the row".
bool isConflictCode(ISC_STATUS code)
{
    return code == isc_lock_conflict || code == isc_update_conflict || code == isc_deadlock
        || code == isc_lock_timeout;
}

// A server sends the system's error as its text: a file that is not there, as the server's C
// library words it (English on a server that runs without a language of its own).
bool isMissingFileText(const char *text)
{
    // Two wordings are recognised: the literal English text and this machine's own
    // strerror(ENOENT). Any other wording is not recognised as a missing file.
    return text && (std::strcmp(text, "No such file or directory") == 0 || std::strcmp(text, std::strerror(ENOENT)) == 0);
}

// The engine could not take its lock on the database file: another engine has it open.
bool saysDatabaseInUse(const ISC_STATUS *status)
{
    // Status entries are kind/value pairs, but an isc_arg_cstring entry carries a length and a
    // pointer, so it is skipped by two. The walk stops at isc_arg_end.
    for (const ISC_STATUS *p = status; *p != isc_arg_end;) {
        const ISC_STATUS kind = *p++;
        if (kind == isc_arg_cstring) {
            p += 2;
            continue;
        }
        // p already points at the value of the entry; the ++p below steps past that value for
        // every kind except cstring.
        if (kind == isc_arg_gds && *p == isc_already_opened)
            return true;
        ++p;
    }
    return false;
}

// The status vector read once: its codes, and what the system errors in it say.
struct StatusFacts
{
    // Each flag is ORed over the whole vector, so one matching entry anywhere sets it, whatever
    // its position.
    bool conflict = false, diskFull = false, noPermission = false, fileMissing = false;
    QList<ISC_STATUS> codes;
};

// Walks the vector the same way saysDatabaseInUse does. It keeps the gds codes in their order,
// because statusReason lets the first matching code win.
StatusFacts statusFacts(const ISC_STATUS *status)
{
    StatusFacts f;
    bool &conflict = f.conflict, &diskFull = f.diskFull, &noPermission = f.noPermission, &fileMissing = f.fileMissing;
    QList<ISC_STATUS> &codes = f.codes;
    for (const ISC_STATUS *p = status; *p != isc_arg_end;) {
        const ISC_STATUS kind = *p++;
        if (kind == isc_arg_cstring) {
            p += 2;
            continue;
        }
        const ISC_STATUS value = *p++;
        if (kind == isc_arg_gds) {
            codes << value;
            conflict = conflict || isConflictCode(value);
        } else if (kind == isc_arg_unix || kind == isc_arg_win32) {
            const bool onUnix = kind == isc_arg_unix;
            // Windows error numbers are compared exactly as written here; the Unix side uses the
            // errno constants.
            diskFull = diskFull || (onUnix ? value == ENOSPC : (value == 112 /* ERROR_DISK_FULL */ || value == 39));
            noPermission = noPermission
                || (onUnix ? (value == EACCES || value == EPERM || value == EROFS) : (value == 5 /* ERROR_ACCESS_DENIED */));
            fileMissing = fileMissing || (onUnix ? value == ENOENT : (value == 2 || value == 3 /* not found */));
        } else if (kind == isc_arg_interpreted) {
            // For this kind the value is a pointer to the text the server produced, which is the
            // only way a server's missing-file error shows up.
            fileMissing = fileMissing || isMissingFileText(reinterpret_cast<const char *>(value));
        }
    }
    return f;
}

// Why a statement failed, in the office's words, from the codes of the status vector; the server's
// own text follows on the next lines. The first code that has a reason of its own wins, except
// that a row held by another connection and a full disk are named whatever came first. Remote:
// the database is on a server, where a missing file is the server's. The file another program
// holds is not named here: the caller's line names the database.
QString statusReason(const ISC_STATUS *status, bool remote = false)
{
    // This check comes before all the others: when the engine could not take its lock, the answer
    // is the in-use text without a path, and the caller's context line names the database.
    if (saysDatabaseInUse(status))
        return DatabaseFileInUseText(QString());
    const StatusFacts f = statusFacts(status);
    const bool conflict = f.conflict, diskFull = f.diskFull, noPermission = f.noPermission, fileMissing = f.fileMissing;
    const QList<ISC_STATUS> &codes = f.codes;
    // A conflict, and after it a full disk, win wherever they sit in the vector. For example,
    // codes [isc_no_priv, isc_lock_conflict] give the lock-conflict message, not the permission
    // one.
    if (conflict)
        return QStringLiteral("他の端末が同じデータを更新中のため、書き込めませんでした（ロック競合）。\n"
                              "その端末で保存または終了してから、もう一度行ってください。");
    if (diskFull)
        return QStringLiteral("ディスクの空き容量がありません（disk full）。");
    // Otherwise the first code that has a case here decides. For example, [isc_network_error,
    // isc_string_truncation] gives the connection message.
    for (const ISC_STATUS code : std::as_const(codes)) {
        switch (code) {
        case isc_string_truncation:
            return QStringLiteral("入力された文字が項目の長さを超えています（文字数が多すぎます）。");
        case isc_transliteration_failed:
        case isc_malformed_string:
            return QStringLiteral("データベースに保存できない文字が含まれています。");
        case isc_login:
            return QStringLiteral("ユーザー名またはパスワードが正しくありません。");
        case isc_no_priv:
        case isc_read_only_database:
            return QStringLiteral("データベースへの書き込み権限がありません。");
        case isc_shutdown:
        case isc_shutinprog:
            // The server answers, the database is closed to it: what to do is not the network's.
            return QStringLiteral("データベースが停止（シャットダウン）状態のため使用できません。"
                                  "ほかの端末でデータの復元中か、復元が途中で止まったか、管理者がデータベースを停止しています。");
        case isc_network_error:
        case isc_connect_reject: // no answer to the attach within the connect timeout
        case isc_net_connect_err:
        case isc_net_lookup_err:
        case isc_net_read_err:
        case isc_net_write_err:
        case isc_conn_lost:
        case isc_lost_db_connection:
        case isc_net_server_shutdown:
        case isc_att_shutdown:
        case isc_unavailable:
            return QStringLiteral("データベースのサーバーに接続できません。サーバーの電源とネットワークを確認してください。");
        case isc_unique_key_violation:
        case isc_no_dup:
            return QStringLiteral("同じデータがすでに登録されています。");
        case isc_foreign_key:
            return QStringLiteral("ほかのデータから使われているため変更できません。");
        default:
            break;
        }
    }
    // The system-error flags count only after no gds code matched, and arithmetic overflow comes
    // last of all: [isc_arith_except, isc_foreign_key] gives the foreign-key message.
    if (noPermission)
        return QStringLiteral("データベースのファイルにアクセスする権限がありません。");
    if (fileMissing && remote)
        return QStringLiteral("サーバーにデータベースのファイルが見つかりません。"
                              "接続先のパスの入力間違いや、サーバーでのファイルの移動・名前の変更がないか確認してください。");
    if (fileMissing)
        return QStringLiteral("データベースのファイルが見つかりません。");
    for (const ISC_STATUS code : std::as_const(codes))
        if (code == isc_arith_except)
            return QStringLiteral("数値が項目の範囲を超えています。");
    return QStringLiteral("データベースの処理でエラーが発生しました。");
}

// The message: what failed (when the caller says it), why, then the server's own text.
[[noreturn]] void raise(const ISC_STATUS *status, const QString &context = {}, bool remote = false)
{
    // The message is built as "context\nreason\nserver text", with the context line left out when
    // it is empty. status[1] is the first gds code, and it becomes the error's gds code.
    QString msg = statusReason(status, remote) + QLatin1Char('\n') + statusMessage(status);
    if (!context.isEmpty())
        msg = context + QLatin1Char('\n') + msg;
    FbError error(msg, isc_sqlcode(status), long(status[1]));
    // These flags let callers test for "in use" and "missing" without parsing the message text.
    // statusFacts walks the vector a second time to set the second one.
    error.setDatabaseInUse(saysDatabaseInUse(status));
    error.setFileMissing(statusFacts(status).fileMissing);
    throw error;
}

void check(const ISC_STATUS *status, const QString &context = {})
{
    // Firebird signals an error with status[0] == 1 and a non-zero status[1]. Any other vector
    // passes without a throw.
    if (status[0] == 1 && status[1] != 0)
        raise(status, context);
}

// The length takes one byte, which is why checkParameterLengths refuses the connection values over
// 255 bytes before any parameter block is built.
void dpbAdd(QByteArray &dpb, char tag, const QByteArray &value)
{
    dpb.append(tag);
    dpb.append(char(value.size()));
    dpb.append(value);
}

// Writes the tag, the length 4, then the value least significant byte first. For example, 15
// becomes 0F 00 00 00. Transaction parameter blocks reuse this for the lock timeout.
void dpbAddInt(QByteArray &dpb, char tag, int value)
{
    dpb.append(tag);
    dpb.append(char(4));
    for (int i = 0; i < 4; ++i)
        dpb.append(char((value >> (8 * i)) & 0xFF));
}

// The descriptor is zero-filled by calloc and always has at least one slot, so n = 0 still yields
// a usable descriptor. The Statement destructor releases it with std::free. Callers compare sqld
// against sqln and reallocate when there are more columns than slots.
XSQLDA *allocSqlda(int n)
{
    auto *da = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(n < 1 ? 1 : n)));
    da->version = SQLDA_VERSION1;
    da->sqln = short(n < 1 ? 1 : n);
    return da;
}

// An attach or a create (Call, into Handle). With Seconds > 0 (the embedded engine, bounded) on a
// thread of its own, waited for at most Seconds: when it has not come back by then it is left to
// its thread, which lets go of the connection should the engine ever answer, and
// EngineNotAnswering is thrown.
void callEngine(int seconds, const std::function<void(ISC_STATUS *, isc_db_handle *)> &call, ISC_STATUS *status,
                isc_db_handle *handle)
{
    // Seconds <= 0 (a remote attach, whose bound is the connect timeout in its parameter block)
    // calls straight on this thread.
    if (seconds <= 0) {
        call(status, handle);
        return;
    }
    // Held by shared_ptr by both sides, so the detached thread can still write into it after this
    // function has given up by throwing.
    struct Shared
    {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        bool abandoned = false;
        ISC_STATUS_ARRAY status = {};
        isc_db_handle handle = 0;
    };
    auto shared = std::make_shared<Shared>();
    std::thread([shared, call] {
        // The thread uses its own status and handle and copies them into Shared only under the
        // mutex, because the caller's status and handle are gone once the caller has thrown.
        ISC_STATUS_ARRAY st = {};
        isc_db_handle h = 0;
        call(st, &h);
        bool abandoned = false;
        {
            std::lock_guard<std::mutex> lock(shared->mutex);
            // abandoned is read under the same lock that sets done. Either the waiter saw done and
            // took the handle, or it set abandoned first and this thread detaches the handle
            // itself; never both, never neither.
            abandoned = shared->abandoned;
            std::copy(st, st + ISC_STATUS_LENGTH, shared->status);
            shared->handle = h;
            shared->done = true;
        }
        shared->finished.notify_all();
        if (abandoned && h) {
            ISC_STATUS_ARRAY ignored;
            isc_detach_database(ignored, &h);
        }
    }).detach();
    std::unique_lock<std::mutex> lock(shared->mutex);
    // The predicate guards against spurious wakeups. wait_for returns false only when done is
    // still false after Seconds, and the lock is held while abandoned is set.
    if (!shared->finished.wait_for(lock, std::chrono::seconds(seconds), [&] { return shared->done; })) {
        shared->abandoned = true;
        throw EngineNotAnswering(seconds);
    }
    std::copy(shared->status, shared->status + ISC_STATUS_LENGTH, status);
    *handle = shared->handle;
}

} // namespace

FbError::FbError(const QString &message, long sqlCode, long gdsCode)
    : MorvintError(message)
    , m_sqlCode(sqlCode)
    , m_gdsCode(gdsCode)
{
}

// The message names the wait in seconds and the engine's lock folder in native separators, so the
// user can see which folder an engine left behind.
EngineNotAnswering::EngineNotAnswering(int seconds)
    : FbError(QStringLiteral("データベースエンジン（Firebird）が応答しません（%1 秒待っても応答がありません）。\n"
                             "このコンピュータでデータベースを使う別のプログラムが、エンジンのロックを持ったまま強制終了されたか、"
                             "止まったままになっている可能性があります（ロックのフォルダ：%2）。\n"
                             "データベースを使っているほかのプログラムをすべて終了してから、もう一度起動してください。"
                             "それでも直らないときは、コンピュータを再起動してください。")
                  .arg(seconds)
                  .arg(QDir::toNativeSeparators(EngineLockFolder())))
{
}

// An empty path gives the generic file wording, as statusReason uses it when the caller's context
// line already names the database.
QString DatabaseFileInUseText(const QString &path)
{
    const QString file = path.isEmpty() ? QStringLiteral("データベースのファイル")
                                        : QStringLiteral("データベースのファイル %1 ").arg(QDir::toNativeSeparators(path));
    return QStringLiteral("ほかのプログラムが%1を使用中です（データベースを開いている管理ツールなど）。"
                          "そのプログラムを終了してから、もう一度行ってください。")
        .arg(file);
}

// FIREBIRD_LOCK, when set, decides the folder. Otherwise it is "firebird" under ProgramData on
// Windows and /tmp/firebird elsewhere.
QString EngineLockFolder()
{
    const QString set = qEnvironmentVariable("FIREBIRD_LOCK");
    if (!set.isEmpty())
        return set;
#ifdef Q_OS_WIN
    return QDir(qEnvironmentVariable("ProgramData")).filePath(QStringLiteral("firebird"));
#else
    return QStringLiteral("/tmp/firebird");
#endif
}

// Tests the code kept from status[1] against the same conflict set that statusReason uses.
bool FbError::isLockConflict() const
{
    return isConflictCode(ISC_STATUS(m_gdsCode));
}

bool FbError::isDuplicateKey() const
{
    return m_gdsCode == isc_unique_key_violation || m_gdsCode == isc_no_dup;
}

bool FbError::isAttachUnanswered() const
{
    return m_gdsCode == isc_connect_reject;
}

// Only these seven codes count as unreachable. Codes that mean the server answered, such as a
// refused login or a shut-down database, are not among them.
bool FbError::IsServerUnreachableCode(long gdsCode)
{
    switch (ISC_STATUS(gdsCode)) {
    case isc_network_error:   // refused, host unknown
    case isc_connect_reject:  // no answer within the connect timeout
    case isc_net_connect_err:
    case isc_net_connect_listen_err:
    case isc_net_read_err:    // the server went away during the work
    case isc_net_write_err:
    case isc_lost_db_connection:
        return true;
    default:
        return false;
    }
}

// MORVINT_CONNECT_TIMEOUT is used when it holds a positive integer. For example, "0", "-3" or
// "abc" all give 15 seconds.
int DefaultConnectTimeout()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("MORVINT_CONNECT_TIMEOUT", &ok);
    return ok && seconds > 0 ? seconds : 15;
}

// ---------------------------------------------------------------------------------------------
// TDatabase

TDatabase::TDatabase() = default;

TDatabase::~TDatabase()
{
    // close() may commit the default transaction and detach, and either can throw.
    try {
        close();
    } catch (...) {
        // A detach failure at exit has nobody left to tell.
    }
}

// Starts with the version byte, then adds tagged items. Empty user name, password and character
// set are left out of an attach. A create also carries the dialect, the page size and the database
// character set, which is added even when empty.
QByteArray TDatabase::buildDpb(bool forCreate, int pageSize) const
{
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    if (!UserName.isEmpty())
        dpbAdd(dpb, isc_dpb_user_name, UserName.toUtf8());
    if (!Password.isEmpty())
        dpbAdd(dpb, isc_dpb_password, Password.toUtf8());
    if (!CharacterSet.isEmpty())
        dpbAdd(dpb, isc_dpb_lc_ctype, CharacterSet.toLatin1());
    if (ConnectTimeout > 0)
        dpbAddInt(dpb, isc_dpb_connect_timeout, ConnectTimeout);
    if (forCreate) {
        dpbAddInt(dpb, isc_dpb_sql_dialect, SQLDialect);
        dpbAddInt(dpb, isc_dpb_page_size, pageSize);
        dpbAdd(dpb, isc_dpb_set_db_charset, CharacterSet.toLatin1());
    }
    return dpb;
}

// Each value is measured in the encoding that buildDpb or open() sends it in; the name, for
// instance, is measured in local 8-bit. Anything over 255 bytes throws with the setting's name and
// its byte count.
void TDatabase::checkParameterLengths() const
{
    const struct
    {
        const char16_t *what;
        qsizetype bytes;
    } values[] = {
        {u"データベース名（ホストとパス）", DatabaseName.toLocal8Bit().size()},
        {u"ユーザー名", UserName.toUtf8().size()},
        {u"パスワード", Password.toUtf8().size()},
        {u"文字セット", CharacterSet.toLatin1().size()},
    };
    for (const auto &v : values)
        if (v.bytes > 255)
            throw FbError(QStringLiteral("接続設定の%1が長すぎます（%2バイト、255バイトまで）。\n設定を確認してください。")
                              .arg(QString::fromUtf16(v.what))
                              .arg(v.bytes));
}

// Cuts the connection from a thread of its own when a call to the server has not come back in
// time. One watch serves a whole stretch of calls: each call arms it as it starts and disarms it
// the moment it comes back.
class TDatabase::CallWatch
{
public:
    // One thread per watch runs run() until the destructor sets m_stop. The destructor joins it,
    // so it waits for a cancel that is under way.
    CallWatch() { m_thread = std::thread([this] { run(); }); }
    ~CallWatch()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    CallWatch(const CallWatch &) = delete;
    CallWatch &operator=(const CallWatch &) = delete;

    // A call to the server on Handle starts; it may take Seconds.
    void begin(isc_db_handle handle, int seconds)
    {
        {
            // Every begin resets m_fired and counts the call in m_calls. That way run() can tell a
            // new call from the one it was timing even if it never saw m_inFlight drop between
            // them.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_handle = handle;
            m_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
            m_inFlight = true;
            m_fired = false;
            ++m_calls;
        }
        m_wake.notify_all();
    }
    // The call came back: from now on the watch leaves it alone. True when the watch had cut the
    // connection first.
    bool end()
    {
        // m_fired can only have been set by run() for this call, since begin() cleared it. Taking
        // the mutex also waits for a cancel that is in progress.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_inFlight = false;
        return m_fired;
    }

private:
    // Sleeps until a call is in flight, then waits for the deadline unless the call ends, a new
    // call begins or the watch stops first. Once the deadline passes, it cancels the attachment,
    // marks the call as fired and waits for that call to end, so it never cancels the same call
    // twice.
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stop) {
            if (!m_inFlight) {
                m_wake.wait(lock);
                continue;
            }
            // This snapshot of m_calls is what lets over() notice that begin() started a new call
            // while this one was being timed.
            const quint64 call = m_calls;
            const auto over = [&] { return m_stop || !m_inFlight || m_calls != call; };
            if (m_wake.wait_until(lock, m_deadline, over))
                continue;
            // The socket is shut: the call comes back with a network error.
            ISC_STATUS_ARRAY status;
            // The cancel is sent while holding m_mutex, so end() cannot return until m_fired is
            // set.
            fb_cancel_operation(status, &m_handle, fb_cancel_abort);
            m_fired = true;
            m_wake.wait(lock, over);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::chrono::steady_clock::time_point m_deadline;
    isc_db_handle m_handle = 0;
    // Counts begin() calls; it only grows.
    quint64 m_calls = 0;
    bool m_inFlight = false;
    bool m_fired = false;
    bool m_stop = false;
    std::thread m_thread;
};

struct TDatabase::Stretch
{
    // Lives from the outermost BoundedCalls constructor to its destructor. cut is set once a
    // watched call was cancelled, and after that nothing more is sent to the server. The watch is
    // made only when a call of the stretch actually goes to a remote server, and it is reused for
    // every call after that.
    bool cut = false;
    std::unique_ptr<CallWatch> watch; // made at the stretch's first call to a server
};

// A name without a colon passes. A remote "host:path" needs a non-blank host, so ":/db/a.fdb"
// throws. A local name passes only with a single drive-letter colon: "C:\db\a.fdb" passes, while
// "C:\a:b.fdb" and "/data/a:b.fdb" throw.
void TDatabase::checkDatabaseName() const
{
    const qsizetype colon = DatabaseName.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return;
    if (isRemote()) {
        if (DatabaseName.left(colon).trimmed().isEmpty())
            throw FbError(QStringLiteral("データベース %1 に接続できません。\n"
                                         "データベースサーバーのアドレスが設定されていません。"
                                         "接続先の設定に、サーバーのコンピュータの名前か IP アドレスを入力してください。")
                              .arg(DatabaseName));
        return;
    }
    const bool driveLetter = colon == 1 && DatabaseName.at(0).isLetter();
    if (driveLetter && DatabaseName.indexOf(QLatin1Char(':'), 2) < 0)
        return;
    throw FbError(QStringLiteral("データベース %1 を開けません。\n"
                                 "このコンピュータのデータベースのパスに「:」が含まれています。"
                                 "Firebird は「:」の前をサーバーの名前と読むため、このパスのデータベースは開けません。\n"
                                 "「:」を含まないフォルダにデータベースを置き、接続先の設定のパスを変えてください。")
                      .arg(QDir::toNativeSeparators(DatabaseName)));
}

void TDatabase::open()
{
    // Already attached: nothing is done. That makes open() safe to call before every use.
    if (m_handle)
        return;
    if (DatabaseName.isEmpty())
        throw FbError(QStringLiteral("データベース名が設定されていません。"));
    checkParameterLengths();
    checkDatabaseName();
    // A stretch whose server stopped answering sends nothing more, not even a new attach.
    if (m_stretch && m_stretch->cut && isRemote())
        stoppedAnswering();
    ISC_STATUS_ARRAY status;
    const QByteArray name = DatabaseName.toLocal8Bit();
    const QByteArray dpb = buildDpb(false, 0);
    isc_db_handle h = 0;
    // A local attach runs on its own thread, bounded by EngineTimeout. A remote one is bounded by
    // the connect timeout in the parameter block.
    callEngine(
        isRemote() ? 0 : EngineTimeout,
        [name, dpb](ISC_STATUS *st, isc_db_handle *handle) {
            isc_attach_database(st, short(name.size()), name.constData(), handle, short(dpb.size()), dpb.constData());
        },
        status, &h);
    if (status[0] == 1 && status[1]) {
        // The remote flag lets statusReason word a missing file as one missing on the server.
        raise(status, QStringLiteral("データベース %1 に接続できません。").arg(DatabaseName), isRemote());
    }
    m_handle = h;
    // Bumping the generation tells every TQuery that its prepared statement belongs to an earlier
    // attachment (see ensureReady and dropStatement).
    ++m_generation;
}

void TDatabase::createDatabase(int pageSize)
{
    // Creating replaces the handle, so an existing attachment must be closed first.
    if (m_handle)
        throw FbError(QStringLiteral("接続中のままデータベースは作成できません。"));
    checkParameterLengths();
    checkDatabaseName();
    ISC_STATUS_ARRAY status;
    const QByteArray name = DatabaseName.toLocal8Bit();
    const QByteArray dpb = buildDpb(true, pageSize);
    isc_db_handle h = 0;
    callEngine(
        isRemote() ? 0 : EngineTimeout,
        [name, dpb](ISC_STATUS *st, isc_db_handle *handle) {
            isc_create_database(st, short(name.size()), name.constData(), handle, short(dpb.size()), dpb.constData(), 0);
        },
        status, &h);
    if (status[0] == 1 && status[1])
        raise(status, QStringLiteral("データベース %1 を作成できません。").arg(DatabaseName), isRemote());
    m_handle = h;
    ++m_generation;
}

void TDatabase::dropDatabase()
{
    if (!m_handle)
        throw FbError(QStringLiteral("データベース %1 に接続していないため削除できません。").arg(DatabaseName));
    // Statements belong to the attachment, so they are freed on the server before the database
    // goes.
    dropStatements();
    ISC_STATUS_ARRAY status = {};
    // Like a detach, nothing waits on the connection after it.
    roundTrip([&] { return long(isc_drop_database(status, &m_handle)); }, true);
    if (status[0] == 1 && status[1] != 0)
        throw FbError(statusMessage(status), isc_sqlcode(status), long(status[1]));
    m_handle = 0;
    ++m_generation;
}

void TDatabase::closeCursors()
{
    // Called before a transaction ends, so that no query keeps a cursor marked open after its
    // transaction is gone.
    for (TQuery *q : std::as_const(m_queries))
        q->freeCursor();
}

void TDatabase::dropStatements()
{
    for (TQuery *q : std::as_const(m_queries))
        q->dropStatement();
}

void TDatabase::close()
{
    if (!m_handle)
        return;
    ISC_STATUS_ARRAY status = {};
    // Inside a bounded stretch, a server that stops answering during the commit or the detach gets
    // cut instead of holding up the close.
    boundedCall([&] {
        // The program relies on an open transaction being committed when its connection closes.
        if (m_defaultTransaction && m_defaultTransaction->inTransaction())
            m_defaultTransaction->commit();
        dropStatements();
        if (m_handle) // a commit that came back as its connection was cut leaves none
            roundTrip([&] { return long(isc_detach_database(status, &m_handle)); }, true);
    });
    // The handle is cleared before the status is checked, so a failed detach is reported once and
    // the database still counts as closed. When boundedCall throws, cutOff has already cleared it.
    m_handle = 0;
    check(status, QStringLiteral("データベース %1 を切断できません。").arg(DatabaseName));
}

bool TDatabase::isRemote() const
{
    // Examples: "srv:/db/a.fdb" is remote; "C:\db\a.fdb", "/db/a:b.fdb" and "a.fdb" are local. A
    // name starting with a backslash also counts as local.
    const qsizetype colon = DatabaseName.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    const bool driveLetter = colon == 1 && DatabaseName.at(0).isLetter();
    // A path of this computer with a colon further on is no "host:path".
    const bool path = DatabaseName.startsWith(QLatin1Char('/')) || DatabaseName.startsWith(QLatin1Char('\\'));
    return !driveLetter && !path;
}

QString TDatabase::stoppedAnsweringMessage() const
{
    const qsizetype colon = DatabaseName.indexOf(QLatin1Char(':'));
    // Splits at the first colon: "srv:/db/a.fdb" gives host "srv" and path "/db/a.fdb".
    return ServerStoppedAnsweringMessage(DatabaseName.left(colon), DatabaseName.mid(colon + 1), ConnectTimeout);
}

void TDatabase::abandon()
{
    // For a remote attachment the call in progress is cancelled first; cutOff then lets go of the
    // handles without waiting on the server.
    if (m_handle && isRemote()) {
        ISC_STATUS_ARRAY status;
        fb_cancel_operation(status, &m_handle, fb_cancel_abort);
    }
    cutOff();
}

TDatabase::BoundedCalls::BoundedCalls(TDatabase &db)
    : m_db(db)
{
    // Only the outermost BoundedCalls makes the Stretch and owns it. Nested ones share it, so a
    // cut in an inner call ends the whole stretch.
    if (!m_db.m_stretch) {
        m_db.m_stretch = new Stretch;
        m_outer = true;
    }
}

TDatabase::BoundedCalls::~BoundedCalls()
{
    // Only the owner of the stretch cleans up. If a quiet call set cut and the handle is still
    // there, the connection is cut off before the stretch goes.
    if (!m_outer)
        return;
    // A cut that nobody was told of leaves nothing behind either.
    if (m_db.m_stretch->cut && m_db.m_handle)
        m_db.cutOff();
    delete m_db.m_stretch;
    m_db.m_stretch = nullptr;
}

bool TDatabase::BoundedCalls::cut() const
{
    return m_db.m_stretch && m_db.m_stretch->cut;
}

void TDatabase::boundedCall(const std::function<void()> &call)
{
    BoundedCalls stretch(*this);
    // Quiet calls only mark the cut instead of throwing, so the cut is turned into the
    // stopped-answering error once the whole call is done.
    call();
    if (stretch.cut())
        stoppedAnswering();
}

long TDatabase::roundTrip(const std::function<long()> &call, bool finishes)
{
    Stretch *stretch = m_stretch;
    // A call is unwatched when there is no stretch, the attachment is local or no ConnectTimeout
    // is set.
    if (!stretch || !isRemote() || ConnectTimeout <= 0)
        return call();
    // Once the stretch has been cut, nothing is sent at all: the call throws at once.
    if (stretch->cut)
        stoppedAnswering();
    if (!stretch->watch)
        stretch->watch = std::make_unique<CallWatch>();
    stretch->watch->begin(m_handle, ConnectTimeout);
    const long rc = call();
    if (!stretch->watch->end())
        return rc;
    // If the watch fired but the call still returned 0, and it finishes something (commit,
    // rollback, detach, drop) with no default transaction left open, then its result stands. The
    // connection is let go quietly and rc is returned. For example, a commit that answered just
    // after the cancel stays committed, and the caller sees no error.
    if (finishes && rc == 0 && !(m_defaultTransaction && m_defaultTransaction->inTransaction())) {
        // Its answer had come: what it did stands, and nothing was left open on the connection
        // that went with the cut.
        cutOff();
        return rc;
    }
    // Any other cut call marks the stretch, so later calls send nothing, and then throws.
    stretch->cut = true;
    stoppedAnswering();
}

// Used for rollbacks and frees that must not throw, such as those run from destructors. A cut only
// sets the flag, and failing to make a watch lets the call run unwatched.
void TDatabase::roundTripQuietly(const std::function<long()> &call) noexcept
{
    Stretch *stretch = m_stretch;
    const bool watched = stretch && isRemote() && ConnectTimeout > 0;
    if (watched && stretch->cut)
        return; // nothing more goes to that server; its handles are let go with the connection
    if (watched && !stretch->watch) {
        try {
            stretch->watch = std::make_unique<CallWatch>();
        } catch (...) {
            // No watch could be made: the call goes unwatched.
        }
    }
    if (!watched || !stretch->watch) {
        call();
        return;
    }
    stretch->watch->begin(m_handle, ConnectTimeout);
    call();
    if (stretch->watch->end())
        stretch->cut = true; // the next call of the stretch, or its end, lets the connection go
}

[[noreturn]] void TDatabase::stoppedAnswering()
{
    cutOff();
    // The gds code isc_network_error makes FbError::IsServerUnreachableCode true for this error.
    throw FbError(stoppedAnsweringMessage(), 0, isc_network_error);
}

// The connection is gone on this side: its handles are let go without a word to the server.
void TDatabase::cutOff()
{
    // Statements of an older generation are let go here without a call to the server.
    ++m_generation;
    if (m_defaultTransaction)
        m_defaultTransaction->rollbackQuietly();
    for (TQuery *q : std::as_const(m_queries)) {
        try {
            q->dropStatement();
        } catch (...) {
        }
    }
    if (m_handle) {
        ISC_STATUS_ARRAY status;
        // The detach's status is ignored: the handle is cleared whatever it answers.
        isc_detach_database(status, &m_handle);
    }
    m_handle = 0;
}

// ---------------------------------------------------------------------------------------------
// TTransaction

TTransaction::TTransaction(TDatabase *db)
    : m_db(db)
{
}

TTransaction::~TTransaction()
{
    // An open transaction is rolled back without throwing, since a destructor has no caller to
    // tell.
    rollbackQuietly();
    // A transaction declared after its database goes first: the database must not keep it as its
    // default, or closing the database would reach into a destroyed object.
    if (m_db && m_db->DefaultTransaction() == this)
        m_db->setDefaultTransaction(nullptr);
}

void TTransaction::startTransaction(Isolation isolation)
{
    if (m_handle)
        throw FbError(QStringLiteral("トランザクションは既に開始されています。"));
    // The database is attached on demand, so a transaction can be the first thing used.
    m_db->open();
    ISC_STATUS_ARRAY status;
    // Wait and read-write as the server's defaults, but the wait for a row that another connection
    // holds ends after LockTimeout seconds.
    QByteArray tpb;
    tpb.append(char(isc_tpb_version3));
    // Read committed uses record versions; any other isolation is a concurrency (snapshot)
    // transaction. The lock timeout uses the same four-byte layout as dpbAddInt, so LockTimeout 10
    // is written as the tag, then 4, then 0A 00 00 00.
    if (isolation == Isolation::ReadCommitted) {
        tpb.append(char(isc_tpb_read_committed));
        tpb.append(char(isc_tpb_rec_version));
    } else {
        tpb.append(char(isc_tpb_concurrency));
    }
    tpb.append(char(isc_tpb_write));
    tpb.append(char(isc_tpb_wait));
    if (m_db->LockTimeout > 0)
        dpbAddInt(tpb, isc_tpb_lock_timeout, m_db->LockTimeout);
    m_db->roundTrip([&] {
        return long(isc_start_transaction(status, &m_handle, 1, m_db->handlePtr(), short(tpb.size()), tpb.constData()));
    });
    check(status);
}

void TTransaction::commit()
{
    if (!m_handle)
        return;
    m_db->closeCursors();
    ISC_STATUS_ARRAY status;
    m_db->roundTrip([&] { return long(isc_commit_transaction(status, &m_handle)); }, true);
    check(status);
    // The handle is cleared only after check() passes, so a failed commit leaves the transaction
    // open and it can still be rolled back.
    m_handle = 0;
}

void TTransaction::rollback()
{
    if (!m_handle)
        return;
    m_db->closeCursors();
    ISC_STATUS_ARRAY status;
    m_db->roundTrip([&] { return long(isc_rollback_transaction(status, &m_handle)); }, true);
    check(status);
    m_handle = 0;
}

void TTransaction::rollbackQuietly() noexcept
{
    if (!m_handle)
        return;
    try {
        m_db->closeCursors();
    } catch (...) {
    }
    ISC_STATUS_ARRAY status;
    m_db->roundTripQuietly([&] { return long(isc_rollback_transaction(status, &m_handle)); });
    // The handle is dropped even when the rollback failed or was never sent because of a cut.
    m_handle = 0; // a failed rollback leaves nothing we could still use
}

TransactionGuard::TransactionGuard(TTransaction *t)
    : m_t(t)
{
    // The guard joins a transaction that is already open. It still rolls that transaction back on
    // destruction unless commit() ran.
    if (!m_t->inTransaction())
        m_t->startTransaction();
}

TransactionGuard::~TransactionGuard()
{
    if (!m_done)
        m_t->rollbackQuietly();
}

void TransactionGuard::commit()
{
    m_t->commit();
    // Set only after the commit returned, so a commit that throws leaves the guard to roll back.
    m_done = true;
}

// ---------------------------------------------------------------------------------------------
// TField

qint64 TField::asInt64() const
{
    // A null value gives 0. A double is rounded half away from zero: 2.5 gives 3 and -2.5 gives
    // -3. A string is trimmed before parsing, so " 42 " gives 42, while "4.2" throws.
    if (isNull())
        return 0;
    switch (m_value.typeId()) {
    case QMetaType::Double:
        return qint64(std::llround(m_value.toDouble()));
    case QMetaType::QString: {
        bool ok = false;
        const qint64 v = m_value.toString().trimmed().toLongLong(&ok);
        if (!ok)
            throw FbError(QStringLiteral("「%1」は整数ではありません。").arg(m_value.toString()));
        return v;
    }
    default:
        return m_value.toLongLong();
    }
}

double TField::asFloat() const
{
    if (isNull())
        return 0.0;
    return m_value.toDouble();
}

QString TField::asString() const
{
    if (isNull())
        return QString();
    // Date-times are formatted as "yyyy/MM/dd HH:mm:ss", so milliseconds are dropped.
    if (m_value.typeId() == QMetaType::QDateTime)
        return m_value.toDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    return m_value.toString();
}

QDateTime TField::asDateTime() const
{
    if (isNull())
        return QDateTime();
    return m_value.toDateTime();
}

// ---------------------------------------------------------------------------------------------
// TQuery

struct TQuery::Statement
{
    isc_stmt_handle handle = 0;
    // Allocated by allocSqlda with calloc, so the destructor releases them with std::free.
    XSQLDA *in = nullptr;
    XSQLDA *out = nullptr;
    // The isc_info_sql_stmt_* value that prepare reads from the server; it decides how open() and
    // execSQL() execute.
    int type = 0;
    // The sqldata and sqlind of each descriptor slot point into these vectors, so reassigning a
    // vector requires setting those pointers again, as bindParams and setupBuffers do.
    std::vector<std::vector<char>> inBuffers;
    std::vector<std::vector<char>> outBuffers;
    std::vector<short> inNulls;
    std::vector<short> outNulls;
    ~Statement()
    {
        std::free(in);
        std::free(out);
    }
};

// Replaces each ":name" with "?" and appends the upper-cased name in order, leaving quoted text
// and comments untouched. For example, "select * from t where a = :id and b = ':x' -- :y" gives
// "... a = ? and b = ':x' -- :y" with names ["ID"]. A name used twice is recorded twice.
QString ConvertNamedParams(const QString &sql, QStringList *names)
{
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Copy a quoted literal or identifier whole; doubled quotes stay inside it.
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    // A doubled quote stays inside the literal. An unterminated quote copies the
                    // rest of the text, because mid clips at the end.
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            // A line comment is copied through its newline, or to the end of the text when it has
            // none.
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n - 1;
            out += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n - 1 : j + 1;
            out += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n
                   && (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_'))) {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_') || sql[j] == QLatin1Char('$')))
                ++j;
            if (names)
                names->append(sql.mid(i + 1, j - i - 1).toUpper());
            out += QLatin1Char('?');
            i = j - 1;
        } else {
            out += c;
        }
    }
    return out;
}

// Uses the database's default transaction; when there is none, the delegated constructor throws.
TQuery::TQuery(TDatabase &db)
    : TQuery(&db, db.DefaultTransaction())
{
}

TQuery::TQuery(TDatabase *db, TTransaction *tr)
    : m_db(db)
    , m_tr(tr)
{
    if (!m_db || !m_tr)
        throw FbError(QStringLiteral("データベースに接続されていません（接続のないクエリ）。"));
    // Registration lets the database close cursors before a transaction ends and drop statements
    // before a detach. The destructor unregisters.
    m_db->registerQuery(this);
}

TQuery::~TQuery()
{
    dropStatement();
    m_db->unregisterQuery(this);
}

TParam &TQuery::paramByName(const QString &name)
{
    // Upper-cased to match the names that ConvertNamedParams records. operator[] creates an empty
    // entry for a new name.
    return m_params[name.toUpper()];
}

void TQuery::freeCursor() noexcept
{
    if (m_stmt && m_cursorOpen) {
        ISC_STATUS_ARRAY status;
        // DSQL_close ends the cursor but keeps the statement prepared. The flags are reset even
        // when no cursor was open.
        m_db->roundTripQuietly([&] { return long(isc_dsql_free_statement(status, &m_stmt->handle, DSQL_close)); });
    }
    m_cursorOpen = false;
    m_active = false;
    m_eof = true;
}

void TQuery::dropStatement() noexcept
{
    freeCursor();
    // The statement is freed on the server only while the same attachment is alive. Otherwise the
    // handle died with the old attachment and only memory is released.
    if (m_stmt && m_stmt->handle && m_db->connected() && m_preparedGeneration == m_db->generation()) {
        ISC_STATUS_ARRAY status;
        m_db->roundTripQuietly([&] { return long(isc_dsql_free_statement(status, &m_stmt->handle, DSQL_drop)); });
    }
    m_stmt.reset();
    m_preparedText.clear();
}

void TQuery::ensureReady()
{
    if (!m_db->connected())
        m_db->open();
    if (!m_tr->inTransaction())
        m_tr->startTransaction();
    const QString text = SQL.join(QLatin1Char('\n'));
    // The statement is prepared again when the SQL text changed or the attachment was renewed. For
    // example, after a reconnect the generation differs even though the text is the same.
    if (!m_stmt || text != m_preparedText || m_preparedGeneration != m_db->generation()) {
        if (m_stmt && m_preparedGeneration != m_db->generation())
            m_stmt->handle = 0; // the handle died with the old attachment
        dropStatement();
        m_preparedText = text;
        prepare();
    }
}

static void setupBuffers(XSQLDA *da, std::vector<std::vector<char>> &bufs, std::vector<short> &nulls)
{
    // A VARYING slot gets two extra bytes for its length prefix, and every slot gets one more zero
    // byte. For example, sqllen 10 of a VARYING column gives 13 bytes.
    bufs.assign(size_t(da->sqld), {});
    nulls.assign(size_t(da->sqld), 0);
    for (int i = 0; i < da->sqld; ++i) {
        XSQLVAR &v = da->sqlvar[i];
        size_t len = size_t(v.sqllen);
        if ((v.sqltype & ~1) == SQL_VARYING)
            len += sizeof(short);
        bufs[size_t(i)].assign(len + 1, 0);
        v.sqldata = bufs[size_t(i)].data();
        v.sqlind = &nulls[size_t(i)];
    }
}

void TQuery::prepare()
{
    m_paramOrder.clear();
    const QString converted = ConvertNamedParams(m_preparedText, &m_paramOrder);
    QByteArray sqlBytes;
    try {
        // SQL that cannot be encoded for the database never reaches the server.
        sqlBytes = Cp932::encodeForDatabase(converted);
    } catch (const Cp932::EncodeError &e) {
        throw FbError(QStringLiteral("データベースに保存できない文字が含まれています。\n") + e.message());
    }

    auto st = std::make_unique<Statement>();
    ISC_STATUS_ARRAY status;
    m_db->roundTrip([&] { return long(isc_dsql_allocate_statement(status, m_db->handlePtr(), &st->handle)); });
    check(status);
    // m_stmt is set before the prepare call, so that dropStatement can free the allocated handle
    // if the prepare fails.
    m_stmt = std::move(st);
    m_preparedGeneration = m_db->generation();

    // 20 columns is a first guess. When the server reports more, say sqld 25, the descriptor is
    // reallocated for 25 and described again.
    m_stmt->out = allocSqlda(20);
    m_db->roundTrip([&] {
        return long(isc_dsql_prepare(status, m_tr->handlePtr(), &m_stmt->handle, 0, sqlBytes.constData(),
                                     static_cast<unsigned short>(m_db->SQLDialect), m_stmt->out));
    });
    if (status[0] == 1 && status[1]) {
        dropStatement();
        raise(status);
    }
    if (m_stmt->out->sqld > m_stmt->out->sqln) {
        const int n = m_stmt->out->sqld;
        std::free(m_stmt->out);
        m_stmt->out = allocSqlda(n);
        m_db->roundTrip([&] { return long(isc_dsql_describe(status, &m_stmt->handle, 1, m_stmt->out)); });
        check(status);
    }
    setupBuffers(m_stmt->out, m_stmt->outBuffers, m_stmt->outNulls);

    // Sized to the number of named parameters (at least one); describe_bind then reports how many
    // "?" the server found.
    m_stmt->in = allocSqlda(int(m_paramOrder.size()));
    m_db->roundTrip([&] { return long(isc_dsql_describe_bind(status, &m_stmt->handle, 1, m_stmt->in)); });
    check(status);
    if (m_stmt->in->sqld > m_stmt->in->sqln) {
        const int n = m_stmt->in->sqld;
        std::free(m_stmt->in);
        m_stmt->in = allocSqlda(n);
        m_db->roundTrip([&] { return long(isc_dsql_describe_bind(status, &m_stmt->handle, 1, m_stmt->in)); });
        check(status);
    }
    // A "?" written directly in the SQL counts as a server parameter without a name. For example,
    // "a = ? and b = :x" gives 2 against 1 name, and this throws.
    if (m_stmt->in->sqld != m_paramOrder.size())
        throw FbError(QStringLiteral("SQL のパラメータの数が合いません。\n%1").arg(m_preparedText));

    char typeItem[] = {isc_info_sql_stmt_type};
    char res[16] = {};
    m_db->roundTrip([&] { return long(isc_dsql_sql_info(status, &m_stmt->handle, sizeof typeItem, typeItem, sizeof res, res)); });
    check(status);
    // The answer is the item byte, a two-byte little-endian length, then the value.
    if (res[0] == isc_info_sql_stmt_type) {
        const short len = short(isc_vax_integer(res + 1, 2));
        m_stmt->type = int(isc_vax_integer(res + 3, len));
    }

    m_fieldNames.clear();
    m_fieldIndex.clear();
    for (int i = 0; i < m_stmt->out->sqld; ++i) {
        const XSQLVAR &v = m_stmt->out->sqlvar[i];
        // The alias is used when there is one, otherwise the column name, upper-cased. When two
        // columns share a name, such as "select a.ID, b.ID", the first index is kept, so
        // fieldByName returns the leftmost.
        QString name = QString::fromLatin1(v.aliasname, v.aliasname_length).trimmed().toUpper();
        if (name.isEmpty())
            name = QString::fromLatin1(v.sqlname, v.sqlname_length).trimmed().toUpper();
        m_fieldNames << name;
        if (!m_fieldIndex.contains(name))
            m_fieldIndex.insert(name, i);
    }
}

void TQuery::bindParams()
{
    XSQLDA *da = m_stmt->in;
    m_stmt->inBuffers.assign(size_t(da->sqld), {});
    m_stmt->inNulls.assign(size_t(da->sqld), 0);
    for (int i = 0; i < da->sqld; ++i) {
        XSQLVAR &v = da->sqlvar[i];
        // The n-th "?" takes the value of the n-th recorded name, and a name without a value
        // throws.
        const QString &name = m_paramOrder.at(i);
        const auto it = m_params.constFind(name);
        if (it == m_params.constEnd())
            throw FbError(QStringLiteral("SQL のパラメータ %1 に値がありません。").arg(name));
        auto &buf = m_stmt->inBuffers[size_t(i)];
        short &ind = m_stmt->inNulls[size_t(i)];
        v.sqlind = &ind;
        const QVariant &val = it->value();
        // The value is handed over in its own type; the server converts it to the column's.
        if (it->isNull()) {
            ind = -1;
            v.sqltype = SQL_TEXT | 1;
            v.sqllen = 0;
            v.sqlscale = 0;
            buf.assign(1, 0);
            v.sqldata = buf.data();
            continue;
        }
        ind = 0;
        switch (val.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::Bool: {
            // All integer types and bool go over as 64-bit integers with scale 0.
            const qint64 x = val.toLongLong();
            buf.assign(sizeof(qint64), 0);
            std::memcpy(buf.data(), &x, sizeof x);
            v.sqltype = SQL_INT64 | 1;
            v.sqllen = sizeof(qint64);
            v.sqlscale = 0;
            break;
        }
        case QMetaType::Double:
        case QMetaType::Float: {
            const double x = val.toDouble();
            buf.assign(sizeof(double), 0);
            std::memcpy(buf.data(), &x, sizeof x);
            v.sqltype = SQL_DOUBLE | 1;
            v.sqllen = sizeof(double);
            v.sqlscale = 0;
            break;
        }
        case QMetaType::QDateTime:
        case QMetaType::QDate: {
            const QDateTime dt = val.toDateTime();
            struct tm t = {};
            t.tm_year = dt.date().year() - 1900;
            t.tm_mon = dt.date().month() - 1;
            t.tm_mday = dt.date().day();
            t.tm_hour = dt.time().hour();
            t.tm_min = dt.time().minute();
            t.tm_sec = dt.time().second();
            ISC_TIMESTAMP ts;
            isc_encode_timestamp(&t, &ts);
            // ISC_TIME counts ten-thousandths of a second, so 123 ms adds 1230. A QDate converts
            // to midnight.
            ts.timestamp_time += ISC_TIME(dt.time().msec() * 10);
            buf.assign(sizeof ts, 0);
            std::memcpy(buf.data(), &ts, sizeof ts);
            v.sqltype = SQL_TIMESTAMP | 1;
            v.sqllen = sizeof ts;
            v.sqlscale = 0;
            break;
        }
        default: {
            QByteArray bytes;
            try {
                bytes = Cp932::encodeForDatabase(val.toString());
            } catch (const Cp932::EncodeError &e) {
                throw FbError(QStringLiteral("データベースに保存できない文字が含まれています。\n") + e.message());
            }
            // More than 32765 encoded bytes is refused; the length itself goes into sqllen, a
            // short.
            if (bytes.size() > 32765)
                throw FbError(QStringLiteral("入力された文字が項目の長さを超えています（文字数が多すぎます）。\nparameter %1 is too long").arg(name));
            buf.assign(size_t(bytes.size()) + 1, 0);
            std::memcpy(buf.data(), bytes.constData(), size_t(bytes.size()));
            v.sqltype = SQL_TEXT | 1;
            v.sqllen = short(bytes.size());
            v.sqlscale = 0;
            break;
        }
        }
        v.sqldata = buf.data();
    }
}

void TQuery::fetchRow()
{
    XSQLDA *da = m_stmt->out;
    m_row.resize(da->sqld);
    for (int i = 0; i < da->sqld; ++i) {
        const XSQLVAR &v = da->sqlvar[i];
        // The indicator is read only for nullable columns (bit 1 set in sqltype).
        if ((v.sqltype & 1) && *v.sqlind < 0) {
            m_row[i] = QVariant();
            continue;
        }
        const int t = v.sqltype & ~1;
        const char *d = v.sqldata;
        // Scale 0 keeps the integer. A negative scale gives a double: raw 12345 with scale -2
        // gives 123.45.
        auto scaled = [&](qint64 raw) -> QVariant {
            if (v.sqlscale == 0)
                return QVariant(raw);
            return QVariant(double(raw) * std::pow(10.0, v.sqlscale));
        };
        switch (t) {
        case SQL_TEXT: {
            // Firebird pads CHAR values with blanks; the program compares them trimmed.
            qsizetype len = v.sqllen;
            while (len > 0 && d[len - 1] == ' ')
                --len;
            m_row[i] = Cp932::decode(d, len);
            break;
        }
        // The first two bytes hold the length, and the text follows them.
        case SQL_VARYING: {
            short len;
            std::memcpy(&len, d, sizeof len);
            m_row[i] = Cp932::decode(d + sizeof(short), len);
            break;
        }
        case SQL_SHORT: {
            short x;
            std::memcpy(&x, d, sizeof x);
            m_row[i] = scaled(x);
            break;
        }
        case SQL_LONG: {
            ISC_LONG x;
            std::memcpy(&x, d, sizeof x);
            m_row[i] = scaled(x);
            break;
        }
        case SQL_INT64: {
            ISC_INT64 x;
            std::memcpy(&x, d, sizeof x);
            m_row[i] = scaled(x);
            break;
        }
        case SQL_FLOAT: {
            float x;
            std::memcpy(&x, d, sizeof x);
            m_row[i] = double(x);
            break;
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double x;
            std::memcpy(&x, d, sizeof x);
            m_row[i] = x;
            break;
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, d, sizeof ts);
            struct tm tmv = {};
            isc_decode_timestamp(&ts, &tmv);
            // timestamp_time % 10000 is the fraction of the second in ten-thousandths. For
            // example, 1234 gives 123 ms.
            const int ms = int((ts.timestamp_time % 10000) / 10);
            m_row[i] = QDateTime(QDate(tmv.tm_year + 1900, tmv.tm_mon + 1, tmv.tm_mday),
                                 QTime(tmv.tm_hour, tmv.tm_min, tmv.tm_sec, ms));
            break;
        }
        case SQL_TYPE_DATE: {
            ISC_DATE x;
            std::memcpy(&x, d, sizeof x);
            struct tm tmv = {};
            isc_decode_sql_date(&x, &tmv);
            m_row[i] = QDateTime(QDate(tmv.tm_year + 1900, tmv.tm_mon + 1, tmv.tm_mday), QTime(0, 0));
            break;
        }
        case SQL_TYPE_TIME: {
            ISC_TIME x;
            std::memcpy(&x, d, sizeof x);
            struct tm tmv = {};
            isc_decode_sql_time(&x, &tmv);
            // A time without a date gets the date 1899-12-30.
            m_row[i] = QDateTime(QDate(1899, 12, 30), QTime(tmv.tm_hour, tmv.tm_min, tmv.tm_sec));
            break;
        }
        case SQL_BOOLEAN:
            m_row[i] = QVariant(qint64(*reinterpret_cast<const unsigned char *>(d) ? 1 : 0));
            break;
        // Types without a case here are read as null.
        default:
            m_row[i] = QVariant();
            break;
        }
    }
}

void TQuery::open()
{
    close();
    ensureReady();
    bindParams();
    ISC_STATUS_ARRAY status;
    const bool isSelect = m_stmt->type == isc_info_sql_stmt_select || m_stmt->type == isc_info_sql_stmt_select_for_upd;
    // A select opens a cursor and fetches its first row at once, so m_eof tells right away whether
    // the result is empty.
    if (isSelect) {
        m_db->roundTrip([&] { return long(isc_dsql_execute(status, m_tr->handlePtr(), &m_stmt->handle, 1, m_stmt->in)); });
        check(status);
        m_cursorOpen = true;
        m_active = true;
        m_eof = false;
        // For this singleton branch m_cursorOpen stays false, so the next call to next() ends the
        // result.
        next();
    } else if (m_stmt->out->sqld > 0) {
        // EXECUTE PROCEDURE or INSERT … RETURNING: one row comes back with the execution.
        m_db->roundTrip([&] {
            return long(isc_dsql_execute2(status, m_tr->handlePtr(), &m_stmt->handle, 1, m_stmt->in, m_stmt->out));
        });
        check(status);
        fetchRow();
        m_active = true;
        m_eof = false;
    } else {
        // Statements that return no row must go through execSQL.
        throw FbError(QStringLiteral("この SQL は行を返しません。\n%1").arg(m_preparedText));
    }
}

void TQuery::next()
{
    if (!m_active || m_eof)
        return;
    if (!m_cursorOpen) {
        // A singleton result (RETURNING) has just the one row.
        m_eof = true;
        return;
    }
    ISC_STATUS_ARRAY status;
    const long rc = m_db->roundTrip([&] { return long(isc_dsql_fetch(status, &m_stmt->handle, 1, m_stmt->out)); });
    // 100 is the fetch's end-of-data code, so it is not treated as an error by check().
    if (rc == 100) {
        m_eof = true;
        return;
    }
    check(status);
    fetchRow();
}

void TQuery::close()
{
    freeCursor();
    m_row.clear();
}

void TQuery::execSQL()
{
    close();
    ensureReady();
    bindParams();
    ISC_STATUS_ARRAY status;
    // Statements that return one row get that row into the buffers, as in open(). Everything else
    // is executed plainly.
    if (m_stmt->out->sqld > 0 && m_stmt->type != isc_info_sql_stmt_select) {
        m_db->roundTrip([&] {
            return long(isc_dsql_execute2(status, m_tr->handlePtr(), &m_stmt->handle, 1, m_stmt->in, m_stmt->out));
        });
        check(status);
        fetchRow();
        m_active = true;
        m_eof = false;
    } else {
        m_db->roundTrip([&] { return long(isc_dsql_execute(status, m_tr->handlePtr(), &m_stmt->handle, 1, m_stmt->in)); });
        check(status);
        if (m_stmt->type == isc_info_sql_stmt_select) {
            // A select's cursor is marked open only so that freeCursor closes it on the server at
            // once.
            m_cursorOpen = true;
            freeCursor();
        }
    }
    // Rows affected, for updates and deletes.
    m_rowsAffected = 0;
    char item[] = {isc_info_sql_records};
    char res[64] = {};
    m_db->roundTrip([&] { return long(isc_dsql_sql_info(status, &m_stmt->handle, sizeof item, item, sizeof res, res)); });
    // Each sub-item is a kind, a two-byte length and a value, and the list ends with isc_info_end;
    // p starts past the outer item's three-byte header. Inserts, updates and deletes are summed,
    // so an UPDATE of 3 rows gives 3. If the info call fails, the count stays 0.
    if (!(status[0] == 1 && status[1]) && res[0] == isc_info_sql_records) {
        const char *p = res + 3;
        while (*p != isc_info_end) {
            const char kind = *p++;
            const short len = short(isc_vax_integer(p, 2));
            p += 2;
            const int count = int(isc_vax_integer(p, len));
            p += len;
            if (kind == isc_info_req_insert_count || kind == isc_info_req_update_count
                || kind == isc_info_req_delete_count)
                m_rowsAffected += count;
        }
    }
}

bool TQuery::hasField(const QString &name) const
{
    // Names are compared upper-cased, as prepare stored them.
    return m_fieldIndex.contains(name.toUpper());
}

TField TQuery::fieldByName(const QString &name) const
{
    const auto it = m_fieldIndex.constFind(name.toUpper());
    if (it == m_fieldIndex.constEnd())
        throw FbError(QStringLiteral("列 %1 がありません。").arg(name));
    // m_row.value returns an invalid QVariant when no row has been fetched for a known column.
    return TField(m_row.value(*it));
}
