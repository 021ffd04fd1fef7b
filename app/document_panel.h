#pragma once
/* The document read: its icon, name, size (the locale's B, KB, MB), type and where it is,
 * with the buttons of the Document menu. */
#include <QFileInfo>
#include <QFrame>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dw::app {

class DocumentPanel : public QFrame {
    Q_OBJECT
public:
    /* The buttons trigger these actions and follow their enabled state. */
    DocumentPanel(QAction *open, QAction *saveAs, QAction *showInFolder, QAction *dismiss, QWidget *parent);

    /* `where` says where the file is kept, and `path` names it. */
    void Show(const QFileInfo &file, const QString &where, const QString &path);
    QLabel *name() const { return name_; }
    QLabel *facts() const { return facts_; }
    QLabel *where() const { return where_; }
    QLabel *icon() const { return icon_; }
    QLineEdit *path() const { return path_; }
    /* "1.5 KB", "593 bytes": the size as the locale writes it, in units of 1024 bytes. */
    static QString SizeText(qint64 bytes);

signals:
    void iconDoubleClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *icon_, *name_, *facts_, *where_;
    QLineEdit *path_;
};

} // namespace dw::app
