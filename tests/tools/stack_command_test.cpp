/* decode of a stack of pages holding several documents, and the split read: the pages read
 * into part files by separate runs, the documents put together by assemble. A stack of a
 * single-symbol document and two in parts, shuffled with a blank page and a page of text. */
#include "document/part_file.h"
#include "tests/support/random_bytes.h"
#include "tests/tools/tool_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace {

/* A4 less 3 inches each side and 4.5 inches top and bottom: symbols of about 4,000 bytes. */
const std::string kSmallSheet = " --left 300 --top 450";
// The text page is drawn with this font file. Where it is not installed, SetUp fails and so does
// each test of the fixture.
const std::string kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class StackCommand : public dw::test::ToolFixture {
protected:
    void SetUp() override {
        // A fatal failure inside the base SetUp returns from that function alone. The wrapper
        // stops here too, before files are written under a folder that may not exist.
        ASSERT_NO_FATAL_FAILURE(ToolFixture::SetUp());
        Write("key.txt", dw::test::RandomBytes(500, 1));
        Write("contract.pdf", dw::test::RandomBytes(10000, 2));
        Write("notes.odt", dw::test::RandomBytes(7000, 3));
        ASSERT_EQ(Run(Tool() + " encode key.txt -o key.png"), 0);
        ASSERT_EQ(Run(Tool() + " encode contract.pdf -o contract.png" + kSmallSheet), 0);
        ASSERT_EQ(Run(Tool() + " encode notes.odt -o notes.png" + kSmallSheet), 0);
        // The tests below count on these part numbers. At about 4,000 bytes a symbol, 10000 bytes
        // take three parts and 7000 take two.
        ASSERT_TRUE(Exists("contract-3.png") && !Exists("contract-4.png") && Exists("notes-2.png"));
        ASSERT_EQ(Run("gm convert -size 600x600 xc:white blank.png"), 0);
        ASSERT_EQ(Run("gm convert -size 1200x500 xc:white -fill black -font " + kFont +
                      " -pointsize 36 -draw \"text 40,80 'Dear reader, the documents of this box'\""
                      " -draw \"text 40,160 'are kept on paper, one symbol to a page.'\" text.png"),
                  0);
        // The folder exists before decode runs, so -o out names a folder that takes several
        // documents under their stored names.
        std::filesystem::create_directory(dir + "/out");
    }
    // Each name is preceded by a space, so the list can follow a command directly. Names are not
    // quoted and must hold no spaces or shell characters.
    std::string Pages(const std::vector<std::string> &names) const {
        std::string list;
        for (const std::string &name : names) list += " " + name;
        return list;
    }
    // Text that is not valid JSON makes parse throw, which fails the running test.
    nlohmann::json Json(const std::string &name) { return nlohmann::json::parse(Text(name)); }
    /* The document of the JSON whose pages include `page`. */
    static nlohmann::json DocumentOn(const nlohmann::json &json, const std::string &page) {
        for (const auto &document : json["documents"])
            for (const auto &on : document["pages"])
                if (on == page) return document;
        // ADD_FAILURE does not leave the function, so the caller goes on with a null value.
        ADD_FAILURE() << "no document on " << page << ": " << json;
        return {};
    }
    // Compares each decoded file with the source of the same name in the test folder. A file that
    // is missing reads as empty and so differs from its nonempty source. Extra files in the folder
    // go unnoticed, so tests check those themselves.
    void ExpectWritten(const std::string &folder, const std::vector<std::string> &names) {
        for (const std::string &name : names) EXPECT_EQ(Read(folder + "/" + name), Read(name)) << name;
    }

    // The order is part of what the tests expect: contract.pdf is met first, then notes.odt, then
    // key.txt, and the parts of contract.pdf come as 2, 3, 1. Changing it changes the expected
    // documents, pages and skipped lists.
    const std::vector<std::string> shuffled = {"contract-2.png", "blank.png",      "notes-2.png", "key.png",
                                               "contract-3.png", "text.png",       "notes-1.png", "contract-1.png"};
};

TEST_F(StackCommand, EveryWholeDocumentOfAShuffledStackIsWritten) {
    ASSERT_EQ(Run(Tool() + " decode" + Pages(shuffled) + " -o out --json > stack.json"), 0) << Text("stderr");
    ExpectWritten("out", {"key.txt", "contract.pdf", "notes.odt"});
    const nlohmann::json json = Json("stack.json");
    EXPECT_EQ(json["exit"], 0);
    EXPECT_EQ(json["text"], "3 of 3 documents written");
    // An assertion rather than an expectation, because the lines below index into the array.
    ASSERT_EQ(json["documents"].size(), 3u);
    EXPECT_EQ(json["documents"][0]["name"], "contract.pdf") << "in the order first seen";
    EXPECT_EQ(json["documents"][0]["parts"], 3);
    // Pages are listed in the order given to the command, not by part number.
    EXPECT_EQ(json["documents"][0]["pages"], nlohmann::json({"contract-2.png", "contract-3.png", "contract-1.png"}));
    EXPECT_EQ(json["documents"][2]["name"], "key.txt");
    EXPECT_FALSE(json["documents"][2].contains("parts")) << "a single symbol";
    for (const auto &document : json["documents"]) EXPECT_EQ(document["outcome"], "written") << document;
    ASSERT_EQ(json["skipped"].size(), 2u);
    EXPECT_EQ(json["skipped"][0]["input"], "blank.png");
    EXPECT_EQ(json["skipped"][1]["input"], "text.png");
    EXPECT_NE(json["skipped"][1]["text"].get<std::string>().find("holds text"), std::string::npos) << json;
    /* without --json, the same said on standard error */
    ASSERT_EQ(Run("rm out/* && " + Tool() + " decode" + Pages(shuffled) + " -o out"), 0);
    const std::string said = Text("stderr");
    EXPECT_NE(said.find("dotweave decode: blank.png: no symbol found on the page"), std::string::npos) << said;
    // One search across three lines, so it also proves their order and that nothing is printed
    // between them.
    EXPECT_NE(said.find("out/contract.pdf: 10000 bytes\nout/notes.odt: 7000 bytes\nout/key.txt: 500 bytes"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("dotweave decode: 3 of 3 documents written"), std::string::npos) << said;
}

TEST_F(StackCommand, APartRemovedWritesTheOthersAndTheExitSaysSome) {
    std::vector<std::string> pages = shuffled;
    std::erase(pages, "contract-2.png");
    // Exit 18 tells that some documents were written and others not; 0 is kept for a run in which
    // each document found came out.
    ASSERT_EQ(Run(Tool() + " decode" + Pages(pages) + " -o out --json > some.json"), 18);
    ExpectWritten("out", {"key.txt", "notes.odt"});
    EXPECT_FALSE(Exists("out/contract.pdf"));
    const nlohmann::json json = Json("some.json");
    EXPECT_EQ(json["exit"], 18);
    EXPECT_EQ(json["result"], -30);
    EXPECT_EQ(json["text"], "2 of 3 documents written");
    // The entry is looked up by one of its pages, so the test does not depend on its place in the
    // array.
    const nlohmann::json contract = DocumentOn(json, "contract-1.png");
    EXPECT_EQ(contract["outcome"], "not written");
    EXPECT_EQ(contract["name"], "contract.pdf") << "its last part holds the name";
    EXPECT_EQ(contract["missing"], nlohmann::json({2}));
    EXPECT_EQ(contract["pages"], nlohmann::json({"contract-3.png", "contract-1.png"}));
    // The folder is emptied first because decode refuses to replace an existing file without
    // --overwrite.
    ASSERT_EQ(Run("rm out/* && " + Tool() + " decode" + Pages(pages) + " -o out"), 18);
    EXPECT_NE(Text("stderr").find("dotweave decode: contract.pdf: parts missing: 2 of 3; found on contract-3.png, "
                                  "contract-1.png; not written\n"),
              std::string::npos)
        << Text("stderr");
    /* the last part gone too: the name is not known yet, the document is called by its id */
    std::erase(pages, "contract-3.png");
    ASSERT_EQ(Run("rm out/* && " + Tool() + " decode" + Pages(pages) + " -o out --json > id.json"), 18);
    // Of contract.pdf only contract-1.png is left, so the entry has an id but an empty name.
    const std::string id = DocumentOn(Json("id.json"), "contract-1.png")["id"];
    EXPECT_EQ(id.size(), 16u);
    EXPECT_EQ(DocumentOn(Json("id.json"), "contract-1.png")["name"], "");
    // Parts 2 and 3 are both missing in the --json run alone, so a match here shows that the
    // messages reach standard error with --json as well.
    EXPECT_NE(Text("stderr").find("the document " + id + ": parts missing: 2, 3 of 3"), std::string::npos);
    /* nothing of the one document given: its failure as before */
    EXPECT_EQ(Run(Tool() + " decode contract-1.png contract-3.png -o out"), 15);
    EXPECT_NE(Text("stderr").find("dotweave decode: parts missing: 2 of 3; nothing written\n"), std::string::npos);
}

TEST_F(StackCommand, TwoDocumentsOfOneNameNeverOverwriteEachOther) {
    std::filesystem::create_directories(dir + "/a");
    std::filesystem::create_directories(dir + "/b");
    // The two documents share a stored name but differ in length, 900 and 800 bytes, so the
    // messages below tell which one went where.
    Write("a/doc.bin", dw::test::RandomBytes(900, 4));
    Write("b/doc.bin", dw::test::RandomBytes(800, 5));
    Write("out/doc-2.bin", {1, 2, 3}); /* a file from before, which the second name avoids */
    ASSERT_EQ(Run(Tool() + " encode a/doc.bin -o a.png"), 0);
    ASSERT_EQ(Run(Tool() + " encode b/doc.bin -o b.png"), 0);
    // The first document takes doc.bin. The second finds that name used and doc-2.bin already on
    // disk, so it becomes doc-3.bin. The repeated a.png adds no third document.
    ASSERT_EQ(Run(Tool() + " decode a.png b.png a.png -o out --json > names.json"), 0) << Text("stderr");
    EXPECT_EQ(Read("out/doc.bin"), Read("a/doc.bin"));
    EXPECT_EQ(Read("out/doc-3.bin"), Read("b/doc.bin"));
    EXPECT_EQ(Read("out/doc-2.bin"), (std::vector<uint8_t>{1, 2, 3}));
    const nlohmann::json json = Json("names.json");
    ASSERT_EQ(json["documents"].size(), 2u) << "the copy of a.png is one document";
    EXPECT_EQ(json["documents"][0]["renamed"], false);
    // A renamed document keeps its stored name in name, while file tells where it really went.
    EXPECT_EQ(json["documents"][1]["renamed"], true);
    EXPECT_EQ(json["documents"][1]["file"], "out/doc-3.bin");
    EXPECT_EQ(json["documents"][1]["name"], "doc.bin");
    // The order is reversed and doc-2.bin is still there, so now b takes doc.bin and a, the
    // 900-byte one, gets doc-3.bin.
    ASSERT_EQ(Run("rm out/doc.bin out/doc-3.bin && " + Tool() + " decode b.png a.png -o out"), 0);
    EXPECT_NE(Text("stderr").find("out/doc-3.bin: 900 bytes, stored as doc.bin, a name another document has here"),
              std::string::npos)
        << Text("stderr");
    /* a file from an earlier run is replaced only with --overwrite, as for one document */
    EXPECT_EQ(Run(Tool() + " decode b.png a.png key.png -o out"), 18);
    EXPECT_NE(Text("stderr").find("doc.bin: cannot write doc.bin in out: File exists (use --overwrite"),
              std::string::npos);
    EXPECT_EQ(Read("out/doc-4.bin"), Read("a/doc.bin")) << "the second of the name, under a free one";
    EXPECT_EQ(Read("out/key.txt"), Read("key.txt"));
}

TEST_F(StackCommand, ThePagesReadInThreeRunsAndAssembledGiveTheSameDocuments) {
    // The same eight pages as shuffled, split so that the three parts of contract.pdf land in
    // three different folders and no single run can put it together.
    const std::vector<std::vector<std::string>> thirds = {
        {"contract-2.png", "blank.png", "notes-2.png"}, {"key.png", "contract-3.png"}, {"text.png", "notes-1.png", "contract-1.png"}};
    for (size_t k = 0; k < thirds.size(); ++k)
        ASSERT_EQ(Run(Tool() + " decode --parts-out parts-" + std::to_string(k) + Pages(thirds[k])), 0) << k;
    EXPECT_FALSE(Exists("contract.pdf.dwpart"));
    size_t files = 0;
    // The search covers the whole test folder, so a part file written in the wrong place would be
    // counted too. Expected are 1 for key.txt, 3 for contract.pdf and 2 for notes.odt.
    for (const auto &entry : std::filesystem::recursive_directory_iterator(dir))
        files += entry.path().extension() == dw::kPartFileExtension;
    EXPECT_EQ(files, 6u) << "one part file a symbol";
    ASSERT_EQ(Run(Tool() + " assemble parts-0 parts-1 parts-2 -o out --json > assembled.json"), 0) << Text("stderr");
    ExpectWritten("out", {"key.txt", "contract.pdf", "notes.odt"});
    const nlohmann::json assembled = Json("assembled.json");
    EXPECT_EQ(assembled["text"], "3 of 3 documents written");
    std::string contract;
    for (const auto &document : assembled["documents"])
        if (document["name"] == "contract.pdf") contract = document["id"];
    // The id becomes part of file names in the commands and messages below, so the test stops here
    // if it was not found.
    ASSERT_EQ(contract.size(), 16u) << assembled;
    /* part files missing: the other documents written, the rest reported */
    ASSERT_EQ(Run("rm out/* parts-1/*-whole.dwpart"), 0);
    EXPECT_EQ(Run(Tool() + " assemble parts-2 parts-0 parts-1 -o out"), 0) << "two whole documents, nothing else";
    // contract-1.png was read in the third run, so its part file is in parts-2. The file name
    // carries the part number in five digits, counted from 1.
    ASSERT_EQ(Run("rm out/* parts-2/" + contract + "-00001.dwpart"), 0);
    EXPECT_EQ(Run(Tool() + " assemble parts-0 parts-1 parts-2 -o out"), 18);
    EXPECT_NE(Text("stderr").find("contract.pdf: parts missing: 1 of 3; found on parts-0/" + contract +
                                  "-00002.dwpart, parts-1/" + contract + "-00003.dwpart; not written"),
              std::string::npos)
        << Text("stderr");
    EXPECT_EQ(Read("out/notes.odt"), Read("notes.odt"));
}

TEST_F(StackCommand, AForgedOrDamagedPartFileIsRefusedByItsName) {
    ASSERT_EQ(Run(Tool() + " decode --parts-out parts" + Pages(shuffled)), 0) << Text("stderr");
    // Despite its name the list takes the numbered files of both documents in parts, 3 + 2 = 5.
    // The filter leaves out key.txt, whose file ends in -whole.
    std::vector<std::string> contract;
    for (const auto &entry : std::filesystem::directory_iterator(dir + "/parts"))
        if (entry.path().filename().string().find("-0000") != std::string::npos) contract.push_back(entry.path());
    ASSERT_EQ(contract.size(), 5u);
    // Directory order is unspecified. Sorted, the first entry is part 1 of whichever document has
    // the lower id, which may be notes.odt.
    std::sort(contract.begin(), contract.end());
    // Strips the test folder and its slash, giving the relative path that assemble prints.
    const std::string damaged = contract[0].substr(dir.size() + 1);
    std::vector<uint8_t> bytes = Read(damaged);
    // The changed bit lies in the payload, past the header, so the stored checksum stays as it was
    // and no longer matches.
    bytes[dw::kPartFileHeaderBytes + 10] ^= 1;
    Write(damaged, bytes);
    EXPECT_EQ(Run(Tool() + " assemble parts -o out"), 18);
    EXPECT_NE(Text("stderr").find(damaged + ": a damaged part file (its payload does not match its checksum)"),
              std::string::npos)
        << Text("stderr");

    /* a forged one, its checksum right: a part number past the count */
    std::vector<uint8_t> payload(bytes.begin() + dw::kPartFileHeaderBytes, bytes.end());
    payload[10] ^= 1; /* the damage undone */
    // The part number sits 8 bytes into the last 80 bytes of the payload. 9 is past the count of
    // either document, 3 or 2.
    payload[payload.size() - 80 + 8] = 9;
    Write("forged.dwpart", dw::PartFileBytes(payload));
    // The message about the damaged file is still in stderr, and the documents already written
    // would block the next run.
    ASSERT_EQ(Run("rm -f stderr out/*"), 0);
    EXPECT_EQ(Run(Tool() + " assemble forged.dwpart parts -o out/ --json > forged.json"), 18);
    EXPECT_NE(Text("stderr").find("forged.dwpart: a part of a document whose description does not hold together"),
              std::string::npos)
        << Text("stderr");
    // forged.dwpart is given before the folder, so it is the first input skipped. The damaged file
    // in parts is still there as well.
    EXPECT_EQ(Json("forged.json")["skipped"][0]["input"], "forged.dwpart");
    /* the slice changed and the checksum made to match: the document fails its hash, its files named */
    payload[payload.size() - 80 + 8] = bytes[bytes.size() - 80 + 8];
    payload[20] ^= 0x55;
    // Replaces the damaged file. Checksum and part number now both agree, so the change shows only
    // when the joined document is checked against its hash.
    Write(damaged, dw::PartFileBytes(payload));
    ASSERT_EQ(Run("rm out/*"), 0);
    EXPECT_EQ(Run(Tool() + " assemble parts -o out"), 18);
    EXPECT_NE(Text("stderr").find("the parts put together do not match their length and hash; found on " + damaged),
              std::string::npos)
        << Text("stderr");
    // An input that does not exist gives 3, apart from the 18 for inputs that were read but not
    // all usable.
    EXPECT_EQ(Run(Tool() + " assemble nothing-here -o out"), 3);
}

TEST_F(StackCommand, TheReadsOptionsAreChecked) {
    // 0 and 63 lie just below the lowest values allowed, and 2x shows that a number with trailing
    // characters is refused rather than read as 2.
    const struct {
        const char *arguments;
        const char *says;
    } cases[] = {
        {" --workers 0 key.png", "--workers takes a number from 1 to 1024, not '0'"},
        {" --workers 2x key.png", "--workers takes a number from 1 to 1024, not '2x'"},
        {" --memory-budget 63 key.png", "--memory-budget takes a number from 64 to 1048576, not '63'"},
        {" --parts-out p -o out key.png", "--parts-out takes neither -o, --raw nor --debug-image"},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(Run("rm -f stderr"), 0);
        EXPECT_EQ(Run(Tool() + " decode" + c.arguments), 2) << c.arguments;
        EXPECT_NE(Text("stderr").find(c.says), std::string::npos) << Text("stderr");
    }
    // The lowest values allowed must still read the whole stack, not merely be accepted.
    ASSERT_EQ(Run(Tool() + " decode --workers 1 --memory-budget 64" + Pages(shuffled) + " -o out"), 0);
    ExpectWritten("out", {"key.txt", "contract.pdf", "notes.odt"});
    // The name after -o is a file, which cannot take three documents, so this is a usage error
    // with exit 2.
    EXPECT_EQ(Run(Tool() + " decode" + Pages(shuffled) + " -o out/one-file.bin"), 2);
    EXPECT_NE(Text("stderr").find("the pages hold 3 documents; -o names one file: give a folder for them"),
              std::string::npos);
}

} // namespace
