#pragma once

#include <QStringList>

namespace korva {

class PreviewPages;
class TF_Preview;

// Builds the preview's components into `window`, the members named as the
// window's design names them: the toolbar (exit, print, paging, zoom,
// thumbnails, search), the search bar, the page viewer beside the thumbnail
// strip over `pages`, the status line and the popup menu with its keys.
// Nothing is connected to the window's handlers here; the window does that.
void buildPreviewWidgets(TF_Preview& window, const PreviewPages& pages);

// The zoom list's items, in the list's order.
const QStringList& previewZoomItems();

} // namespace korva
