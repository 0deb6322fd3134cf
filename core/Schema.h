#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QIODevice;
class TDatabase;
class TTransaction;

// The base schema's statements, in order.
QStringList BaseSchemaStatements();

// Creates a new database file at db.DatabaseName with the base schema (data version 0) and
// leaves the connection attached. Fails when the file exists.
void CreateBaseDatabase(TDatabase &db, TTransaction &tr);

// Fills M_POST from a tab-separated UTF-8 file of "postal code<TAB>address" lines; every code is
// stored as typed ("100-0001") and as seven bare digits. Returns the number of rows inserted. A
// code line that the table cannot hold (bytes that are no UTF-8, a character without a Shift-JIS
// form, an address longer than the column) is passed over and named in Skipped ("12 行目: …"), so
// that one bad line never stops the loading of the others. Percent, when given, hears how much of
// the file is read (0 to 100, each value once, rising).
int LoadPostalCodes(TDatabase &db, TTransaction &tr, const QString &fileName,
                    const std::function<void(int percent)> &percent = {}, QStringList *skipped = nullptr);

// The text that tells the user which lines of the postal file were passed over.
QString PostalLinesSkippedMessage(const QString &fileName, const QStringList &skipped);

// One postal code of the postal file, in the two forms M_POST keeps.
struct PostalCode
{
    QString typed;   // "100-0001"
    QString bare;    // "1000001": seven ASCII digits
    QString address; // trimmed
    int line = 0;    // its line in the file, from 1 (0 when it did not come from a file)
};

// One line of the postal file: a code of seven digits (hyphens anywhere are dropped), a tab, the
// address. Nothing for any other line.
std::optional<PostalCode> ParsePostalLine(const QString &line);

// Reads the postal file's UTF-8 lines from `in` and hands each postal code to `each`; other lines
// are passed over. A code line with bytes that are no UTF-8 is handed to `bad` (its line number and
// why) instead. Returns the number of codes handed to `each`.
int ReadPostalCodes(QIODevice &in, const std::function<void(const PostalCode &)> &each,
                    const std::function<void(int line, const QString &why)> &bad = {});

// Where the shipped postal data lies: beside the executable, or in the build's data folder.
QString PostalDataFile();

enum class DatabaseFileState {
    Existed,
    Created,
    CreatedWithoutPostalCodes,
    NotCreated, // there is none, and the user did not want a new one there
};

// What the first start tells the user while it makes the database (seconds of work): the step's
// text, and how far it has come in percent, or -1 where nothing can be counted. Not called when
// the database exists.
using FirstStartProgress = std::function<void(const QString &text, int percent)>;
inline const QString FirstStartCreatingText = QStringLiteral("データベースを作成しています．．．");
inline const QString FirstStartPostalText = QStringLiteral("郵便番号データを登録しています．．．");

// Asked before a database is created where none is: true to create it. Not given: it is created
// without asking (the program's own default place on a first start).
using ConfirmNewDatabase = std::function<bool(const QString &path)>;

// The question for a configured path that names no file: it names the path; No is the default.
QString NewDatabaseQuestion(const QString &path);

// For a local database: creates the file (folder included) with the base schema and the postal
// codes when it does not exist (without them, and saying so, when the postal data is missing).
// The new file is made as "NEW_" + its name and renamed into place only when complete. An
// existing file is never touched, and none is created while a database that a restore moved
// aside ("OLD_" + its name) or a restore's journal lies beside it, nor when Confirm says no.
// Remote databases are left alone. Lines of the postal file that were passed over are told in
// PostalWarning. Throws FbError with a message naming the database when it cannot be created.
DatabaseFileState EnsureLocalDatabase(TDatabase &db, TTransaction &tr, bool remote, const QString &postalFile,
                                      const FirstStartProgress &progress = {}, const ConfirmNewDatabase &confirm = {},
                                      QString *postalWarning = nullptr);

// The question for a database on a server that has no file under its name: it names the server
// and the path there; No is the default.
QString NewServerDatabaseQuestion(const QString &host, const QString &path);

// For a database on a server (db.DatabaseName "host:path") that has no file under its name: makes
// it there through the server with the base schema and the postal codes, as EnsureLocalDatabase
// makes one here, and leaves the connection attached. The server's files cannot be renamed
// through it, so the database is made under its own name and carries a mark until it is whole
// (ServerDatabaseBeingMade). A failure that the server answers drops what was made; a server that
// stopped answering keeps it, with its mark. Throws FbError naming the database.
DatabaseFileState CreateServerDatabase(TDatabase &db, TTransaction &tr, const QString &postalFile,
                                       const FirstStartProgress &progress = {}, QString *postalWarning = nullptr);

// Whether the database Db is attached to still carries the mark of CreateServerDatabase (or has no
// table at all, as one whose first start was cut before the mark leaves it): the first start that
// made it was cut off before it was whole, or is still at work. Reads on Tr; errors reach the caller.
bool ServerDatabaseBeingMade(TDatabase &db, TTransaction &tr);

// Whether any table of the database but the postal codes and the data version holds a row: a first
// start loads only those, and anything else is an office's data. A table whose name is not a plain
// identifier was made by something else, and counts as holding data. Reads on Tr.
bool ServerDatabaseHoldsOfficeData(TDatabase &db, TTransaction &tr);

// What became of a database on a server that carried the mark of CreateServerDatabase when a
// start went to drop it, to make it anew.
enum class HalfMadeDrop {
    Dropped,   // still marked, no other connection, nothing in it but postal codes: gone
    Finished,  // the mark is gone: the start that made it finished it; kept, and still attached
    InUse,     // another connection has it open (the start making it may be at work still): kept
    HoldsData, // rows besides the postal codes: an office's data, kept
};

// Drops the database Db is attached to only if it is still a half-made one of a first start at
// the moment of the drop: marked (ServerDatabaseBeingMade), with rows in no table but the postal
// codes, and with no other connection to it. Only the connection that made the database removes
// its mark, and a drop is refused while any other connection is open: with none open when the mark
// is read, nothing can finish the database between that read and the drop on the same connection.
// Reads on Tr (left committed); a failed read reaches the caller, and so does a drop that the
// server left unanswered. Refusal hears the server's words when the server refused the drop
// itself. Anything but Dropped leaves the connection attached.
HalfMadeDrop DropHalfMadeServerDatabase(TDatabase &db, TTransaction &tr, QString *refusal = nullptr);

struct StartDatabase
{
    DatabaseFileState state = DatabaseFileState::Existed;
    QString recovery;      // what was done about a restore that a crash interrupted; "" when none
    QString postalWarning; // the postal lines that a new database was made without; "" when none
};

// At start, for a local database, before anything opens it: finishes or undoes a restore swap
// that a crash interrupted, removes what an interrupted restore left beside the database, then
// EnsureLocalDatabase. Throws FbError when the database can be neither found nor created (the
// message says what the user should do), and first of all for a name the engine would take for
// another one (TDatabase::checkDatabaseName).
StartDatabase PrepareDatabaseAtStart(TDatabase &db, TTransaction &tr, bool remote, const QString &postalFile,
                                     const FirstStartProgress &progress = {}, const ConfirmNewDatabase &confirm = {});
