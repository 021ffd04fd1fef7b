#pragma once
/* What one read of a scan came to, and how the window says it: the command's words from
 * the library's one table of texts. */
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace dw::app {

struct ReadResult {
    enum class Stage { kRead, kUnpack, kWrite };
    int32_t result = 0;
    Stage stage = Stage::kRead; /* the stage that gave the result */
    bool readerCalled = false;  /* the symbol reader was reached: there is a report */
    bool cancelled = false;     /* the person cancelled the read */
    QString documentPath;       /* the working copy, on success */
    bool encrypted = false;     /* the document was decrypted: its copies stay private */
    uint16_t parts = 0;         /* of a document in parts that is missing some */
    std::vector<uint16_t> missing;
    /* Of a read that found more than one document: each of them, in the order their
     * first symbol was read, and the pages that held nothing readable ("PAGE: why"). */
    struct Document {
        QString path;      /* the working copy of a whole one; empty: not written */
        bool encrypted = false;
        int32_t result = 1; /* 1 written, else why not */
        QString text;      /* why it was not written, as `dotweave decode` says it */
    };
    std::vector<Document> documents;
    QStringList unread;
    bool stack() const { return documents.size() > 1; }
};

/* The outcome as one sentence: the table's text of a failed read ("No symbol found on
 * the page; scan the whole symbol ..."), the parts that are missing, what unpacking says
 * of the document, each ending "nothing written" where the command says so. */
QString OutcomeText(const ReadResult &read);

/* Of a stack: "2 of 3 documents written", as the command sums it up. */
QString StackSummary(const ReadResult &read);

} // namespace dw::app
