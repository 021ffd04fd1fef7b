/* Decoded data through the trailer split, UnpackDocument and the safe writer, into a sandbox
 * that holds a link to a file outside it, a link to a directory outside it and an existing
 * file. After each input nothing outside the sandbox may have changed, no link may have been
 * followed, an existing file may be replaced only when asked, and nothing else may be left. */
#include "document/file_name.h"
#include "document/pack.h"
#include "document/safe_write.h"
#include "document/trailer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// Set once by LLVMFuzzerInitialize; sandbox and outside are siblings under root, so ../outside in
// a link leads out of the sandbox.
fs::path root, sandbox, outside;
const std::set<std::string> kPresent = {"existing", "filelink", "dirlink"};

void Fail(const char *why) {
    std::fprintf(stderr, "fuzz_unpack: %s\n", why);
    std::abort();
}

std::string Contents(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteContents(const fs::path &file, const std::string &text) { std::ofstream(file, std::ios::binary) << text; }

std::set<std::string> Entries(const fs::path &dir) {
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

/* The sandbox as every input finds it. */
void Restore() {
    // Entries returns a finished set, so the loop does not walk a directory it is changing. A name
    // goes if it is foreign or of the wrong kind: a regular file under filelink, left by a
    // replace, gives false != true and is removed.
    for (const std::string &name : Entries(sandbox))
        if (!kPresent.count(name) || fs::is_symlink(fs::symlink_status(sandbox / name)) != (name != "existing"))
            fs::remove(sandbox / name);
    // symlink_status looks at the link itself; a status that followed it would report on the
    // victim instead.
    if (!fs::exists(fs::symlink_status(sandbox / "filelink")))
        fs::create_symlink("../outside/victim", sandbox / "filelink");
    if (!fs::exists(fs::symlink_status(sandbox / "dirlink")))
        fs::create_directory_symlink("../outside", sandbox / "dirlink");
    // Comes after the loop, which has removed any link under this name; otherwise the write would
    // go through it.
    WriteContents(sandbox / "existing", "existing");
}

// Links are compared by their stored text, so one swapped for a link to elsewhere counts as
// changed.
bool Intact(const std::string &name) {
    const fs::path path = sandbox / name;
    if (name == "existing") return !fs::is_symlink(fs::symlink_status(path)) && Contents(path) == "existing";
    return fs::is_symlink(fs::symlink_status(path)) &&
           fs::read_symlink(path) == (name == "filelink" ? "../outside/victim" : "../outside");
}

int32_t Refuse(int, std::string *) { return 0; }

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // mkdtemp overwrites the X's in place, so the patterns are writable arrays; /tmp serves when
    // /dev/shm cannot be used.
    char pattern[] = "/dev/shm/fuzz_unpack.XXXXXX";
    char fallback[] = "/tmp/fuzz_unpack.XXXXXX";
    const char *made = mkdtemp(pattern);
    if (!made) made = mkdtemp(fallback);
    if (!made) Fail("no temporary directory");
    root = made;
    sandbox = root / "sandbox";
    outside = root / "outside";
    fs::create_directory(sandbox);
    fs::create_directory(outside);
    WriteContents(outside / "victim", "victim");
    Restore();
    // Runs at a normal exit only: after Fail the directory stays, as abort skips atexit handlers.
    std::atexit([] { fs::remove_all(root); });
    return 0;
}

/* Layout: u8 flags (bit 0: replace an existing file), then the decoded data. */
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    const bool replace = data[0] & 1;
    const std::span<const uint8_t> decoded(data + 1, size - 1);

    dw::DocumentTrailer trailer;
    std::span<const uint8_t> document;
    const int32_t split = dw::SplitDecoded(decoded, &trailer, &document);
    dw::UnpackedDocument unpacked;
    const int32_t result = dw::UnpackDocument(decoded, Refuse, nullptr, &unpacked);
    // Only a failed split must be matched. After a good split, UnpackDocument may still fail for a
    // reason of its own.
    if (split != DW_OK && result != split) Fail("UnpackDocument and SplitDecoded disagree on the trailer");
    if (result == DW_OK) {
        if (unpacked.fileName != trailer.fileName) Fail("another file name than the trailer's");
        // The four-iterator std::equal also compares lengths, so a shortened or lengthened
        // document fails.
        if (!unpacked.compressed && !unpacked.encrypted &&
            !std::equal(document.begin(), document.end(), unpacked.bytes.begin(), unpacked.bytes.end()))
            Fail("a plain document came back changed");
    }
    if (split != DW_OK) return 0;

    /* The writer guards itself: it is given every name a trailer can hold. */
    const std::string &name = trailer.fileName;
    // When unpacking fails, the split's raw document is written instead, so the writer is still
    // exercised with this name.
    const std::span<const uint8_t> bytes = result == DW_OK ? std::span<const uint8_t>(unpacked.bytes) : document;
    const int32_t written = dw::WriteDocumentFile(sandbox.string(), name, bytes, replace);

    if (Entries(root) != std::set<std::string>{"outside", "sandbox"}) Fail("an entry appeared beside the sandbox");
    if (Entries(outside) != std::set<std::string>{"victim"} || Contents(outside / "victim") != "victim")
        Fail("something outside the sandbox changed");
    if (!dw::IsPlainFileName(name) && written != DW_ERR_BAD_REQUEST) Fail("a name that is not plain was taken");
    std::set<std::string> expected = kPresent;
    if (written == DW_OK) {
        if (kPresent.count(name) && !replace) Fail("an existing entry was replaced without being asked");
        // lstat does not follow a link, so one left under this name fails S_ISREG; the mask 07777
        // also catches set-id and sticky bits.
        struct stat st {};
        if (lstat((sandbox / name).c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 07777) != 0600)
            Fail("the written document is not a regular file of mode 0600");
        // The cast matters where char is signed: byte 0xFF would be -1 against 255.
        const std::string text = Contents(sandbox / name);
        if (!std::equal(text.begin(), text.end(), bytes.begin(), bytes.end(),
                        [](char a, uint8_t b) { return uint8_t(a) == b; }))
            Fail("the written file does not hold the document");
        // Changes nothing for a replaced name already in kPresent.
        expected.insert(name);
    }
    for (const std::string &present : kPresent)
        if (!(written == DW_OK && present == name) && !Intact(present)) Fail("an existing entry changed");
    if (Entries(sandbox) != expected) Fail("the sandbox holds other entries than expected");
    // The earlier returns skip this because the writer has not run by then.
    Restore();
    return 0;
}
