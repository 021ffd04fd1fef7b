#pragma once
/* The program's own pictures, drawn in code: the application icon, the document icon for
 * files the desktop has none for, and the toolbar's five images with their captions. */
#include <QIcon>
#include <QPixmap>

namespace dw::app {

enum class ToolImage { kRead, kScan, kView, kSaveAs, kReport };

/* A symbol of dots in a frame, the same picture as the installed SVG icon. */
QIcon ApplicationIcon();
QIcon FallbackDocumentIcon();
/* 57 x 16 pixels: a pictogram with its caption beside it. */
QPixmap ToolbarImage(ToolImage image);

} // namespace dw::app
