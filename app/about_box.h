#pragma once
/* "About Lumaglyph Reader": the icon, the name and the version line; no buttons, it
 * closes with Enter or its close box. */
#include <QDialog>

namespace dw::app {

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace dw::app
