#pragma once

#include "driver.h"
#include "field.h"
#include "param.h"
#include "row_buffer.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace korva::db {

class Database;
class Session;

// An SQL statement on a database alias, held as lines, with named parameters
// parsed from its text. Changing the text closes the query and rebuilds the
// parameters: those still present keep their values, new ones have none.
// Opened rows are kept as they are fetched, so the query can go back to its
// first row or to a bookmark; a unidirectional query keeps only the current row.
class Query {
public:
    using Bookmark = std::size_t;

    explicit Query(QString databaseName = QStringLiteral("Data_Base"), Session* session = nullptr);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    const QString& databaseName() const { return databaseName_; }
    void setDatabaseName(const QString& name);

    // The statement as lines.
    const QStringList& sql() const { return lines_; }
    void setSql(const QStringList& lines);
    void setText(const QString& text); // split into lines at line breaks
    void addSql(const QString& line);
    void clearSql();
    // The lines joined, each followed by CR LF.
    QString text() const;

    int paramCount() const { return static_cast<int>(params_.size()); }
    Param& param(int index) { return params_.at(static_cast<std::size_t>(index)); }
    Param* findParam(const QString& name);
    Param& paramByName(const QString& name); // throws when absent

    void open();
    void execSQL();
    void close();
    bool active() const { return active_; }
    // Rows changed by the last ExecSQL.
    qint64 rowsAffected() const { return rowsAffected_; }

    void first();
    void next();
    bool eof() const { return eof_; }
    bool bof() const { return current_ == 0; }
    bool isEmpty() const;
    // Fetches every remaining row to count them.
    int recordCount();
    Bookmark bookmark() const;
    void gotoBookmark(Bookmark bookmark);

    void setUniDirectional(bool on);
    bool uniDirectional() const { return uniDirectional_; }

    // Declares the kind of a column the driver cannot classify (an expression
    // such as NVL of two dates); kept across opens and text changes.
    void defineField(const QString& name, FieldKind kind);

    int fieldCount() const { return static_cast<int>(columnNames_.size()); }
    Field field(int index) const;
    Field fieldByName(const QString& name) const; // throws when absent
    std::optional<Field> findField(const QString& name) const;

private:
    friend class Field;
    Database& database() const;
    void requireActive() const;
    void rebuildParams();
    ParameterLookup parameterLookup() const;
    void checkParamsHaveValues() const;
    bool fetchOne();
    // Points currentRow_ at the row current_ names, or at none.
    void settle() { currentRow_ = rows_.rows() > current_ ? rows_.row(current_) : nullptr; }
    // The current row's cell of a column; null on an empty result. Inline: it
    // runs once per value read.
    const RowBuffer::Cell& cell(int column) const {
        static const RowBuffer::Cell nullCell;
        if (!active_) requireActive();
        return currentRow_ ? currentRow_[column] : nullCell;
    }

    QString databaseName_;
    Session* session_;
    QStringList lines_;
    std::vector<Param> params_;

    Database* attachedTo_ = nullptr;
    std::shared_ptr<Connection> connection_;
    std::unique_ptr<Cursor> cursor_;
    std::vector<QString> columnNames_;
    std::vector<FieldKind> columnKinds_;
    std::vector<std::pair<QString, FieldKind>> definedKinds_;
    RowBuffer rows_;
    std::size_t current_ = 0; // index of the current row among those kept
    const RowBuffer::Cell* currentRow_ = nullptr;
    std::size_t fetched_ = 0; // rows fetched since open
    qint64 rowsAffected_ = 0;
    bool active_ = false;
    bool eof_ = true;
    bool uniDirectional_ = false;
};

} // namespace korva::db
