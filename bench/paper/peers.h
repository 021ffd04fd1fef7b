/* The peers: QR code version 40 (qrencode; read by ZXing-C++ and zbar) and the two largest
 * square Data Matrix symbols (dmtxwrite; read by dmtxread and ZXing-C++). */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/paper/cases.h"
#include "bench/paper/outcome.h"
#include "support/owned_bitmap.h"

namespace paper {

/* The time dmtxread may spend on one page. */
inline constexpr int kDmtxReadMilliseconds = 2000;

struct PeerSymbol {
    std::unique_ptr<dw::OwnedBitmap> bitmap; /* at the print resolution, no quiet zone */
    std::vector<uint8_t> payload;
};

/* Random binary bytes of the symbol's capacity, rendered at `moduleDots` printer dots a module. */
bool MakePeerSymbol(Peer peer, int moduleDots, uint32_t seed, PeerSymbol *out, std::string *error);

/* The two readers of each peer, by name. */
std::vector<std::string> PeerReaders(Peer peer);

/* Reads the page image file with one of the peer's readers. */
ReadResult ReadPeer(Peer peer, const std::string &reader, const std::string &pageFile,
                    const std::vector<uint8_t> &payload);

} // namespace paper
