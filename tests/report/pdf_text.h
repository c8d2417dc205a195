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

// The lines of a page text that contain `needle`, with runs of spaces collapsed.
inline QStringList linesWith(const QString& text, const QString& needle) {
    QStringList found;
    for (const QString& line : text.split(u'\n'))
        if (line.contains(needle)) found.append(line.simplified());
    return found;
}

} // namespace korva::testing
