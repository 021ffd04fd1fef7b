#pragma once
/* Dialog units of a font: a quarter of its average character width across and an eighth
 * of its height down, so that layouts given in them scale with the font. */
#include <QFont>
#include <QFontMetrics>

namespace dw::app {

class DialogUnits {
public:
    explicit DialogUnits(const QFont &font) : metrics_(font) {}
    int X(int units) const { return units * metrics_.averageCharWidth() / 4; }
    int Y(int units) const { return units * metrics_.height() / 8; }

private:
    QFontMetrics metrics_;
};

} // namespace dw::app
