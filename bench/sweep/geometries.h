/* The symbol geometries the sweep reads: a judged sample of what the writer makes, from the
 * smallest it allows to 84 characters a line, through both cell tables, fax mode and
 * non-square printers. */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dotweave/writer.h"

namespace sweep {

/* One way of asking the writer: printer, the scan resolution the symbol is made for, table. */
struct Design {
    std::string family;      /* standard, compact or fax */
    uint16_t printX, printY; /* printer dots per inch */
    uint16_t designScan;     /* the writer's scan resolution (204 = fax mode) */
    uint16_t table;          /* 1 = compact cell table */
};

struct Geometry {
    std::string id; /* e.g. "standard-600-s300-c16-l48-full" */
    Design design;
    uint16_t chars = 0, lines = 0;
    uint32_t payload = 0;          /* bytes */
    std::string size;              /* "full" (the most that fits these lines) or "tiny" (1 byte) */
    uint32_t ecc = 20;             /* the level asked of the writer, the command's default */
    int dX = 0, dY = 0;            /* printer dots per cell */
    int widthPx = 0, heightPx = 0; /* the symbol bitmap */
};

/* Every geometry of the sweep, in a fixed order. */
std::vector<Geometry> SweepGeometries();

/* The writer's request for a geometry, as `dotweave encode --raw -c N -p X[xY] -s S
 * [--compact]` makes it; the caller attaches the payload. */
GridParams WriterRequest(const Geometry &g);

} // namespace sweep
