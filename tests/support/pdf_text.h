// Reads a PDF back as text with pdftotext -layout, for tests that check what a
// report printed. Pages are separated by form feeds.
#pragma once

#include "spawned_output.h"

#include <QString>
#include <QStringList>

namespace korva::testing {

inline QString pdfToText(const QString& pdfPath) {
    const std::optional<QByteArray> text =
        spawnedOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    return text ? QString::fromUtf8(*text) : QStringLiteral("<pdftotext failed>");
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
