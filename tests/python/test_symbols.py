"""read_symbols: every symbol of a page with its frame, width, payload and part number."""
import math

import dotweave
from conftest import document_bytes


def test_the_scanned_symbol_is_found_where_the_channel_put_it(letter):
    symbols = dotweave.read_symbols(letter["scan"])
    assert len(symbols) == 1
    symbol = symbols[0]
    assert (symbol.page, symbol.part, symbol.parts, symbol.is_part) == (0, 0, 0, False)
    assert symbol.chars_per_line % 4 == 0 and 4 <= symbol.chars_per_line <= 84
    assert len(symbol.payload) > len(letter["data"]) >= 0
    # the channel's corners are of the symbol's outer edge, the reader's of its frame
    side = math.dist(letter["corners"][0], letter["corners"][1])
    for found, placed in zip(symbol.corners, letter["corners"]):
        assert math.dist(found, placed) < 0.05 * side, (symbol.corners, letter["corners"])


def test_every_part_of_a_sheet_of_parts_is_listed_once():
    data = document_bytes(30000, 9)
    sheets = dotweave.encode(data, name="parts.bin", width=250, height=250)
    assert sheets.parts > len(sheets)
    symbols = dotweave.read_symbols(list(sheets))
    assert sorted(s.part for s in symbols) == list(range(1, sheets.parts + 1))
    assert {s.parts for s in symbols} == {sheets.parts}
    assert [s.page for s in symbols] == sorted(s.page for s in symbols)
    arrays = list(sheets.arrays())
    for s in symbols:
        (tlx, tly), (trx, _), (brx, bry), (_, bly) = s.corners
        page = arrays[s.page]
        assert 0 <= tlx < trx < page.shape[1] and 0 <= tly < bly < page.shape[0]
        assert trx - tlx <= 2.5 * 600 + 10
        # the frame's line is within a few dots of the corner, the paper outside it white
        assert page[tly - 3:tly + 4, tlx - 3:tlx + 4].min() == 0
        assert page[tly - 20, tlx - 20] == 255
