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
// stored as typed ("100-0001") and as seven bare digits. Returns the number of rows inserted.
// Percent, when given, hears how much of the file is read (0 to 100, each value once, rising).
int LoadPostalCodes(TDatabase &db, TTransaction &tr, const QString &fileName,
                    const std::function<void(int percent)> &percent = {});

// One postal code of the postal file, in the two forms M_POST keeps.
struct PostalCode
{
    QString typed;   // "100-0001"
    QString bare;    // "1000001": seven ASCII digits
    QString address; // trimmed
};

// One line of the postal file: a code of seven digits (hyphens anywhere are dropped), a tab, the
// address. Nothing for any other line.
std::optional<PostalCode> ParsePostalLine(const QString &line);

// Reads the postal file's UTF-8 lines from `in` and hands each postal code to `each`; other lines
// are passed over. Returns the number of codes handed over.
int ReadPostalCodes(QIODevice &in, const std::function<void(const PostalCode &)> &each);

// Where the shipped postal data lies: beside the executable, or in the build's data folder.
QString PostalDataFile();

enum class DatabaseFileState { Existed, Created, CreatedWithoutPostalCodes };

// What the first start tells the user while it makes the database (seconds of work): the step's
// text, and how far it has come in percent, or -1 where nothing can be counted. Not called when
// the database exists.
using FirstStartProgress = std::function<void(const QString &text, int percent)>;
inline const QString FirstStartCreatingText = QStringLiteral("データベースを作成しています．．．");
inline const QString FirstStartPostalText = QStringLiteral("郵便番号データを登録しています．．．");

// For a local database: creates the file (folder included) with the base schema and the postal
// codes when it does not exist (without them, and saying so, when the postal data is missing).
// The new file is made as "NEW_" + its name and renamed into place only when complete. An
// existing file is never touched, and none is created while a database that a restore moved
// aside ("OLD_" + its name) or a restore's journal lies beside it. Remote databases are left
// alone. Throws FbError with a message naming the database when it cannot be created.
DatabaseFileState EnsureLocalDatabase(TDatabase &db, TTransaction &tr, bool remote, const QString &postalFile,
                                      const FirstStartProgress &progress = {});

struct StartDatabase
{
    DatabaseFileState state = DatabaseFileState::Existed;
    QString recovery; // what was done about a restore that a crash interrupted; "" when none
};

// At start, for a local database, before anything opens it: finishes or undoes a restore swap
// that a crash interrupted, then EnsureLocalDatabase. Throws FbError when the database can be
// neither found nor created (the message says what the user should do).
StartDatabase PrepareDatabaseAtStart(TDatabase &db, TTransaction &tr, bool remote, const QString &postalFile,
                                     const FirstStartProgress &progress = {});
