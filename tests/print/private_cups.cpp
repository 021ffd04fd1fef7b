/*
 * Runs a private cupsd for the print tests and hands back what reached its printers. Start builds
 * a temporary folder with links to the system's filters, a shell-script backend and the
 * configuration, then forks the scheduler and polls it until it answers. AddRasterQueue then
 * points a queue at a folder under capture/, the backend writes three files there for a job, and
 * Captured reads them back. The methods share dir_, which Start sets and the paths are built on,
 * and pid_, so Start must come first. The destructor stops the scheduler before it deletes the
 * folder.
 */
#include "private_cups.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace dw::test {
namespace fs = std::filesystem;
namespace {

// A file that cannot be opened reads as "", the same as an empty one; binary mode keeps raster
// bytes unchanged.
std::string ReadText(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool WriteText(const fs::path &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

/* Keeps what it is given: the job's data, copies and options, in the folder that the
 * device URI names. Run as the scheduler's own user (mode 0700), so it can write there. */
const char *const kCaptureBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct capture "Unknown" "Dotweave test capture"'; exit 0; fi
dir=${DEVICE_URI#capture:}
# exit 1 is "failed", which the queue's error policy decides about
if [ $# -ge 6 ]; then cat "$6" > "$dir/job-$1.data" || exit 1; else cat > "$dir/job-$1.data" || exit 1; fi
printf '%s' "$4" > "$dir/job-$1.copies" || exit 1
printf '%s' "$5" > "$dir/job-$1.options" || exit 1
)";

/* A monochrome raster printer: 8-bit grey (colour space 0, white = 255), so that any
 * smoothing or scaling by a filter shows as grey pixels. */
std::string RasterPpd(bool lettersOnly) {
    // A4 has to be left out of the size, region, imageable area and paper dimension entries alike,
    // so that no entry names a size the queue does not offer.
    const std::string a4Size = lettersOnly
                                   ? ""
                                   : "*PageSize A4/A4: \"<</PageSize[595 842]/ImagingBBox null>>setpagedevice\"\n";
    const std::string a4Region =
        lettersOnly ? "" : "*PageRegion A4/A4: \"<</PageSize[595 842]/ImagingBBox null>>setpagedevice\"\n";
    // The area is left, bottom, right, top in points: 595 - 18 = 577 and 842 - 18 = 824 give 18 pt
    // margins on every side.
    const std::string a4Area = lettersOnly
                                   ? ""
                                   : "*ImageableArea A4/A4: \"18 18 577 824\"\n*PaperDimension A4/A4: \"595 842\"\n";
    const std::string raster = "/cupsBitsPerColor 8/cupsColorSpace 0/cupsColorOrder 0";
    // The cupsFilter2 line names "-" as its program, meaning no printer filter: the CUPS raster
    // goes to the backend as it is.
    return "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
           "*LanguageEncoding: ISOLatin1\n*PCFileName: \"DWCAPT.PPD\"\n*Manufacturer: \"Dotweave\"\n"
           "*Product: \"(Capture)\"\n*ModelName: \"Dotweave capture\"\n*ShortNickName: \"Dotweave capture\"\n"
           "*NickName: \"Dotweave capture raster\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n"
           "*ColorDevice: False\n*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n"
           "*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n*cupsVersion: 2.4\n"
           "*cupsFilter2: \"application/vnd.cups-raster application/vnd.cups-raster 0 -\"\n"
           "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n*DefaultPageSize: Letter\n"
           "*PageSize Letter/US Letter: \"<</PageSize[612 792]/ImagingBBox null>>setpagedevice\"\n" +
           a4Size +
           "*CloseUI: *PageSize\n*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n"
           "*DefaultPageRegion: Letter\n*PageRegion Letter/US Letter: \"<</PageSize[612 792]/ImagingBBox null>>setpagedevice\"\n" +
           a4Region +
           "*CloseUI: *PageRegion\n*DefaultImageableArea: Letter\n"
           "*ImageableArea Letter/US Letter: \"18 18 594 774\"\n*DefaultPaperDimension: Letter\n"
           "*PaperDimension Letter/US Letter: \"612 792\"\n" +
           a4Area +
           "*OpenUI *Resolution/Resolution: PickOne\n*OrderDependency: 20 AnySetup *Resolution\n*DefaultResolution: 300dpi\n"
           "*Resolution 300dpi/300 DPI: \"<</HWResolution[300 300]" +
           raster +
           ">>setpagedevice\"\n"
           "*Resolution 600dpi/600 DPI: \"<</HWResolution[600 600]" +
           raster +
           ">>setpagedevice\"\n"
           "*Resolution 600x1200dpi/600 x 1200 DPI: \"<</HWResolution[600 1200]" +
           raster +
           ">>setpagedevice\"\n"
           "*CloseUI: *Resolution\n*OpenUI *ColorModel/Color Mode: PickOne\n*OrderDependency: 10 AnySetup *ColorModel\n"
           "*DefaultColorModel: Gray\n*ColorModel Gray/Grayscale: \"<<" +
           raster +
           ">>setpagedevice\"\n"
           "*CloseUI: *ColorModel\n*DefaultFont: Courier\n*Font Courier: Standard \"(002.004S)\" Standard ROM\n";
}

} // namespace

std::string PrivateCups::Unavailable() {
    if (access(CUPSD_PROGRAM, X_OK) != 0) return std::string("cupsd is not installed (") + CUPSD_PROGRAM + ")";
    if (access(CUPS_SERVERBIN "/filter/pdftopdf", X_OK) != 0)
        return "the CUPS filters are not installed (no pdftopdf)";
    if (std::system("command -v lpadmin >/dev/null 2>&1") != 0) return "lpadmin is not installed";
    return "";
}

PrivateCups::~PrivateCups() {
    // pid_ is -1 when no child is running, and kill(-1, ...) would signal every process this user
    // may signal, so the test must stay.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // Waits for the scheduler to end, so that it is no longer using the folder removed below.
        waitpid(pid_, nullptr, 0);
    }
    if (!dir_.empty()) {
        std::error_code ignored;
        // Removes the links in bin/ and not the system files they point to; the error_code form
        // keeps a failed removal from throwing out of the destructor.
        fs::remove_all(dir_, ignored);
    }
}

// Placed before a command, these assignments hold for that one command only. dir_ must already be
// set by Start.
std::string PrivateCups::Environment() const {
    return "CUPS_SERVER=" + dir_ + "/run/cups.sock CUPS_SERVERROOT=" + dir_ + "/conf HOME=" + dir_ + "/home";
}

// Takes a single command: in a list or pipeline the environment would reach only the first part
// and the redirection only the last. The log is appended to, so on failure *error also carries the
// output of earlier commands.
bool PrivateCups::Shell(const std::string &command, std::string *error) const {
    const std::string line = Environment() + " " + command + " >>" + dir_ + "/log/client 2>&1";
    if (std::system(line.c_str()) == 0) return true;
    *error = command + " failed: " + ReadText(dir_ + "/log/client");
    return false;
}

bool PrivateCups::Start(std::string *error) {
    /* short: the socket's path must fit a sockaddr_un (108 bytes), so a $TMPDIR too deep
     * for it gives way to /tmp */
    const std::string root = test::TempRoot().size() <= 60 ? test::TempRoot() : "/tmp";
    // With a root of 60 characters the folder's name has 74 and the socket's path 88, which fits.
    // mkdtemp replaces the X's in place, hence the writable string.
    std::string pattern = root + "/dwcups-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return *error = "no temporary folder", false;
    // Set as soon as the folder exists, so that the destructor removes it when a later step fails.
    dir_ = pattern;
    chmod(dir_.c_str(), 0755); /* the filters run as another user and read the spool */
    for (const char *sub :
         {"conf", "spool", "cache", "state", "log", "run", "home", "capture", "bin/backend", "bin/filter"})
        fs::create_directories(dir_ + "/" + sub);
    // ServerBin will be this bin/ folder, so the system's filters are linked in one by one, while
    // bin/backend holds the capture script alone.
    for (const auto &filter : fs::directory_iterator(CUPS_SERVERBIN "/filter"))
        fs::create_symlink(filter.path(), dir_ + "/bin/filter/" + filter.path().filename().string());
    fs::create_symlink(CUPS_SERVERBIN "/daemon", dir_ + "/bin/daemon");
    const std::string backend = dir_ + "/bin/backend/capture";
    if (!WriteText(backend, kCaptureBackend) || chmod(backend.c_str(), 0700) != 0)
        return *error = "no backend", false;

    const std::string files = "ServerRoot " + dir_ + "/conf\nRequestRoot " + dir_ + "/spool\nCacheDir " + dir_ +
                              "/cache\nStateDir " + dir_ + "/state\nTempDir " + dir_ + "/spool\nServerBin " + dir_ +
                              "/bin\nDataDir /usr/share/cups\nAccessLog " + dir_ + "/log/access_log\nErrorLog " +
                              dir_ + "/log/error_log\nPageLog " + dir_ + "/log/page_log\nFileDevice No\n";
    // Listens on the socket alone, with no network port, and allows every operation without
    // authentication, so lpadmin needs no password.
    const std::string daemon =
        "Listen " + dir_ +
        "/run/cups.sock\nLogLevel debug\nBrowsing No\nWebInterface No\n"
        "DefaultAuthType None\nJobRetryLimit 0\n<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
        "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow all\n</Limit>\n</Policy>\n";
    if (!WriteText(dir_ + "/conf/cups-files.conf", files) || !WriteText(dir_ + "/conf/cupsd.conf", daemon))
        return *error = "cannot write the configuration", false;

    pid_ = fork();
    if (pid_ == 0) {
        const int log = open((dir_ + "/log/cupsd").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (log >= 0) dup2(log, 1), dup2(log, 2);
        const std::string conf = dir_ + "/conf/cupsd.conf", filesConf = dir_ + "/conf/cups-files.conf";
        // With -f cupsd stays in the foreground, so pid_ remains the scheduler itself; if it
        // detached, the waitpid below would take that for its end.
        execl(CUPSD_PROGRAM, "cupsd", "-f", "-c", conf.c_str(), "-s", filesConf.c_str(),
              static_cast<char *>(nullptr));
        // Reached only if execl fails; _exit leaves the parent's exit handlers and buffered output
        // alone.
        _exit(127);
    }
    if (pid_ < 0) return *error = "cannot start cupsd", false;
    // The pipeline's status is grep's, so the text decides: "scheduler is not running" does not
    // match.
    const std::string probe = Environment() + " lpstat -r 2>/dev/null | grep -q 'scheduler is running'";
    // 150 pauses of 100 ms give the scheduler at least 15 seconds.
    for (int i = 0; i < 150; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            // The child has been reaped and its number may be reused, so the destructor must not
            // signal it.
            pid_ = -1;
            return *error = "cupsd ended at once: " + ReadText(dir_ + "/log/cupsd") +
                            ReadText(dir_ + "/log/error_log"),
                   false;
        }
        if (std::system(probe.c_str()) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return *error = "cupsd did not answer: " + ReadText(dir_ + "/log/error_log"), false;
}

bool PrivateCups::AddRasterQueue(const std::string &name, bool lettersOnly, bool failing, std::string *error) {
    const std::string ppd = dir_ + "/" + name + ".ppd";
    const std::string capture = dir_ + "/capture/" + name;
    // For a failing queue the folder is left out on purpose: the backend cannot write its data
    // file, exits 1, and abort-job drops the job.
    if (!failing) fs::create_directories(capture);
    if (!WriteText(ppd, RasterPpd(lettersOnly))) return *error = "cannot write " + ppd, false;
    // The URI's scheme, capture, selects the backend of that name, which strips it to get the
    // folder. -E must follow -p to enable the queue; before it, it asks for encryption.
    return Shell("lpadmin -p " + name + " -E -v capture:" + capture + " -P " + ppd +
                     (failing ? " -o printer-error-policy=abort-job" : ""),
                 error);
}

std::vector<CapturedJob> PrivateCups::Captured(const std::string &queue) const {
    std::vector<std::pair<int, CapturedJob>> jobs;
    const fs::path folder = dir_ + "/capture/" + queue;
    std::error_code ignored;
    // A folder that does not exist, as for a failing queue, gives no entries and so an empty
    // result.
    for (const auto &entry : fs::directory_iterator(folder, ignored)) {
        const std::string file = entry.path().filename().string();
        if (file.rfind("job-", 0) != 0 || entry.path().extension() != ".data") continue;
        const std::string stem = entry.path().stem().string();
        // The backend writes data, then copies, then options, and nothing here waits: for a job
        // still being written, copies may read as 0 and options as "".
        CapturedJob job{ReadText(entry.path()), ReadText(folder / (stem + ".options")),
                        std::atoi(ReadText(folder / (stem + ".copies")).c_str())};
        // Skips the four characters of "job-", so "job-12" gives 12.
        jobs.emplace_back(std::atoi(stem.c_str() + 4), std::move(job));
    }
    // Folder order is unspecified, and by name job-10 would come before job-9, so the jobs are
    // sorted by number.
    std::sort(jobs.begin(), jobs.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<CapturedJob> out;
    for (auto &job : jobs) out.push_back(std::move(job.second));
    return out;
}

} // namespace dw::test
