/*
 * Drives a SANE device from listing to finished grey pages. ListSources fills names_, and Acquire
 * takes an index into that list, so a listing must come first. Acquire opens the device, sets its
 * options, then starts and reads one page after another, handing each to savePage before the next
 * begins. A SANE status carries the reason for a stop from ReadPage back to Acquire, which turns
 * it into the result and the error text.
 */
#include "app/scanner.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <cstring>

namespace dw::app {
namespace {

/* An open device that closes itself. */
struct Device {
    SANE_Handle handle = nullptr;
    ~Device() {
        if (handle) sane_close(handle);
    }
};

// Option 0 holds the number of options, so the search starts at 1. An inactive or read-only option
// counts as absent, and *out is set only when the index is not -1.
int OptionIndex(SANE_Handle handle, const char *name, const SANE_Option_Descriptor **out) {
    SANE_Int count = 0;
    if (sane_control_option(handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD) return -1;
    for (SANE_Int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor *d = sane_get_option_descriptor(handle, i);
        if (d && d->name && std::strcmp(d->name, name) == 0 && SANE_OPTION_IS_ACTIVE(d->cap) &&
            SANE_OPTION_IS_SETTABLE(d->cap)) {
            *out = d;
            return i;
        }
    }
    return -1;
}

/* Sets an option from text, converted to the option's own type; false when the device
 * has no such option or refuses the value. */
bool SetOption(SANE_Handle handle, const char *name, const std::string &value) {
    const SANE_Option_Descriptor *d = nullptr;
    const int index = OptionIndex(handle, name, &d);
    if (index < 0) return false;
    SANE_Int info = 0;
    if (d->type == SANE_TYPE_STRING) {
        // The buffer has at least the option's declared size, because SANE lets a backend write
        // the value it settled on back into it. "Gray" for an option of size 32 gets 32 bytes,
        // zero-filled after the text.
        std::vector<char> text(std::max<size_t>(size_t(d->size), value.size() + 1), 0);
        std::memcpy(text.data(), value.data(), value.size());
        return sane_control_option(handle, index, SANE_ACTION_SET_VALUE, text.data(), &info) == SANE_STATUS_GOOD;
    }
    if (d->type == SANE_TYPE_INT || d->type == SANE_TYPE_FIXED || d->type == SANE_TYPE_BOOL) {
        const double number = std::atof(value.c_str());
        // SANE fixed-point words have 16 fractional bits: "300" becomes 300 * 65536 = 19660800 for
        // such an option, and plain 300 for an integer one.
        SANE_Word word = d->type == SANE_TYPE_FIXED ? SANE_FIX(number) : SANE_Word(number);
        return sane_control_option(handle, index, SANE_ACTION_SET_VALUE, &word, &info) == SANE_STATUS_GOOD;
    }
    return false;
}

/* The current value of a string option, "" when there is none. */
std::string StringOption(SANE_Handle handle, const char *name) {
    const SANE_Option_Descriptor *d = nullptr;
    const int index = OptionIndex(handle, name, &d);
    if (index < 0 || d->type != SANE_TYPE_STRING) return {};
    // The extra zero byte ends the string even if the device fills the whole declared size.
    std::vector<char> text(size_t(d->size) + 1, 0);
    if (sane_control_option(handle, index, SANE_ACTION_GET_VALUE, text.data(), nullptr) != SANE_STATUS_GOOD)
        return {};
    return text.data();
}

// Matches in any letter case: "ADF Duplex" and "Document Feeder" are feeders, "Flatbed" is not. An
// empty source is not one either, so such a device gives a single page.
bool IsFeeder(const std::string &source) {
    std::string lower = source;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find("adf") != std::string::npos || lower.find("feeder") != std::string::npos;
}

/* One frame of the scanned page into an 8-bit grey page: grey stays, colour becomes its
 * mean, line art (1 = black in SANE) becomes black and white. */
bool ReadPage(SANE_Handle handle, int resolution, const std::function<bool(int)> &progress, PageImage *page,
              SANE_Status *status) {
    SANE_Parameters p{};
    if ((*status = sane_get_parameters(handle, &p)) != SANE_STATUS_GOOD) return false;
    if (p.pixels_per_line <= 0 || p.bytes_per_line <= 0 || (p.depth != 1 && p.depth != 8) ||
        (p.format != SANE_FRAME_GRAY && p.format != SANE_FRAME_RGB)) {
        *status = SANE_STATUS_UNSUPPORTED;
        return false;
    }
    std::vector<uint8_t> raw;
    // SANE reports -1 lines when the length is not known beforehand; expected is then 0 and the
    // progress stays at 0 percent.
    const size_t expected = p.lines > 0 ? size_t(p.lines) * size_t(p.bytes_per_line) : 0;
    raw.reserve(expected);
    std::vector<uint8_t> chunk(64 * 1024);
    for (;;) {
        SANE_Int got = 0;
        *status = sane_read(handle, chunk.data(), SANE_Int(chunk.size()), &got);
        if (*status == SANE_STATUS_EOF) break;
        if (*status != SANE_STATUS_GOOD) return false;
        raw.insert(raw.end(), chunk.begin(), chunk.begin() + got);
        // Stops at 1 GiB, as a device of unknown length could otherwise fill the memory.
        if (raw.size() > (size_t(1) << 30)) return *status = SANE_STATUS_NO_MEM, false;
        // 250000 of 1000000 bytes give 25; more data than announced stays at 100.
        const int percent = expected ? int(std::min<size_t>(100, raw.size() * 100 / expected)) : 0;
        if (!progress(percent)) return *status = SANE_STATUS_CANCELLED, false;
    }
    // The height comes from the bytes received, not from the announced lines. With 2550 bytes per
    // line, 25600 bytes make 10 rows and the last 100 bytes are dropped.
    const int width = p.pixels_per_line, height = int(raw.size() / size_t(p.bytes_per_line));
    if (height == 0) return *status = SANE_STATUS_IO_ERROR, false;
    *page = BlankPage(width, height, 8);
    page->dpiX = page->dpiY = uint32_t(resolution);
    const int channels = p.format == SANE_FRAME_RGB ? 3 : 1;
    for (int y = 0; y < height; ++y) {
        const uint8_t *row = raw.data() + size_t(y) * size_t(p.bytes_per_line);
        uint8_t *out = page->pixels.data() + size_t(y) * size_t(page->bytesPerLine);
        for (int x = 0; x < width; ++x) {
            if (p.depth == 1) {
                // Eight pixels share a byte, leftmost in the highest bit: x = 10 reads row[1]
                // shifted right by 5.
                out[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;
            } else {
                unsigned sum = 0;
                for (int c = 0; c < channels; ++c) sum += row[x * channels + c];
                // Red 30, green 60 and blue 90 become 180 / 3 = 60.
                out[x] = uint8_t(sum / unsigned(channels));
            }
        }
    }
    return true;
}

} // namespace

Scanner::Scanner() {
    SANE_Int version = 0;
    available_ = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
}

Scanner::~Scanner() {
    if (available_) sane_exit();
}

bool Scanner::ListSources(std::vector<std::string> *descriptions) {
    descriptions->clear();
    // Cleared before SANE is asked, so after a failed listing Acquire refuses every index.
    names_.clear();
    const SANE_Device **devices = nullptr;
    if (!available_ || sane_get_devices(&devices, SANE_FALSE) != SANE_STATUS_GOOD || !devices) return false;
    for (const SANE_Device **d = devices; *d; ++d) {
        names_.push_back((*d)->name);
        descriptions->push_back(std::string((*d)->vendor) + " " + (*d)->model + " (" + (*d)->name + ")");
    }
    return true;
}

ScanResult Scanner::Acquire(int source, const std::function<bool(int)> &progress,
                            const std::function<bool(const PageImage &)> &savePage, std::string *error) {
    if (!available_ || source < 0 || size_t(source) >= names_.size()) {
        *error = "no such scanner";
        return ScanResult::kFailed;
    }
    Device device;
    if (SANE_Status s = sane_open(names_[size_t(source)].c_str(), &device.handle); s != SANE_STATUS_GOOD) {
        // Keeps the destructor from closing a device that never opened.
        device.handle = nullptr;
        *error = sane_strstatus(s);
        return ScanResult::kFailed;
    }
    // Refused options are passed over, since ReadPage checks the format the device really
    // delivers. The caller's options come last and can override these three.
    SetOption(device.handle, SANE_NAME_SCAN_MODE, SANE_VALUE_SCAN_MODE_GRAY);
    SetOption(device.handle, SANE_NAME_BIT_DEPTH, "8");
    SetOption(device.handle, SANE_NAME_SCAN_RESOLUTION, std::to_string(settings_.resolution));
    for (const auto &[name, value] : settings_.options) SetOption(device.handle, name.c_str(), value);
    // Read after the options are set, because one of them may have chosen the source.
    const bool feeder = IsFeeder(StringOption(device.handle, SANE_NAME_SCAN_SOURCE));

    int pages = 0;
    for (;;) {
        SANE_Status status = sane_start(device.handle);
        // Running out of sheets is the normal end only after a page was read; with none it is
        // reported as a failure.
        if (status == SANE_STATUS_NO_DOCS && pages > 0) break; /* the feeder is empty */
        PageImage page;
        if (status == SANE_STATUS_GOOD && ReadPage(device.handle, settings_.resolution, progress, &page, &status)) {
            ++pages;
            if (!savePage(page)) {
                sane_cancel(device.handle);
                *error = "the scanned page could not be saved";
                return ScanResult::kFailed;
            }
            // The next sane_start fetches the following sheet; a cancel in between would end the
            // batch.
            if (feeder) continue;
            break;
        }
        sane_cancel(device.handle);
        *error = sane_strstatus(status);
        return status == SANE_STATUS_CANCELLED ? ScanResult::kCancelled : ScanResult::kFailed;
    }
    sane_cancel(device.handle);
    return ScanResult::kDone;
}

} // namespace dw::app
