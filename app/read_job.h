#pragma once
/* One read of a scan off the interface thread. The read road runs on a thread of its own;
 * its status lines and its steps in words wait here until the window takes them (a few
 * times a second), so a page of thousands of lines costs the window a few redraws; the
 * password is asked on the interface thread while the read waits; Cancel stops the read
 * at the reader's next progress event. */
#include "app/desktop.h"
#include "app/read_result.h"
#include "app/read_steps.h"
#include "document/document_stack.h"
#include "readroad/front_end.h"
#include "readroad/read_road.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace dw::app {

class ReadJob : public QObject, private StatusSink, private PasswordPrompt, private MessageBoxes {
    Q_OBJECT
public:
    /* Asks for the password of `document` (attempt 1, 2 or 3; wrong: the one before was
     * wrong), on the interface thread, and tells `done` the answer, then or later. */
    using PasswordAsker = std::function<void(const QString &document, int attempt, bool wrong, PasswordAnswer done)>;

    /* Reads the files `inputs` into the folder `directory` (which must exist, private).
     * One page is read as one document; several pages (several files, or a PDF or TIFF
     * of several) as a stack: when it holds more than one document, each whole one is
     * written into a folder of its own inside `directory` ("1", "2", ...), so two of the
     * same name keep it. */
    ReadJob(QStringList inputs, QString directory, PasswordAsker ask, QObject *parent = nullptr);
    ~ReadJob() override; /* cancels, gives up a password still asked for, waits for the thread */

    void Start();
    void Cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }
    bool running() const { return running_; }

    /* What came since the last call. */
    QStringList TakeLines();
    QStringList TakeSteps();
    /* Lines of the symbol sampled so far and of all; total 0 while not known. */
    void Progress(int *done, int *total) const;
    /* After finished(). */
    const ReadResult &result() const { return result_; }

signals:
    void finished();

private:
    void Run();
    int32_t ReadStackOf(ReadRoad &road, const std::vector<std::string> &paths);
    void ReadEachDocument(ReadRoad &road, const DocumentStack &stack);
    /* Unpacks the decoded data and writes the document into `folder`; the result. */
    int32_t UnpackAndWrite(ReadRoad &road, const QString &folder);
    void AddStep(const QString &step);
    void StatusLine(const std::string &line) override;
    void ProgressEvent(int32_t event, int32_t value, intptr_t detail) override;
    bool Cancelled() const override { return cancelled_; }
    bool AskPassword(int attempt, std::string *password) override;
    MessageAnswer ShowMessage(int stringId, const std::string &argument) override;

    const QStringList inputs_;
    const QString directory_;
    const PasswordAsker ask_;
    const ReadRoad *road_ = nullptr; /* while the read runs */
    std::thread thread_;
    std::atomic<bool> cancelled_{false}, running_{false};
    std::atomic<int> linesDone_{0}, linesTotal_{0};
    mutable std::mutex mutex_; /* guards the two lists */
    QStringList lines_, steps_;
    ReadSteps words_; /* on the read's thread only */
    bool wrongPassword_ = false;
    struct Answer; /* the password asked for, shared with the asker's callback */
    std::shared_ptr<Answer> pending_;
    ReadResult result_;
};

} // namespace dw::app
