#pragma once
/* The file dialogs' filters and the document's icon and type, in Qt's terms. */
#include <QFileInfo>
#include <QIcon>
#include <QStringList>

namespace dw::app {

/* Scans and photos of every format the reader loads, PDF, TIFF (every page of a
 * multi-page one is read) and all files. */
QStringList OpenFilters();
QStringList SaveFilters();
/* The backup's PDF. */
QStringList PdfFilters();

/* The theme's icon for the file's type, or the program's own document icon. */
QIcon DocumentIcon(const QFileInfo &file);
/* The type in words ("Plain text document"), from the shared MIME database. */
QString DocumentType(const QFileInfo &file);

} // namespace dw::app
