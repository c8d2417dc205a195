// Reads a PDF back as text with pdftotext -layout, for tests that check what a
// report printed. Pages are separated by form feeds.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace korva::testing {

inline QString pdfToText(const QString& pdfPath) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QStringList pdfPages(const QString& pdfPath) {
    QStringList pages = pdfToText(pdfPath).split(u'\f');
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// The lines of a page text, with runs of spaces collapsed, that contain `needle`.
inline QStringList linesWith(const QString& text, const QString& needle) {
    QStringList found;
    for (const QString& line : text.split(u'\n')) {
        const QString simple = line.simplified();
        if (simple.contains(needle)) found.append(simple);
    }
    return found;
}

} // namespace korva::testing
