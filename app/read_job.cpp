/*
 * Reads the given files on a thread of its own and leaves the outcome in result_. Run picks the
 * read of one document or of a stack, and ReadRoad calls back into this object for status lines,
 * progress, messages and passwords. Text for the view gathers in lines_ and steps_ under mutex_
 * until the interface thread takes it. Passwords need the other direction: AskPassword queues the
 * question to the interface thread and blocks on an Answer. The thread writes result_ without a
 * lock, so it is to be read only after finished.
 */
#include "app/read_job.h"

#include "app/stack_texts.h"
#include "app/texts.h"
#include "document/trailer.h"
#include "dotweave/document.h"
#include "dotweave/reader.h"
#include "library/result_table.h"
#include "readroad/page_gathering.h"
#include "readroad/string_table.h"

#include <QDir>
#include <QFileInfo>

#include <condition_variable>
#include <sys/stat.h>
#include <utility>

namespace dw::app {

// Shared by the waiting read and the dialog's callback. Both hold it through a shared_ptr, so an
// answer that comes after the job is gone still has somewhere to go.
struct ReadJob::Answer {
    std::mutex mutex;
    std::condition_variable told;
    bool answered = false, given = false;
    std::string password;

    void Tell(bool isGiven, std::string text) {
        const std::lock_guard<std::mutex> lock(mutex);
        if (answered) return; /* the first answer counts */
        answered = true;
        given = isGiven;
        password = std::move(text);
        told.notify_all();
    }
};

ReadJob::ReadJob(QStringList inputs, QString directory, PasswordAsker ask, QObject *parent)
    : QObject(parent), inputs_(std::move(inputs)), directory_(std::move(directory)), ask_(std::move(ask)) {}

ReadJob::~ReadJob() {
    Cancel();
    std::shared_ptr<Answer> pending;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        pending = pending_;
    }
    // Frees a thread that waits for a password; without this the join below would wait for a
    // dialog that may never be answered.
    if (pending) pending->Tell(false, {});
    if (thread_.joinable()) thread_.join();
}

void ReadJob::Start() {
    // Set before the thread starts, so it cannot overwrite the false the thread sets at its end.
    running_ = true;
    thread_ = std::thread([this] {
        Run();
        running_ = false;
        emit finished();
    });
}

QStringList ReadJob::TakeLines() {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Handing over and emptying happen under one lock, so no line is given twice or lost between.
    return std::exchange(lines_, {});
}

QStringList ReadJob::TakeSteps() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(steps_, {});
}

void ReadJob::Progress(int *done, int *total) const {
    *done = linesDone_;
    *total = linesTotal_;
}

void ReadJob::AddStep(const QString &step) {
    const std::lock_guard<std::mutex> lock(mutex_);
    steps_ << step;
}

void ReadJob::StatusLine(const std::string &line) {
    const std::lock_guard<std::mutex> lock(mutex_);
    lines_ << QString::fromStdString(line);
}

void ReadJob::ProgressEvent(int32_t event, int32_t value, intptr_t detail) {
    // A detail of 1200 gives 0 of 1200, and a later band with 300 gives 300 of 1200. Reading again
    // goes back to 0 of 0, which the window shows as busy.
    if (event == DW_EV_GEOMETRY) linesDone_ = 0, linesTotal_ = int(detail);
    if (event == DW_EV_READ_BAND) linesDone_ = int(detail);
    if (event == DW_EV_READ_AGAIN) linesDone_ = 0, linesTotal_ = 0;
    if (const std::optional<QString> step = words_.Event(event, value, detail)) AddStep(*step);
}

bool ReadJob::AskPassword(int attempt, std::string *password) {
    /* the name the document is stored under, from the trailer of the data read */
    QString document = QFileInfo(inputs_.value(0)).fileName();
    DocumentTrailer trailer;
    std::span<const uint8_t> body;
    // The input's file name stands in when there is no decoded data yet or its trailer cannot be
    // split.
    if (road_ && SplitDecoded(road_->decoded(), &trailer, &body) == DW_OK)
        document = QString::fromStdString(trailer.fileName);
    // Reads the flag and clears it, so the remark goes with one question only.
    const bool wrong = std::exchange(wrongPassword_, false);
    auto answer = std::make_shared<Answer>();
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        pending_ = answer;
    }
    /* asked from the interface thread's queue; the read waits here for the answer */
    QMetaObject::invokeMethod(this, [this, answer, document, attempt, wrong] {
        ask_(document, attempt, wrong,
             [answer](bool given, std::string text) { answer->Tell(given, std::move(text)); });
    });
    std::unique_lock<std::mutex> lock(answer->mutex);
    // The condition covers an answer that came before the wait began and wakings without one.
    answer->told.wait(lock, [&] { return answer->answered; });
    *password = std::move(answer->password);
    const bool given = answer->given;
    // Released before mutex_ is taken, so the two locks are never held together here.
    lock.unlock();
    const std::lock_guard<std::mutex> jobLock(mutex_);
    pending_.reset();
    return given;
}

MessageAnswer ReadJob::ShowMessage(int stringId, const std::string &) {
    /* the one box the road shows, before a second and a third password: the password
     * dialog says it instead */
    if (stringId == kStrWrongPassword) wrongPassword_ = true;
    return MessageAnswer::kOk;
}

int32_t ReadJob::UnpackAndWrite(ReadRoad &road, const QString &folder) {
    ReadResult &r = result_;
    // The stage is set before each step, so after a failure it tells which of the two went wrong.
    r.stage = ReadResult::Stage::kUnpack;
    int32_t result = road.Unpack();
    if (result != DW_OK) return result;
    r.stage = ReadResult::Stage::kWrite;
    return road.WriteDocument(folder.toStdString(), true);
}

/* Each document of the stack unpacked (its password asked for by its name) and written
 * into a folder of its own; those that are not whole or fail are said as decode says them. */
void ReadJob::ReadEachDocument(ReadRoad &road, const DocumentStack &stack) {
    ReadResult &r = result_;
    // A cancel is seen between documents; those not yet begun get no entry in r.documents.
    for (size_t k = 0; k < stack.documents().size() && !cancelled_; ++k) {
        const StackedDocument &stacked = stack.documents()[k];
        ReadResult::Document &document = r.documents.emplace_back();
        std::vector<uint8_t> decoded;
        // Set anew each time, since the document before may have left kUnpack. A folder that
        // cannot be made is then worded as a failure to write.
        r.stage = ReadResult::Stage::kWrite;
        if (const int32_t gathered = stacked.Decoded(&decoded); gathered != DW_OK) {
            document.result = gathered;
            document.text = NotWrittenText(stacked, PartsFailureText(stacked, gathered));
            continue;
        }
        // The road must hold this document's data before UnpackAndWrite, and AskPassword takes the
        // document's name from it.
        road.UseDecoded(std::move(decoded));
        words_.NextDocument();
        // Named by position from 1, so a second document that fails to gather leaves folders 1 and
        // 3.
        const QString folder = QDir(directory_).filePath(QString::number(k + 1));
        const int32_t result = mkdir(folder.toLocal8Bit().constData(), 0700) == 0 ? UnpackAndWrite(road, folder)
                                                                                 : int32_t{DW_ERR_WRITE};
        if (result == DW_OK) {
            document.path = QString::fromStdString(road.documentPath());
            document.encrypted = road.document().encrypted;
            AddStep(text::Ready(QString::fromStdString(road.document().fileName)));
            continue;
        }
        document.result = result;
        // UnpackFailureText may have no words for a result; the general text then serves.
        const char *unpacking = r.stage == ReadResult::Stage::kUnpack ? UnpackFailureText(result) : nullptr;
        document.text = NotWrittenText(stacked, unpacking ? unpacking : dw_result_text(result));
    }
    // What failed is recorded with each document, so the stage of the whole goes back to reading.
    r.stage = ReadResult::Stage::kRead;
}

/* The pages sorted by document: one document goes on as the read of one; several are
 * each written. The result of the one, or of the first of several that was not written. */
int32_t ReadJob::ReadStackOf(ReadRoad &road, const std::vector<std::string> &paths) {
    ReadResult &r = result_;
    DocumentStack stack;
    std::vector<std::pair<std::string, int32_t>> unread;
    const int32_t read = road.ReadStack(paths, ReadOptions{}, &stack, &unread);
    if (read != DW_OK) return read;
    // Leaves r.documents empty and writes straight into the read's folder, as for a read that was
    // no stack.
    if (stack.documents().size() == 1) {
        const StackedDocument &document = stack.documents()[0];
        std::vector<uint8_t> decoded;
        const int32_t gathered = document.Decoded(&decoded);
        if (gathered == DW_ERR_PARTS_MISSING) r.parts = document.parts.count(), r.missing = document.parts.Missing();
        if (gathered != DW_OK) return gathered;
        road.UseDecoded(std::move(decoded));
        AddStep(text::kPartsTogether);
        return UnpackAndWrite(road, directory_);
    }
    for (const auto &[page, result] : unread) r.unread << UnreadPageText(page, result);
    AddStep(text::FoundDocuments(stack.documents().size()));
    ReadEachDocument(road, stack);
    // Tested before the documents, so a cancel outranks their failures. Otherwise, with the second
    // and third of three not written, the second's result is returned.
    if (cancelled_) return DW_ERR_CANCELLED;
    for (const ReadResult::Document &document : r.documents)
        if (document.result != DW_OK) return document.result;
    return DW_OK;
}

void ReadJob::Run() {
    const FrontEnd ends{*this, *this, *this};
    ReadRoad road(ends);
    road_ = &road;
    std::vector<std::string> paths;
    for (const QString &input : inputs_) paths.push_back(input.toStdString());
    const bool several = SeveralPages(paths);
    const QString name = inputs_.size() == 1 ? QFileInfo(inputs_[0]).fileName() : text::Files(inputs_.size());
    AddStep(several ? text::ReadingPages(name) : text::Loading(name));
    ReadResult &r = result_;
    if (several) {
        r.result = ReadStackOf(road, paths);
    } else {
        PageGathering gathering;
        std::vector<std::pair<std::string, int32_t>> unread;
        r.result = road.ReadDocumentData(paths, false, ReadOptions{}, false, &gathering, &unread);
        if (r.result == DW_OK && road.step() == ReadStep::kGather) AddStep(text::kPartsTogether);
        if (r.result == kPartsMissing) r.parts = gathering.parts().count(), r.missing = gathering.parts().Missing();
        if (r.result == DW_OK) r.result = UnpackAndWrite(road, directory_);
    }
    // A cancel that came too late to stop anything leaves a good result as it is; only a failure
    // turns into cancelled.
    if (cancelled_ && r.result != DW_OK) r.result = DW_ERR_CANCELLED, r.stage = ReadResult::Stage::kRead;
    road.Finish(r.result);
    r.readerCalled = road.readerCalled();
    r.cancelled = cancelled_;
    // The documents of a stack have their paths and their Ready steps from ReadEachDocument
    // already.
    if (r.result == DW_OK && !r.stack()) {
        r.documentPath = QString::fromStdString(road.documentPath());
        r.encrypted = road.document().encrypted;
        AddStep(text::Ready(QString::fromStdString(road.document().fileName)));
    }
    // The road is local to this call, so the pointer must not outlast it.
    road_ = nullptr;
}

} // namespace dw::app
