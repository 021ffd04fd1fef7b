#pragma once
/* "About Lumaglyph Reader": the icon, the name, the project's version, the licence and an
 * OK button. */
#include <QDialog>

namespace dw::app {

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget *parent = nullptr);
};

} // namespace dw::app
