/*
 * Makes and reads the competing symbols by running command line tools. MakePeerSymbol pipes a
 * random payload into a writer, loads the PNG it leaves, checks its size and packs it into a 1-bit
 * bitmap. ReadPeer runs one of the names from PeerReaders on a page file and lets Judge compare
 * the output with the payload.
 */
#include "bench/paper/peers.h"

#include "bench/paper/tools.h"
#include "imaging/page_image.h"
#include "tests/support/random_bytes.h"

namespace paper {

namespace {

// The payload is not in the command: RunTool supplies it on standard input. -m differs between the
// tools: for qrencode it is the margin in modules, for dmtxwrite the margin in pixels, hence the
// module size there.
std::string WriteCommand(Peer peer, int moduleDots, const std::string &file) {
    const std::string m = std::to_string(moduleDots);
    switch (peer) {
    case Peer::Qr40L: return "qrencode -8 -v 40 -l L -m 0 -s " + m + " -t PNG -o '" + file + "'";
    case Peer::Qr40M: return "qrencode -8 -v 40 -l M -m 0 -s " + m + " -t PNG -o '" + file + "'";
    case Peer::Dm132: return "dmtxwrite -e 8 -s 132x132 -m " + m + " -d " + m + " -o '" + file + "'";
    case Peer::Dm144: return "dmtxwrite -e 8 -s 144x144 -m " + m + " -d " + m + " -o '" + file + "'";
    }
    // The shell's false exits with a nonzero status, so a peer without a case above is reported as
    // a writer failure.
    return "false";
}

/* A loaded symbol image as a bitmap of the print resolution (1 = white). */
std::unique_ptr<dw::OwnedBitmap> ToBitmap(const dw::PageImage &image) {
    auto b = std::make_unique<dw::OwnedBitmap>(image.width, image.height);
    for (int32_t y = 0; y < image.height; ++y) {
        uint8_t *row = &b->pixels[size_t(y) * size_t(b->bitmap.bytesPerLine)];
        // Starting from white leaves the padding bits after the last pixel white, and only black
        // pixels need a write: x = 10 clears mask 0x20 in byte 1.
        std::fill(row, row + b->bitmap.bytesPerLine, 0xFF);
        const uint8_t *from = image.pixels.data() + size_t(y) * size_t(image.bytesPerLine);
        for (int32_t x = 0; x < image.width; ++x) {
            const bool white = image.bitsPerPixel == 1 ? (from[x >> 3] >> (7 - (x & 7))) & 1 : from[x] >= 128;
            if (!white) row[x >> 3] &= uint8_t(~(0x80u >> (x & 7)));
        }
    }
    return b;
}

} // namespace

bool MakePeerSymbol(Peer peer, int moduleDots, uint32_t seed, PeerSymbol *out, std::string *error) {
    // The folder and the PNG go away when this function returns, which is fine because the image
    // is in memory by then.
    TrialDir dir;
    const std::string file = dir.File("symbol.png");
    out->payload = dw::test::RandomBytes(PeerCapacity(peer), seed);
    std::vector<uint8_t> ignored;
    const int status = RunTool(WriteCommand(peer, moduleDots, file), out->payload, &ignored);
    if (status != 0) {
        *error = std::string(PeerName(peer)) + ": the writer failed with status " + std::to_string(status);
        return false;
    }
    dw::PageImage image;
    if (!dw::LoadPageImage(file, &image, error)) return false;
    /* dmtxwrite refuses a margin of 0 and gets one module of white */
    const bool qr = peer == Peer::Qr40L || peer == Peer::Qr40M;
    // The exact size proves that the tool used the symbol size and module size asked for. At 4
    // dots a module, version 40 (177 modules) must be 708 pixels a side and the 144 x 144 symbol
    // (144 + 2) * 4 = 584. The white module around a Data Matrix stays in the bitmap.
    const int side = (PeerModules(peer) + (qr ? 0 : 2)) * moduleDots;
    if (image.width != side || image.height != side) {
        *error = std::string(PeerName(peer)) + ": the writer made " + std::to_string(image.width) + " x " +
                 std::to_string(image.height) + " pixels, not " + std::to_string(side);
        return false;
    }
    out->bitmap = ToBitmap(image);
    return true;
}

std::vector<std::string> PeerReaders(Peer peer) {
    if (peer == Peer::Qr40L || peer == Peer::Qr40M) return {"ZXing-C++", "zbar"};
    return {"dmtxread", "ZXing-C++"};
}

// A reader name other than the two tested for falls through to dmtxread. The line end from zbar is
// dropped only when the output is exactly one byte longer than the payload, so a payload that
// itself ends in a line end is not shortened.
ReadResult ReadPeer(Peer peer, const std::string &reader, const std::string &pageFile,
                    const std::vector<uint8_t> &payload) {
    const bool qr = peer == Peer::Qr40L || peer == Peer::Qr40M;
    std::string command;
    if (reader == "ZXing-C++")
        command = std::string("ZXingReader -bytes -format ") + (qr ? "QRCode" : "DataMatrix") + " '" + pageFile + "'";
    else if (reader == "zbar")
        /* without -Sbinary zbar converts the bytes to text */
        command = "zbarimg --nodbus -q --raw -Sdisable -Sqrcode.enable -Sbinary '" + pageFile + "'";
    else
        /* dmtxread can search a page it will not read for minutes; two seconds is twenty times what
         * it takes to read one */
        command = "dmtxread -N1 -m " + std::to_string(kDmtxReadMilliseconds) + " '" + pageFile + "'";
    std::vector<uint8_t> got;
    const int status = RunTool(command, {}, &got);
    /* zbar ends its output with a line end of its own */
    if (reader == "zbar" && got.size() == payload.size() + 1 && got.back() == '\n') got.pop_back();
    // Exit status 0 with no output counts as a failed read, not as a misread.
    return Judge(status == 0 && !got.empty(), status, got, payload);
}

} // namespace paper
