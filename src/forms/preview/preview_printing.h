#pragma once

#include <QString>

class QWidget;

namespace korva {

class PreviewPages;

// Prints the kept pages of a preview: the print dialog (through the print
// dialog service, over `dialogParent`) offers every page, the paper follows
// the first page's size and orientation, and the chosen range is painted
// from the kept display lists. Nothing happens without pages or when the
// dialog is cancelled.
void printPreviewPages(const PreviewPages& pages, const QString& documentName, QWidget* dialogParent);

} // namespace korva
