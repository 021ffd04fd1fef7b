#include "app/read_job.h"

#include "app/texts.h"
#include "document/trailer.h"
#include "dotweave/reader.h"
#include "readroad/page_gathering.h"
#include "readroad/string_table.h"

#include <QFileInfo>

#include <condition_variable>
#include <utility>

namespace dw::app {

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

ReadJob::ReadJob(QString input, QString directory, PasswordAsker ask, QObject *parent)
    : QObject(parent), input_(std::move(input)), directory_(std::move(directory)), ask_(std::move(ask)) {}

ReadJob::~ReadJob() {
    Cancel();
    std::shared_ptr<Answer> pending;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        pending = pending_;
    }
    if (pending) pending->Tell(false, {});
    if (thread_.joinable()) thread_.join();
}

void ReadJob::Start() {
    running_ = true;
    thread_ = std::thread([this] {
        Run();
        running_ = false;
        emit finished();
    });
}

QStringList ReadJob::TakeLines() {
    const std::lock_guard<std::mutex> lock(mutex_);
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
    if (event == DW_EV_GEOMETRY) linesDone_ = 0, linesTotal_ = int(detail);
    if (event == DW_EV_READ_BAND) linesDone_ = int(detail);
    if (event == DW_EV_READ_AGAIN) linesDone_ = 0, linesTotal_ = 0;
    if (const std::optional<QString> step = words_.Event(event, value, detail)) AddStep(*step);
}

bool ReadJob::AskPassword(int attempt, std::string *password) {
    /* the name the document is stored under, from the trailer of the data read */
    QString document = QFileInfo(input_).fileName();
    DocumentTrailer trailer;
    std::span<const uint8_t> body;
    if (road_ && SplitDecoded(road_->decoded(), &trailer, &body) == DW_OK)
        document = QString::fromStdString(trailer.fileName);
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
    answer->told.wait(lock, [&] { return answer->answered; });
    *password = std::move(answer->password);
    const bool given = answer->given;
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

void ReadJob::Run() {
    const FrontEnd ends{*this, *this, *this};
    ReadRoad road(ends);
    road_ = &road;
    PageGathering gathering;
    std::vector<std::pair<std::string, int32_t>> unread;
    const std::string path = input_.toStdString();
    const bool several = SeveralPages({path});
    const QString name = QFileInfo(input_).fileName();
    AddStep(several ? text::ReadingPages(name) : text::Loading(name));
    ReadResult &r = result_;
    r.result = road.ReadDocumentData({path}, several, ReadOptions{}, false, &gathering, &unread);
    if (r.result == DW_OK && road.step() == ReadStep::kGather) AddStep(text::kPartsTogether);
    if (r.result == kPartsMissing) r.parts = gathering.parts().count(), r.missing = gathering.parts().Missing();
    if (r.result == DW_OK) r.stage = ReadResult::Stage::kUnpack, r.result = road.Unpack();
    if (r.result == DW_OK)
        r.stage = ReadResult::Stage::kWrite, r.result = road.WriteDocument(directory_.toStdString(), true);
    if (cancelled_ && r.result != DW_OK) r.result = DW_ERR_CANCELLED, r.stage = ReadResult::Stage::kRead;
    road.Finish(r.result);
    r.readerCalled = road.readerCalled();
    if (r.result == DW_OK) {
        r.documentPath = QString::fromStdString(road.documentPath());
        r.encrypted = road.document().encrypted;
        AddStep(text::Ready(QString::fromStdString(road.document().fileName)));
    }
    road_ = nullptr;
}

} // namespace dw::app
