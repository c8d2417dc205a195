/*
 * Holds a statement as lines and reparses its named parameters on every text change, closing the
 * query first. open() takes a connection from the session's database, opens a cursor on it and
 * fetches rows into a RowBuffer one at a time, as navigation needs them. execSQL() runs the text
 * for its count of changed rows instead. While open, the query is attached to its database and
 * holds both connection and cursor. close() detaches it and resets every piece of result state.
 */
#include "query.h"

#include "database.h"
#include "database_error.h"
#include "sql_parameters.h"

namespace korva::db {

// A null session means the engine's default session.
Query::Query(QString databaseName, Session* session)
    : databaseName_(std::move(databaseName)), session_(session ? session : &Engine::instance().defaultSession()) {}

Query::~Query() { close(); }

void Query::setDatabaseName(const QString& name) {
    close();
    databaseName_ = name;
}

void Query::setSql(const QStringList& lines) {
    close();
    lines_ = lines;
    rebuildParams();
}

void Query::setText(const QString& text) {
    QString t = text;
    // A trailing line break ends the last line rather than starting an empty one.
    if (t.endsWith(QStringLiteral("\r\n")))
        t.chop(2);
    else if (t.endsWith(u'\n') || t.endsWith(u'\r'))
        t.chop(1);
    // An empty text gives no lines; otherwise CR LF is put back before splitting, so every line
    // ends with a break. For example, "a\nb\n" is chopped to "a\nb" and split as "a\nb\r\n".
    setSql(text.isEmpty() ? QStringList() : StringList::fromText(t + QStringLiteral("\r\n")).lines());
}

void Query::addSql(const QString& line) {
    close();
    lines_.append(line);
    rebuildParams();
}

void Query::clearSql() { setSql({}); }

// Each line, the last included, gets CR LF: no lines give an empty string, and lines a and b give
// "a\r\nb\r\n".
QString Query::text() const {
    QString out;
    for (const QString& line : lines_) {
        out += line;
        out += QStringLiteral("\r\n");
    }
    return out;
}

// Parameters are rebuilt in the order parsed from the text. A name found among the old ones
// (case-blind) keeps its value. findParam still sees the old params_ here, because they are
// replaced only at the end.
void Query::rebuildParams() {
    const SqlParameters parsed = parseSqlParameters(text());
    std::vector<Param> rebuilt;
    rebuilt.reserve(static_cast<std::size_t>(parsed.names.size()));
    for (const QString& name : parsed.names) {
        Param p(name);
        if (const Param* old = findParam(name)) p.setValue(old->value());
        rebuilt.push_back(std::move(p));
    }
    params_ = std::move(rebuilt);
}

// Case-blind; the first match wins.
Param* Query::findParam(const QString& name) {
    for (Param& p : params_)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

Param& Query::paramByName(const QString& name) {
    if (Param* p = findParam(name)) return *p;
    throw DatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

// The alias is looked up on each call, so a database unknown to the session surfaces here as an
// error.
Database& Query::database() const {
    Database* db = session_->findDatabase(databaseName_);
    if (db == nullptr) throw DatabaseError(QStringLiteral("Unknown database: %1").arg(databaseName_));
    return *db;
}

void Query::checkParamsHaveValues() const {
    for (const Param& p : params_)
        if (!p.hasValue()) throw DatabaseError(QStringLiteral("No value for parameter '%1'").arg(p.name()));
}

ParameterLookup Query::parameterLookup() const {
    // The pointers it returns point into params_, so rebuilding the parameters invalidates them,
    // and the lookup must not outlive the query.
    return [this](const QString& name) -> const Variant* {
        for (const Param& p : params_)
            if (p.name().compare(name, Qt::CaseInsensitive) == 0) return &p.value();
        return nullptr;
    };
}

void Query::open() {
    // Opening an active query does nothing; it has to be closed before the statement runs again.
    if (active_) return;
    checkParamsHaveValues();
    Database& db = database();
    connection_ = db.connection();
    cursor_ = connection_->openCursor(text(), parameterLookup());
    const int columns = cursor_->columnCount();
    // A statement without columns gives back its cursor and connection before it is refused.
    if (columns == 0) {
        cursor_.reset();
        connection_.reset();
        throw DatabaseError::statementRefused(
            QStringLiteral("The statement returns no rows to open; it must be executed instead"), {text()});
    }
    columnNames_.clear();
    columnKinds_.clear();
    for (int i = 0; i < columns; ++i) {
        columnNames_.push_back(cursor_->columnName(i));
        FieldKind kind = cursor_->columnKind(i);
        // A kind declared by defineField overrides the driver's.
        for (const auto& [name, defined] : definedKinds_)
            if (name.compare(columnNames_.back(), Qt::CaseInsensitive) == 0) kind = defined;
        columnKinds_.push_back(kind);
    }
    rows_ = RowBuffer(columns);
    fetched_ = 0;
    current_ = 0;
    active_ = true;
    db.attach(this);
    attachedTo_ = &db;
    // The first row is fetched at once, so eof() is already true for an empty result and isEmpty()
    // can answer from fetched_.
    eof_ = !fetchOne();
    settle();
}

void Query::execSQL() {
    // Any open result is closed first; the connection is held only for this call.
    close();
    checkParamsHaveValues();
    std::shared_ptr<Connection> connection = database().connection();
    rowsAffected_ = connection->execute(text(), parameterLookup());
}

void Query::close() {
    // On a closed query every step only resets already-reset state, so the destructor and each
    // text change can call it freely.
    if (attachedTo_) {
        attachedTo_->detach(this);
        attachedTo_ = nullptr;
    }
    cursor_.reset();
    connection_.reset();
    rows_.clear();
    currentRow_ = nullptr;
    columnNames_.clear();
    columnKinds_.clear();
    fetched_ = 0;
    current_ = 0;
    active_ = false;
    eof_ = true;
}

bool Query::fetchOne() {
    if (!cursor_) return false;
    // A unidirectional query drops the previous row before fetching, so the buffer holds at most
    // one row and current_ stays 0.
    if (uniDirectional_) {
        rows_.clear();
        currentRow_ = nullptr;
    }
    // The exhausted cursor is dropped, so later calls return false at once without asking the
    // driver.
    if (!cursor_->fetch(rows_)) {
        cursor_.reset(); // every row is here; the statement is done
        return false;
    }
    ++fetched_;
    return true;
}

void Query::requireActive() const {
    if (!active_) throw DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void Query::first() {
    requireActive();
    // Going back works only while the first row is still the only one fetched; a second fetch has
    // already dropped it.
    if (uniDirectional_ && fetched_ > 1)
        throw DatabaseError(QStringLiteral("Cannot perform this operation on a unidirectional dataset"));
    current_ = 0;
    // eof_ becomes true only for an empty result.
    eof_ = rows_.rows() == 0;
    settle();
}

void Query::next() {
    requireActive();
    if (eof_) return;
    // Rows already kept are walked first; only past the last kept row is one more fetched, and it
    // lands at the end of the buffer.
    if (current_ + 1 < rows_.rows()) {
        ++current_;
    } else if (fetchOne()) {
        current_ = rows_.rows() - 1;
    } else {
        eof_ = true;
    }
    settle();
}

// open() fetches the first row, so one fetched row is enough to make the result non-empty.
bool Query::isEmpty() const { return !active_ || fetched_ == 0; }

int Query::recordCount() {
    requireActive();
    if (uniDirectional_)
        throw DatabaseError(QStringLiteral("Cannot perform this operation on a unidirectional dataset"));
    // Drains the cursor into the buffer; after that every row is kept and next() no longer
    // fetches.
    while (fetchOne()) {}
    return static_cast<int>(rows_.rows());
}

Query::Bookmark Query::bookmark() const {
    requireActive();
    return current_;
}

void Query::gotoBookmark(Bookmark bookmark) {
    requireActive();
    // A bookmark is a row index in the buffer, so it is valid only for rows kept since this open.
    if (uniDirectional_ || bookmark >= rows_.rows()) throw DatabaseError(QStringLiteral("Record not found"));
    current_ = bookmark;
    eof_ = false;
    settle();
}

void Query::setUniDirectional(bool on) {
    // The mode decides how fetchOne treats the buffer, so it cannot change while a result is open.
    if (active_) throw DatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
    uniDirectional_ = on;
}

void Query::defineField(const QString& name, FieldKind kind) {
    // One entry per name (case-blind): a later definition replaces an earlier one and also retypes
    // a matching column of the open result at once.
    std::erase_if(definedKinds_, [&](const auto& d) { return d.first.compare(name, Qt::CaseInsensitive) == 0; });
    definedKinds_.emplace_back(name, kind);
    for (std::size_t i = 0; i < columnNames_.size(); ++i)
        if (columnNames_[i].compare(name, Qt::CaseInsensitive) == 0) columnKinds_[i] = kind;
}

Field Query::field(int index) const {
    requireActive();
    if (index < 0 || index >= fieldCount())
        throw DatabaseError(QStringLiteral("Field index out of range: %1").arg(index));
    return Field(this, index);
}

std::optional<Field> Query::findField(const QString& name) const {
    // Case-blind equality needs equal lengths (letters fold one for one): the
    // length check spares most comparisons, which reports make on every row.
    for (int i = 0; i < fieldCount(); ++i) {
        const QString& column = columnNames_[static_cast<std::size_t>(i)];
        if (column.size() == name.size() && column.compare(name, Qt::CaseInsensitive) == 0) return Field(this, i);
    }
    return std::nullopt;
}

Field Query::fieldByName(const QString& name) const {
    requireActive();
    // findField does not check activity itself; here requireActive has already thrown for a closed
    // query.
    if (auto f = findField(name)) return *f;
    throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
}

} // namespace korva::db
