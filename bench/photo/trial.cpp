/*
 * Makes the symbols of the photo benchmark and runs its trials. MakeSeedSymbols prepares a pair
 * for one seed, and RunTrial photographs both under one row's options, writes each photo to a JPEG
 * file in a folder of its own and starts the readers on it. A symbol or photo that cannot be made
 * returns false with a message, whereas a reader that fails is a result like any other and the
 * trial still returns true.
 */
#include "bench/photo/trial.h"

#include <fstream>
#include <iterator>

#include "bench/page/symbols.h"
#include "bench/paper/peers.h"
#include "bench/paper/tools.h"
#include "channel/photo.h"

namespace photo {

namespace {

/* Longer than any read of one photo takes; a hung reader fails its trial instead of the run. */
constexpr int kReadSeconds = 300;

/* Nearest neighbour to `side` dots a side: modules of whole dots, a dot wider here and there,
 * as a printer lays out a symbol drawn at another size. */
std::unique_ptr<dw::OwnedBitmap> Stretch(const dw::OwnedBitmap &from, int32_t side) {
    // Each target dot takes the source dot at x * width / side, rounded down, with the product in
    // 64 bits so that it cannot overflow. From 4 dots to 6 the columns come from 0, 0, 1, 2, 2, 3,
    // so two of them double.
    auto to = std::make_unique<dw::OwnedBitmap>(side, side);
    // A set bit is white, so the sheet starts white and the loop only clears the black dots. The
    // leftmost dot is the high bit: x = 10 clears 0x20 in byte 1.
    std::fill(to->pixels.begin(), to->pixels.end(), 0xFF);
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x)
            if (!from.White(int32_t(int64_t(x) * from.bitmap.width / side),
                            int32_t(int64_t(y) * from.bitmap.height / side)))
                to->pixels[size_t(y) * size_t(to->bitmap.bytesPerLine) + size_t(x >> 3)] &= uint8_t(
                    ~(0x80u >> (x & 7)));
    return to;
}

bool Photograph(const dw::OwnedBitmap &symbol, const dw::channel::PhotoOptions &options, const std::string &file,
                dw::channel::PhotoResult *photo, std::string *error) {
    if (!dw::channel::MakePhoto(symbol.bitmap, options, photo, error)) return false;
    // The temporary stream closes at the end of this statement, so the file is written out before
    // a reader opens it.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char *>(photo->jpeg.data()), std::streamsize(photo->jpeg.size()));
    return true;
}

// The payload comes back through the -o file, so the tool's standard output is dropped. When the
// time runs out, `timeout` ends the tool and exits with 124, a nonzero status like any other
// failure.
paper::ReadResult ReadOurs(const std::string &photo, const std::string &output, const std::vector<uint8_t> &payload) {
    std::vector<uint8_t> ignored;
    const int status = paper::RunTool("timeout " + std::to_string(kReadSeconds) + " '" DOTWEAVE_TOOL "' decode '" +
                                          photo + "' --raw -o '" + output + "'",
                                      {}, &ignored);
    // If the tool wrote no file, the stream fails to open and `got` is simply empty.
    std::ifstream in(output, std::ios::binary);
    const std::vector<uint8_t> got{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return paper::Judge(status == 0, status, got, payload);
}

} // namespace

bool MakeSeedSymbols(uint32_t length, uint32_t seed, SeedSymbols *out, std::string *error) {
    if (!page::MakeOurSymbol(length, seed, &out->ours)) {
        *error = "the writer refused the benchmark's symbol";
        return false;
    }
    paper::PeerSymbol qr;
    if (!paper::MakePeerSymbol(paper::Peer::Qr40M, 1, seed, &qr, error)) return false;
    // Only the widths are matched: the QR code is square, while our symbol may be taller than
    // wide.
    out->qr = Stretch(*qr.bitmap, out->ours.bitmap->bitmap.width);
    out->qrPayload = qr.payload;
    return true;
}

bool RunTrial(const Row &row, uint32_t seed, const SeedSymbols &symbols, TrialResult *out, std::string *error) {
    dw::channel::PhotoOptions options;
    // Set before row.set, so a row has the last word. cellDots stays at our cell for the QR photo
    // as well.
    options.cellDots = symbols.ours.dX;
    options.seed = seed;
    row.set(options);
    const paper::TrialDir dir;
    dw::channel::PhotoResult photo;
    if (!Photograph(*symbols.ours.bitmap, options, dir.File("ours.jpg"), &photo, error)) return false;
    // Kept now, because the QR photo below overwrites `photo`.
    out->width = photo.width;
    out->height = photo.height;
    out->ours = ReadOurs(dir.File("ours.jpg"), dir.File("payload"), symbols.ours.payload);

    /* The same camera, as far from the sheet: the distance is counted in the symbol's longer side. */
    const MonoBitmap &o = symbols.ours.bitmap->bitmap, &q = symbols.qr->bitmap;
    // With ours 3,000 x 4,000 dots and the QR code 3,000 a side, 1.5 becomes 2.0, and both cameras
    // stand 6,000 dots away.
    options.distance *= double(std::max(o.width, o.height)) / std::max(q.width, q.height);
    if (!Photograph(*symbols.qr, options, dir.File("qr.jpg"), &photo, error)) return false;
    out->zxing = paper::ReadPeer(paper::Peer::Qr40M, "ZXing-C++", dir.File("qr.jpg"), symbols.qrPayload);
    out->zbar = paper::ReadPeer(paper::Peer::Qr40M, "zbar", dir.File("qr.jpg"), symbols.qrPayload);
    return true;
}

} // namespace photo
