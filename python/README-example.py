import os

import dotweave

# letter.txt onto A4 sheets: a PDF to print at actual size (or .ps, .tif, .png)
sheets = dotweave.encode("letter.txt", password="a long, unique passphrase")
sheets.save("letter.pdf")
print(f"{len(sheets)} sheet(s), {sheets.parts} symbol(s)")

# back from the pages: paths of scans, bytes of image files, PIL images or numpy
# arrays, in any order; here the sheets as they were rendered
try:
    document = dotweave.decode(list(sheets), password=lambda attempt: "a long, unique passphrase")
except dotweave.PartsMissing as e:
    raise SystemExit(f"scan the pages of parts {e.missing} too")
except dotweave.Error as e:
    raise SystemExit(f"{e.text} (result {e.code})")

with open("letter.txt", "rb") as original:
    assert document.data == original.read()
os.makedirs("restored", exist_ok=True)
print(document.save("restored"), len(document.data), "bytes")  # never replaces a file
