#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace korva {

// Lines of text, most often NAME=VALUE pairs: the form in which database
// parameters travel. Names are compared without regard to case; the value is
// everything after the first "=", so a value may itself contain "=". The
// whole text is the lines joined, each followed by CR LF.
class StringList {
public:
    StringList() = default;
    explicit StringList(QStringList lines) : lines_(std::move(lines)) {}
    static StringList fromText(const QString& text);

    const QStringList& lines() const { return lines_; }
    qsizetype count() const { return lines_.size(); }
    bool isEmpty() const { return lines_.isEmpty(); }
    void clear() { lines_.clear(); }
    void append(const QString& line) { lines_.append(line); }
    const QString& operator[](qsizetype i) const { return lines_[i]; }

    // Every line followed by CR LF.
    QString text() const;
    // Replaces the lines by those of the text (CR LF, LF or CR separate lines).
    void setText(const QString& text);

    // Index of the first line whose name matches, or -1.
    qsizetype indexOfName(const QString& name) const;
    // The value of the first line with that name; empty when absent.
    QString value(const QString& name) const;
    std::optional<QString> find(const QString& name) const;
    // Sets the first line with that name, or appends one. An empty value removes the line.
    void setValue(const QString& name, const QString& value);

    static QString nameOf(const QString& line);
    static QString valueOf(const QString& line);

    bool operator==(const StringList&) const = default;

private:
    QStringList lines_;
};

} // namespace korva
