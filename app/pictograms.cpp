/*
 * Draws the icons with QPainter instead of loading image files. Each public function fills a QIcon
 * with pixmaps of four sizes at two device pixel ratios, made by Drawn, which prepares a clear
 * pixmap and lets a callback paint on it. Command pictures are laid out on a square of 16 units
 * and scaled up, and they serve only where the icon theme has none.
 */
#include "app/pictograms.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace dw::app {
namespace {

const QColor kInk(24, 40, 72), kAccent(0, 120, 200), kPaper(252, 252, 248);

/* The glyph: a frame with a few rows of dots, as a symbol looks from afar. */
void DrawGlyph(QPainter &p, const QRectF &r) {
    // The frame's line is a sixteenth of the width: 1 unit at 16, 4 at 64.
    p.setPen(QPen(kInk, r.width() / 16));
    p.setBrush(kPaper);
    // Moved in by half the line's width, because the pen paints to both sides of the edge; the
    // frame thus stays within r.
    p.drawRect(r.adjusted(r.width() / 32, r.width() / 32, -r.width() / 32, -r.width() / 32));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // Eight cells across: six for dots and one left free on each side. At a width of 16 a cell is
    // 2 and the dots lie between 2 and 14.
    const double cell = r.width() / 8;
    static const char *rows[] = {"101101", "011010", "110011", "001101", "100110", "011011"};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            if (rows[y][x] == '1')
                p.drawRect(QRectF(r.left() + cell * (x + 1), r.top() + cell * (y + 1), cell, cell));
}

void DrawPage(QPainter &p, const QRectF &r) {
    QPainterPath page;
    // The corner cut off is a third of the width: a page 12 wide loses 4 across and 4 down.
    const double fold = r.width() / 3;
    page.moveTo(r.left(), r.top());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.right(), r.bottom());
    page.lineTo(r.left(), r.bottom());
    page.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawPath(page);
}

// The offsets below are fixed numbers meant for a 16 by 16 rectangle; CommandIcon passes that and
// scales the painter for larger sizes.
void DrawPictogram(QPainter &p, ToolImage image, const QRectF &r) {
    p.setRenderHint(QPainter::Antialiasing);
    switch (image) {
    case ToolImage::kRead:
        // Takes 1 to 13 both ways and leaves room for the line below it at 14.
        DrawGlyph(p, r.adjusted(1, 1, -3, -3));
        p.setPen(QPen(kAccent, 2));
        p.drawLine(QPointF(r.left() + 2, r.bottom() - 2), QPointF(r.right() - 1, r.bottom() - 2));
        break;
    case ToolImage::kScan:
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(200, 210, 225));
        p.drawRect(r.adjusted(1, 6, -1, -2));
        p.setPen(QPen(kAccent, 2));
        p.drawLine(QPointF(r.left() + 2, r.top() + 9), QPointF(r.right() - 2, r.top() + 9));
        p.setPen(QPen(kInk, 1));
        p.drawLine(QPointF(r.left() + 3, r.top() + 5), QPointF(r.right() - 5, r.top() + 1));
        break;
    case ToolImage::kView:
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(Qt::white);
        p.drawEllipse(r.center(), r.width() / 2 - 1, r.height() / 3);
        p.setBrush(kAccent);
        p.drawEllipse(r.center(), 2.5, 2.5);
        break;
    case ToolImage::kSaveAs:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kAccent);
        p.drawRect(r.adjusted(1, 1, -2, -2));
        p.setBrush(Qt::white);
        // Drawn over the blue body, which must come first: one white field at 4 to 11 across and 1
        // to 7 down, the other at 3 to 12 and 9 to 14.
        p.drawRect(r.adjusted(4, 1, -5, -9));
        p.drawRect(r.adjusted(3, 9, -4, -2));
        break;
    case ToolImage::kFolder:
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(230, 190, 90));
        p.drawRect(r.adjusted(1, 4, -1, -2));
        p.drawRect(r.adjusted(1, 2, -9, -11));
        break;
    case ToolImage::kBackup:
        // Drawn before the box, which starts at 8 and covers the lower part of the glyph, so that
        // it seems to stick out of it.
        DrawGlyph(p, r.adjusted(3, 0.5, -3, -5));
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(200, 210, 225));
        p.drawRect(r.adjusted(0.5, 8, -0.5, -1.5));
        break;
    case ToolImage::kReport:
        DrawPage(p, r.adjusted(2, 0.5, -2, -0.5));
        p.setPen(QPen(kInk, 1));
        for (int line = 0; line < 4; ++line) {
            // The lines fall at 5, 7.5, 10 and 12.5; the cut corner ends at 4.5, so the first one
            // lies just below it.
            const double y = r.top() + 5 + line * 2.5;
            p.drawLine(QPointF(r.left() + 4, y), QPointF(r.right() - 4, y));
        }
        break;
    }
}

/* The freedesktop icon name the theme may have for the command. */
const char *ThemeName(ToolImage image) {
    switch (image) {
    case ToolImage::kRead: return "document-open";
    case ToolImage::kScan: return "scanner";
    case ToolImage::kView: return "document-preview";
    case ToolImage::kSaveAs: return "document-save-as";
    case ToolImage::kReport: return "text-x-generic";
    case ToolImage::kFolder: return "folder-open";
    case ToolImage::kBackup: return "document-print";
    }
    // Reached only by a value outside the enumeration, as each named one returns above.
    return "";
}

QPixmap Drawn(int width, int height, double ratio, const std::function<void(QPainter &)> &draw) {
    // Sized in device pixels, while the callback goes on drawing in logical ones: 16 at ratio 2
    // gives 32 pixels and still coordinates from 0 to 16.
    QPixmap pixmap(int(width * ratio), int(height * ratio));
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap has undefined contents, so it is cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    draw(p);
    return pixmap;
}

} // namespace

QIcon ApplicationIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        for (double ratio : {1.0, 2.0})
            icon.addPixmap(Drawn(size, size, ratio, [size](QPainter &p) {
                p.setRenderHint(QPainter::Antialiasing);
                DrawGlyph(p, QRectF(0, 0, size, size));
            }));
    return icon;
}

QIcon FallbackDocumentIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        for (double ratio : {1.0, 2.0})
            icon.addPixmap(Drawn(size, size, ratio, [size](QPainter &p) {
                p.setRenderHint(QPainter::Antialiasing);
                // Narrower than the square, as a sheet is: at size 32 it starts at 4.8 and is 22.4
                // wide.
                DrawPage(p, QRectF(size * 0.15, 0.5, size * 0.7, size - 1));
            }));
    return icon;
}

QIcon CommandIcon(ToolImage image) {
    QIcon drawn;
    for (int size : {16, 24, 32, 48})
        for (double ratio : {1.0, 2.0})
            drawn.addPixmap(Drawn(size, size, ratio, [image, size](QPainter &p) {
                // At size 24 the factor is 1.5, so the 16 units fill the whole pixmap.
                p.scale(size / 16.0, size / 16.0);
                DrawPictogram(p, image, QRectF(0, 0, 16, 16));
            }));
    return QIcon::fromTheme(ThemeName(image), drawn);
}

} // namespace dw::app
