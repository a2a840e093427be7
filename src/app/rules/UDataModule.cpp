/*
 * Keeps a table of machines and their limit values in an SQLite file and runs a cursor over it,
 * much like a dataset. TMachineTable::Open makes a uniquely named connection, loads every row into
 * records_ ordered by name and points current_ at one of them. Edit or Insert fills buffer_,
 * SetFieldValue changes it, and Post writes it with INSERT or UPDATE and then reloads, while
 * Cancel drops it. Every change of state or position emits changed(). LookupMachine reads a single
 * record through a temporary Connection, and MachineLimitsOf copies a record's values into
 * evaluation::MachineLimits.
 */
#include "app/rules/UDataModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <unistd.h>

#include "foundations/FR_Utils.h"
#include "platform/AppPaths.h"

// This order fixes the column order of the CREATE, the SELECT and Post's bound values. recordFrom
// reads float i at column 2 + i, after the name and the notes.
const QStringList MachineFloatFields = {
    "Ntba_dok_p", "Ntba_dok_t", "Ntba_dok_d", "Ntba_pow_p", "Ntba_pow_t", "Ntba_pow_d", "Ntba_lzs", "Ntba_lzm",
    "Iso_dok_p",  "Iso_dok_t",  "Iso_dok_d",  "Iso_pow_p",  "Iso_pow_t",  "Iso_pow_d",  "Iso_lzs",  "Iso_lzm",
    "Vdi_dok_p",  "Vdi_dok_t",  "Vdi_pa",     "Vdi_p",      "Vdi_pow_p",  "Vdi_pow_t",  "Vdi_ps",   "Vdi_ps+u",
    "Vdi_lzs",    "Vdi_lzm",    "Bsi_pow_p",  "Bsi_pow_t",  "Bsi_pow_d",  "Bsi_d",      "Bsi_ru+",  "Bsi_ru-",
    "Bsi_rb",     "Bsi_lzs",    "Bsi_lzm",    "Pn_mar",     "Pn_rpmax",   "Pn_nmax",    "JIS_Aca",  "JIS_ACR",
    "JIS_Rep",    "JIS_LM",
};

// The name and notes come first, ahead of the floats. selectStatement, recordFrom and Post all
// rely on this order.
QStringList MachineFieldNames() { return QStringList{"Machine_name", "Notes"} + MachineFloatFields; }

namespace {

constexpr const char* kTable = "machines";

// Names such as "Vdi_ps+u" or "Bsi_ru-" are not valid bare SQL identifiers, so every column name
// is put in double quotes.
QString quoted(const QString& field) { return '"' + field + '"'; }

QString createStatement() {
    QStringList cols;
    // The primary key makes a duplicate name fail on INSERT, which Post recognises. SQLite does
    // not enforce the 20 in VARCHAR(20); only the truncation in SetFieldValue limits the name's
    // length.
    cols << R"("Machine_name" VARCHAR(20) NOT NULL PRIMARY KEY)" << R"("Notes" TEXT)";
    for (const QString& f : MachineFloatFields) cols << quoted(f) + " REAL";
    return QString("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(kTable, cols.join(", "));
}

MachineRecord recordFrom(const QSqlQuery& q) {
    MachineRecord r;
    r.Machine_name = q.value(0).toString();
    r.Notes = q.value(1).toString();
    for (int i = 0; i < MachineFloatFields.size(); ++i) {
        const QVariant v = q.value(2 + i);
        // NULL and non-finite values become 0.0, so every float field always has an entry in
        // Limits. For example, an empty "Iso_lzs" reads as 0.0.
        double d = v.isNull() ? 0.0 : v.toDouble();
        if (!std::isfinite(d)) d = 0.0;
        r.Limits.insert(MachineFloatFields[i], d);
    }
    return r;
}

QString selectStatement() {
    QStringList cols;
    for (const QString& f : MachineFieldNames()) cols << quoted(f);
    // Ordering by name makes the record indices follow name order. reload's index clamping depends
    // on this.
    return QString("SELECT %1 FROM %2 ORDER BY \"Machine_name\"").arg(cols.join(", "), kTable);
}

// Checks that the open database holds the machine table with every field, creating the table
// in an empty database (not in one opened for reading only).
bool prepareTable(QSqlDatabase& db, QString& error, bool create) {
    QSqlQuery q(db);
    // CREATE TABLE IF NOT EXISTS leaves an existing table alone. The field checks that follow run
    // either way.
    if (create && !q.exec(createStatement())) {
        error = q.lastError().text();
        return false;
    }
    // The record comes back empty when the table does not exist.
    const QSqlRecord rec = db.record(kTable);
    if (rec.isEmpty()) {
        error = TranslateString("stBrakTabeli", "Brak tabeli maszyn");
        return false;
    }
    // A table without even one field fails. For example, a table lacking "JIS_LM" gives "Brak
    // pola" followed by that name.
    for (const QString& f : MachineFieldNames())
        if (rec.indexOf(f) < 0) {
            error = TranslateString("stBrakPola", "Brak pola") + " \"" + f + "\"";
            return false;
        }
    return true;
}

// An SQLite connection of its own for one file, removed when it goes out of scope.
class Connection {
public:
    // The UUID keeps this name apart from every other connection in Qt's process-wide connection
    // list, including TMachineTable's own.
    Connection() : name_("machines-" + QUuid::createUuid().toString(QUuid::WithoutBraces)) {}
    ~Connection() {
        { QSqlDatabase db = QSqlDatabase::database(name_, false); if (db.isOpen()) db.close(); }
        QSqlDatabase::removeDatabase(name_);
    }
    const QString& name() const { return name_; }

private:
    QString name_;
};

bool openAs(QSqlDatabase& db, bool readOnly, QString& error) {
    // Connect options only take effect on the next open, and openFile calls this twice on the same
    // handle. Closing first therefore lets the read-only flag be set or cleared.
    db.close();
    db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY") : QString());
    if (!db.open()) {
        error = db.lastError().text();
        return false;
    }
    // A file that is no database fails here, on its first read.
    QSqlQuery probe(db);
    // SQLite opens a file lazily, so this first real read is where a file that is not a database
    // fails.
    if (!probe.exec("PRAGMA schema_version")) {
        error = probe.lastError().text();
        return false;
    }
    // The table is created only when the file is opened for writing.
    return prepareTable(db, error, !readOnly);
}

// Opens the table file for editing, or, when it can only be read (a read-only file or medium),
// for reading: readOnly tells which.
bool openFile(const QString& connection, const QString& path, QString& error, bool& readOnly) {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
    db.setDatabaseName(path);
    const QByteArray native = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const bool exists = QFileInfo::exists(path);
    // SQLite opens a file it cannot write for reading without a word and then fails on the
    // first write; a file (or a folder for its journal) that cannot be written is read only.
    readOnly = exists && (::access(native.constData(), W_OK) != 0 || ::access(folder.constData(), W_OK) != 0);
    // The writable open is tried first unless the file is already known to be read-only.
    if (!readOnly && openAs(db, false, error)) return true;
    // With no file there is nothing to read, so the writable attempt's error is returned.
    if (!exists) return false;
    QString readError;
    if (!openAs(db, true, readError)) {  // no table to read either: the first reason
        // The writable attempt's error is kept when there is one. When the file was judged
        // read-only from the start, that error is empty and the read error is used.
        if (error.isEmpty()) error = readError;
        return false;
    }
    // The failure of the writable attempt no longer matters. The table is still marked read-only,
    // so Edit, Insert and Delete are refused.
    error.clear();
    readOnly = true;
    return true;
}

}  // namespace

TMachineTable::TMachineTable(QObject* parent) : QObject(parent) {}

TMachineTable::~TMachineTable() { Close(); }

QString TMachineTable::FilePath() const {
    // An empty folder_ means the program directory.
    return QDir(folder_.isEmpty() ? platform::programDirectory() : folder_).filePath(kMachineTableFile);
}

bool TMachineTable::fail(const QString& message) {
    error_ = message;
    return false;
}

bool TMachineTable::Open() {
    // Reopening drops the old connection and records first. Each opening gets a new connection
    // name.
    Close();
    error_.clear();
    connection_ = "machines-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString err;
    if (!openFile(connection_, FilePath(), err, readOnly_)) {
        { QSqlDatabase db = QSqlDatabase::database(connection_, false); if (db.isOpen()) db.close(); }
        QSqlDatabase::removeDatabase(connection_);
        connection_.clear();
        return fail(err);
    }
    state_ = Browse;
    // After Close, current_ is -1, so reload selects the first record.
    reload(QString());
    return true;
}

void TMachineTable::Close() {
    if (!connection_.isEmpty()) {
        { QSqlDatabase db = QSqlDatabase::database(connection_, false); if (db.isOpen()) db.close(); }
        QSqlDatabase::removeDatabase(connection_);
        connection_.clear();
    }
    records_.clear();
    current_ = -1;
    // changed() is emitted only when the table was open, so closing a closed table, as Open and
    // the destructor do, stays silent.
    if (state_ != Inactive) {
        state_ = Inactive;
        emit changed();
    }
}

// Returns false with error_ set when the SELECT fails, in which case records_ and current_ stay as
// they were.
bool TMachineTable::reload(const QString& keepName) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    if (!q.exec(selectStatement())) return fail(q.lastError().text());
    const int old = current_;
    records_.clear();
    while (q.next()) records_.push_back(recordFrom(q));
    // The old index is kept, clamped into the new range. For example, deleting the last of 6
    // records with current_ 5 leaves 5 records and current_ 4. An old value of -1 becomes 0, and
    // an empty table gives -1.
    current_ = records_.empty() ? -1 : std::clamp(old < 0 ? 0 : old, 0, RecordCount() - 1);
    // A name that is found overrides the index. Names are the primary key, so at most one row
    // matches.
    if (!keepName.isEmpty())
        for (int i = 0; i < RecordCount(); ++i)
            if (records_[size_t(i)].Machine_name == keepName) current_ = i;
    emit changed();
    return true;
}

void TMachineTable::MoveTo(int index) {
    // Moving is ignored while editing or inserting, so the buffer always belongs to the record it
    // was taken from.
    if (state_ != Browse || records_.empty()) return;
    // Clamping makes Prior at 0 and Next at the last record do nothing, and no changed() is
    // emitted then.
    const int i = std::clamp(index, 0, RecordCount() - 1);
    if (i == current_) return;
    current_ = i;
    emit changed();
}
void TMachineTable::First() { MoveTo(0); }
void TMachineTable::Prior() { MoveTo(current_ - 1); }
void TMachineTable::Next() { MoveTo(current_ + 1); }
void TMachineTable::Last() { MoveTo(RecordCount() - 1); }

bool TMachineTable::Locate(const QString& name) {
    for (int i = 0; i < RecordCount(); ++i)
        if (records_[size_t(i)].Machine_name == name) {
            // A match outside Browse still returns true but does not move the cursor.
            if (state_ == Browse) MoveTo(i);
            return true;
        }
    return false;
}

const MachineRecord* TMachineTable::Current() const {
    // While editing, the buffer is the current record, so FieldValue shows values that have not
    // been posted yet.
    if (state_ == Editing || state_ == Inserting) return &buffer_;
    if (current_ < 0 || current_ >= RecordCount()) return nullptr;
    return &records_[size_t(current_)];
}

QVariant TMachineTable::FieldValue(const QString& field) const {
    const MachineRecord* r = Current();
    if (!r) return {};
    if (field == "Machine_name") return r->Machine_name;
    if (field == "Notes") return r->Notes;
    if (MachineFloatFields.contains(field)) return r->value(field);
    return {};
}

bool TMachineTable::SetFieldValue(const QString& field, const QVariant& value) {
    if (state_ != Editing && state_ != Inserting) return false;
    // The name is cut to kMachineNameCapacity characters.
    if (field == "Machine_name")
        buffer_.Machine_name = value.toString().left(kMachineNameCapacity);
    else if (field == "Notes")
        buffer_.Notes = value.toString();
    else if (MachineFloatFields.contains(field)) {
        bool ok = false;
        const double d = value.toDouble(&ok);
        // A value that does not convert, or is not finite, is refused and leaves the buffer
        // unchanged. For example, "abc" for "Iso_lzs" returns false. An unknown field also returns
        // false.
        if (!ok || !std::isfinite(d)) return false;
        buffer_.Limits[field] = d;
    } else
        return false;
    return true;
}

QString MachineTableReadOnlyMessage() {
    return TranslateString("stBazaTylkoDoOdczytu",
                           "Tabela maszyn \"machines.DB\" jest tylko do odczytu: edycja jest wyłączona.");
}

bool TMachineTable::Edit() {
    // In a read-only table, editing is refused with a message that is kept in error_.
    if (readOnly_ && state_ == Browse) return fail(MachineTableReadOnlyMessage());
    // Calling Edit again while already editing or inserting keeps the buffer and succeeds.
    if (state_ == Editing || state_ == Inserting) return true;
    if (state_ != Browse || current_ < 0) return false;
    buffer_ = records_[size_t(current_)];
    // The name is remembered for the UPDATE's WHERE clause, because the name itself may be changed
    // in the buffer.
    editedName_ = buffer_.Machine_name;
    state_ = Editing;
    emit changed();
    return true;
}

bool TMachineTable::Insert() {
    if (readOnly_) return fail(MachineTableReadOnlyMessage());
    if (state_ == Editing || state_ == Inserting) return false;
    if (state_ != Browse) return false;
    buffer_ = MachineRecord();
    // A new record starts with every float field at 0.0 and an empty name, so Post refuses it
    // until a name is set.
    for (const QString& f : MachineFloatFields) buffer_.Limits.insert(f, 0.0);
    editedName_.clear();
    state_ = Inserting;
    emit changed();
    return true;
}

bool TMachineTable::Post() {
    // With nothing to write, Post succeeds only in Browse. A closed table gives false.
    if (state_ != Editing && state_ != Inserting) return state_ == Browse;
    // A name made only of blanks counts as missing. Any other name is stored as typed, without
    // trimming.
    const QString name = buffer_.Machine_name.trimmed().isEmpty() ? QString() : buffer_.Machine_name;
    if (name.isEmpty()) return fail(TranslateString("stBrakNazwyMaszyny", "Pole \"Machine_name\" musi mieć wartość."));
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    QStringList cols, marks;
    for (const QString& f : MachineFieldNames()) {
        cols << quoted(f);
        marks << "?";
    }
    if (state_ == Inserting) {
        q.prepare(QString("INSERT INTO %1 (%2) VALUES (%3)").arg(kTable, cols.join(", "), marks.join(", ")));
    } else {
        QStringList sets;
        for (const QString& c : cols) sets << c + " = ?";
        q.prepare(QString("UPDATE %1 SET %2 WHERE \"Machine_name\" = ?").arg(kTable, sets.join(", ")));
    }
    // The bound values follow MachineFieldNames: name, notes, then the floats. An UPDATE adds the
    // old name for its WHERE.
    q.addBindValue(name);
    q.addBindValue(buffer_.Notes);
    for (const QString& f : MachineFloatFields) q.addBindValue(buffer_.value(f));
    if (state_ == Editing) q.addBindValue(editedName_);
    if (!q.exec()) {
        const QString e = q.lastError().text();
        // A duplicate name breaks the primary key. The translated message comes first, followed by
        // the driver's text.
        return fail(e.contains("UNIQUE", Qt::CaseInsensitive)
                        ? TranslateString("stNazwaMaszynyIstnieje", "Maszyna o tej nazwie już istnieje.") + "\n" + e
                        : e);
    }
    // On failure the state stays Editing or Inserting, so the user can correct the buffer. On
    // success the reload moves the cursor onto the posted name.
    state_ = Browse;
    error_.clear();
    return reload(name);
}

void TMachineTable::Cancel() {
    if (state_ != Editing && state_ != Inserting) return;
    // Dropping the buffer needs only a change of state, because records_ was never touched.
    state_ = Browse;
    emit changed();
}

bool TMachineTable::Delete() {
    // A record that has not been posted yet is simply abandoned.
    if (state_ == Inserting) {
        Cancel();
        return true;
    }
    if ((state_ != Browse && state_ != Editing) || current_ < 0) return false;
    if (readOnly_) return fail(MachineTableReadOnlyMessage());
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    q.prepare(QString("DELETE FROM %1 WHERE \"Machine_name\" = ?").arg(kTable));
    // The stored name of the current row is used, not the buffer's, so any unposted edits are
    // discarded along with the row. The clamped reload then makes the following record current.
    q.addBindValue(records_[size_t(current_)].Machine_name);
    if (!q.exec()) return fail(q.lastError().text());
    state_ = Browse;
    return reload(QString());
}

bool TMachineTable::Refresh() {
    if (state_ != Browse) return false;
    const MachineRecord* r = Current();
    // Rereading the file keeps the cursor on the same machine by name, even when its index has
    // shifted.
    return reload(r ? r->Machine_name : QString());
}

std::optional<MachineRecord> TMachineTable::Find(const QString& name) const {
    // Searches only the loaded records, not the file, and returns a copy.
    for (const MachineRecord& r : records_)
        if (r.Machine_name == name) return r;
    return std::nullopt;
}

QStringList TMachineTable::Names() const {
    QStringList names;
    for (const MachineRecord& r : records_) names << r.Machine_name;
    return names;
}

// The table is owned by the module as its Qt parent.
TDataModule1::TDataModule1(QObject* parent) : QObject(parent), TableMachines(new TMachineTable(this)) {
    setObjectName("DataModule1");
    TableMachines->setObjectName("TableMachines");
}

QString MachineTableErrorMessage(const QString& detail) {
    QString text = TranslateString("stBladBazyMaszyn", "Nie można otworzyć tabeli maszyn \"machines.DB\".");
    if (!detail.isEmpty()) text += "\n" + detail;
    return text;
}

std::optional<MachineRecord> LookupMachine(const QString& folder, const QString& name) {
    const QString path = QDir(folder).filePath(kMachineTableFile);
    // The existence check comes first because openFile would otherwise create a new database at
    // this path.
    if (!QFile::exists(path)) return std::nullopt;
    // The temporary connection is removed when the function returns, on every path.
    Connection c;
    QString err;
    bool readOnly = false;
    if (!openFile(c.name(), path, err, readOnly)) return std::nullopt;
    QSqlQuery q(QSqlDatabase::database(c.name(), false));
    QStringList cols;
    for (const QString& f : MachineFieldNames()) cols << quoted(f);
    q.prepare(QString("SELECT %1 FROM %2 WHERE \"Machine_name\" = ?").arg(cols.join(", "), kTable));
    q.addBindValue(name);
    if (!q.exec() || !q.next()) return std::nullopt;
    return recordFrom(q);
}

std::optional<MachineRecord> LookupMachine(const TMachineTable& table, const QString& name) {
    // An open table answers from its loaded records. Otherwise the file in the program directory
    // is read.
    if (table.Active()) return table.Find(name);
    return LookupMachine(platform::programDirectory(), name);
}

evaluation::MachineLimits MachineLimitsOf(const MachineRecord& record) {
    evaluation::MachineLimits limits;
    // Each limit member is filled from the record value whose name MachineLimitFields pairs with
    // it.
    for (const auto& f : evaluation::MachineLimitFields()) limits.*f.member = record.value(QString::fromLatin1(f.name));
    return limits;
}

evaluation::MachineLimits MachineLimitsOf(const TMachineTable& table, const QString& name) {
    const auto r = LookupMachine(table, name);
    // An unknown machine gives default-constructed limits.
    return r ? MachineLimitsOf(*r) : evaluation::MachineLimits();
}
