#include "app/file_filters.h"

#include "app/pictograms.h"
#include "readroad/file_filter.h"
#include "readroad/string_table.h"

#include <QFileIconProvider>

namespace dw::app {

QStringList DialogFilters(int stringId) {
    QStringList filters;
    for (const FileFilter &filter : SplitFilterText(StringText(stringId))) {
        QString name = QString::fromStdString(filter.name);
        const QString pattern = filter.pattern == "*.*" ? QString("*") : QString::fromStdString(filter.pattern);
        /* Qt takes the patterns from the parentheses that end the name */
        const qsizetype open = name.lastIndexOf('(');
        if (name.endsWith(')') && open >= 0) name.truncate(open);
        filters << name + "(" + pattern + ")";
    }
    return filters;
}

QIcon DocumentIcon(const QFileInfo &file) {
    const QIcon icon = QFileIconProvider().icon(file);
    return icon.isNull() || icon.availableSizes().isEmpty() ? FallbackDocumentIcon() : icon;
}

} // namespace dw::app
