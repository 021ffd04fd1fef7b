#include "app/file_filters.h"

#include "app/pictograms.h"

#include <QMimeDatabase>

namespace dw::app {

QStringList OpenFilters() {
    /* HEIC and HEIF are what many phones save photos as; WebP and AVIF are what photos
     * become when sent through messengers and the web. */
    return {"Scans, photos and PDFs (*.png *.tif *.tiff *.jpg *.jpeg *.heic *.heif *.webp *.avif *.bmp *.pcx "
            "*.pbm *.pgm *.ppm *.pnm *.pdf *.PNG *.TIF *.TIFF *.JPG *.JPEG *.HEIC *.HEIF *.WEBP *.AVIF *.BMP *.PCX "
            "*.PDF)",
            "PDF documents (*.pdf *.PDF)", "TIFF images, of one page or many (*.tif *.tiff *.TIF *.TIFF)",
            "All files (*)"};
}

QStringList SaveFilters() { return {"All files (*)"}; }

QStringList PdfFilters() { return {"PDF documents (*.pdf)"}; }

QIcon DocumentIcon(const QFileInfo &file) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
    return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), FallbackDocumentIcon()));
}

QString DocumentType(const QFileInfo &file) { return QMimeDatabase().mimeTypeForFile(file).comment(); }

} // namespace dw::app
