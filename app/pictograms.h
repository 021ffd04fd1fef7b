#pragma once
/* The program's own pictures, drawn in code: the application icon, the document icon for
 * files the desktop has none for, and the commands' icons, the theme's where it has them. */
#include <QIcon>

namespace dw::app {

enum class ToolImage { kRead, kScan, kView, kSaveAs, kReport, kFolder, kBackup };

/* A symbol of dots in a frame, the same picture as the installed SVG icon. */
QIcon ApplicationIcon();
QIcon FallbackDocumentIcon();
/* The theme's icon for the command, else the program's own pictogram, sharp at any
 * device pixel ratio up to 2. */
QIcon CommandIcon(ToolImage image);

} // namespace dw::app
