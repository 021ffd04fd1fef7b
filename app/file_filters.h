#pragma once
/* The file dialogs' filters and the output list's icons, in Qt's terms. */
#include <QFileInfo>
#include <QIcon>
#include <QStringList>

namespace dw::app {

/* The filters of a string-table filter text, "NAME (PATTERNS)" each. "*.*" means every
 * file there, as it always did; on this system that pattern is "*". */
QStringList DialogFilters(int stringId);

/* The desktop's icon for the file's type, or the program's own document icon. */
QIcon DocumentIcon(const QFileInfo &file);

} // namespace dw::app
