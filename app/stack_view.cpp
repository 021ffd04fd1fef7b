/* The documents of a stack in the main window: one row each in the order they were read,
 * the whole ones selectable (the document panel shows the one selected and the Document
 * commands act on it), the others with what is missing and where their parts were, then
 * the pages that held nothing readable. */
#include "app/document_panel.h"
#include "app/file_filters.h"
#include "app/main_window.h"
#include "app/texts.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>
#include <QStyle>

#include <algorithm>

namespace dw::app {
namespace {

constexpr int kKeptRole = Qt::UserRole; /* the index of a whole document's working copy */
constexpr int kRowsInSight = 4;

QListWidgetItem *ReportRow(const QString &text, QStyle::StandardPixmap icon, const QColor &colour) {
    auto *row = new QListWidgetItem(QApplication::style()->standardIcon(icon), text);
    row->setFlags(Qt::ItemIsEnabled); /* said, not chosen */
    row->setForeground(colour);
    return row;
}

} // namespace

void MainWindow::ShowStack(const ReadResult &read) {
    for (const ReadResult::Document &document : read.documents) {
        if (document.path.isEmpty()) {
            documentList_->addItem(ReportRow(document.text, QStyle::SP_MessageBoxWarning, QColor(0x5f, 0x1a, 0x14)));
            continue;
        }
        const QFileInfo file(document.path);
        kept_.push_back({document.path, file.absolutePath(), {}, document.encrypted, false});
        unkept_ << document.path;
        auto *row = new QListWidgetItem(DocumentIcon(file), file.fileName() + QString::fromUtf8(" \u00b7 ") +
                                                                DocumentPanel::SizeText(file.size()));
        row->setData(kKeptRole, int(kept_.size() - 1));
        documentList_->addItem(row);
    }
    for (const QString &page : read.unread)
        documentList_->addItem(ReportRow(page, QStyle::SP_FileIcon, palette().color(QPalette::PlaceholderText)));
    documentList_->show();
    stepList_->setMinimumHeight(fontMetrics().height());
    KeepRowsInSight();
    if (read.result != DW_OK) {
        outcome_->setText(read.cancelled ? OutcomeText(read) : text::Sentence(StackSummary(read)));
        outcome_->show();
    }
    for (int row = 0; row < documentList_->count(); ++row)
        if (documentList_->item(row)->data(kKeptRole).isValid()) {
            documentList_->setCurrentRow(row);
            break;
        }
}

/* The list comes before the steps: a few rows of it stay in sight on a small screen. */
void MainWindow::KeepRowsInSight() {
    int rows = documentList_->frameWidth() * 2;
    for (int row = 0; row < std::min(documentList_->count(), kRowsInSight); ++row)
        rows += documentList_->sizeHintForRow(row);
    documentList_->setMinimumHeight(rows);
}

void MainWindow::SelectDocument(int row) {
    const QListWidgetItem *item = row >= 0 ? documentList_->item(row) : nullptr;
    if (!item || !item->data(kKeptRole).isValid()) return;
    current_ = item->data(kKeptRole).toInt();
    ShowDocument();
    UpdateCommandStates();
}

bool MainWindow::DismissFromList() {
    bool shown = false;
    for (int row = 0; row < documentList_->count(); ++row) {
        QListWidgetItem *item = documentList_->item(row);
        if (item->data(kKeptRole).isValid() && item->data(kKeptRole).toInt() == current_) item->setHidden(true);
        shown = shown || !item->isHidden();
    }
    for (int row = 0; row < documentList_->count(); ++row) {
        const QListWidgetItem *item = documentList_->item(row);
        if (!item->isHidden() && item->data(kKeptRole).isValid()) {
            documentList_->setCurrentRow(row);
            return true;
        }
    }
    panel_->hide();
    return shown;
}

} // namespace dw::app
