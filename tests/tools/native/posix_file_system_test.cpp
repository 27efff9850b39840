// The native program's file system (file_system_posix.cpp) on real files:
// a folder listed in the order the Windows program sees under Wine, links
// followed, names that are no UTF-8 kept; files read only at the size
// listed, written new without overwriting, and the library's partial file
// gone whatever fails.

#include "tools/picture_library/platform/file_system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/native/scratch_folder.h"
#include "tools/picture_library/support/utf16_text.h"

namespace {

using picture_library::Utf16FromUtf8;
using tools_native_test::Exists;
using tools_native_test::FileBytes;
using tools_native_test::PutFile;
using tools_native_test::ScratchFolder;

// Bytes that are no UTF-8 must go through the conversion under test's own mapping: 0xFF becomes
// the unit 0xDCFF, and a wide literal here holds code points, not units.
std::wstring W(const std::string& utf8)
{
    return Utf16FromUtf8(utf8);
}

// Wine 8 lists a folder by its names upper-cased unit by unit, then by the
// units themselves (seen from the Windows program's listing of these very
// names); the file system's own order is another.
TEST(PosixFileSystem, FolderIsListedInWinesOrder)
{
    ScratchFolder scratch;
    const char* const kCreated[] = {"zz.gif", "Zb.gif", "aC", "ZA.gif", "aB.gif", "_x.gif", "Ab.gif",
                                    "ab.gif", "AB.gif", "ab0.gif", "ab_.gif", "a b.gif", "ab.gif.gif", "\xC3\x84" "a.gif",
                                    "\xC3\xA4" "a.gif"};
    for (const char* pszName : kCreated) {
        if (std::string(pszName) == "aC")
            ASSERT_EQ(::mkdir((scratch.Native() + "/aC").c_str(), 0777), 0);
        else
            ASSERT_TRUE(PutFile(scratch.Native() + "/" + pszName, pszName));
    }
    std::vector<picture_library::FolderEntry> entries;
    ASSERT_TRUE(picture_library::ListFolder(scratch.Path(), &entries));
    std::vector<std::wstring> names;
    for (const picture_library::FolderEntry& entry : entries) {
        names.push_back(entry.name);
        EXPECT_EQ(entry.bFolder, entry.name == L"aC");
        if (!entry.bFolder) {
            EXPECT_EQ(entry.nBytes, picture_library::Utf8FromUtf16(entry.name).size());
        }
    }
    const std::vector<std::wstring> expected = {
        // A name that another begins with comes first: ab.gif, then ab.gif.gif.
        L"a b.gif", L"AB.gif", L"Ab.gif", L"aB.gif", L"ab.gif", L"ab.gif.gif", L"ab0.gif", L"ab_.gif", L"aC",
        L"ZA.gif", L"Zb.gif", L"zz.gif", L"_x.gif", W("\xC3\x84" "a.gif"), W("\xC3\xA4" "a.gif")};
    EXPECT_EQ(names, expected);
}

// What a link leads to, as Wine shows it (a link that leads nowhere not at
// all); a name that is no UTF-8 comes
// back to its own bytes, so the file can be read by the name listed.
TEST(PosixFileSystem, LinksAreFollowedAndNamesKeepTheirBytes)
{
    ScratchFolder scratch;
    const std::string folder = scratch.Native();
    ASSERT_EQ(::mkdir((folder + "/real").c_str(), 0777), 0);
    ASSERT_TRUE(PutFile(folder + "/real/\xFF.gif", "GIF89a"));
    ASSERT_EQ(::symlink("real", (folder + "/to-folder").c_str()), 0);
    ASSERT_EQ(::symlink("real/\xFF.gif", (folder + "/to-file.gif").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", (folder + "/dangling.gif").c_str()), 0);

    std::vector<picture_library::FolderEntry> entries;
    ASSERT_TRUE(picture_library::ListFolder(scratch.Path(), &entries));
    // A link that leads nowhere is not listed: Wine lists none.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, L"real");
    EXPECT_TRUE(entries[0].bFolder);
    EXPECT_EQ(entries[1].name, L"to-file.gif");
    EXPECT_EQ(entries[1].nBytes, 6u);
    EXPECT_EQ(entries[2].name, L"to-folder");
    EXPECT_TRUE(entries[2].bFolder);

    std::vector<picture_library::FolderEntry> inside;
    ASSERT_TRUE(picture_library::ListFolder(picture_library::PathInFolder(scratch.Path(), L"real"), &inside));
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].name, W("\xFF.gif"));
    const std::wstring path = picture_library::PathInFolder(picture_library::PathInFolder(scratch.Path(), L"real"),
                                                            inside[0].name);
    EXPECT_EQ(picture_library::Utf8FromUtf16(path), folder + "/real/\xFF.gif");
    unsigned char buffer[6] = {};
    EXPECT_EQ(picture_library::ReadFileOfSize(path, buffer, sizeof(buffer)), picture_library::ReadResult::Read);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), 6), "GIF89a");

    EXPECT_EQ(picture_library::InfoOf(W(folder + "/to-folder")).kind, picture_library::PathKind::Folder);
    EXPECT_EQ(picture_library::InfoOf(W(folder + "/dangling.gif")).kind, picture_library::PathKind::Missing);
    EXPECT_FALSE(picture_library::ListFolder(W(folder + "/missing"), &entries));
}

// The caller passes the size it saw in the listing, and a file of any other size is refused in
// either direction. A folder counts as another size, while a path that is gone counts as
// unreadable.
TEST(PosixFileSystem, FileIsReadOnlyAtTheSizeListed)
{
    ScratchFolder scratch;
    const std::string file = scratch.Native() + "/U+4E00.gif";
    ASSERT_TRUE(PutFile(file, "GIF89a-picture"));
    struct Case {
        const char* name;
        std::string path;
        size_t nExpected;
        picture_library::ReadResult result;
    };
    // columns: name, path, size listed, result
    const Case cases[] = {
        {"its size", file, 14, picture_library::ReadResult::Read},
        {"grown since", file, 13, picture_library::ReadResult::OtherSize},
        {"shrunk since", file, 15, picture_library::ReadResult::OtherSize},
        {"a folder", scratch.Native(), 14, picture_library::ReadResult::OtherSize},
        {"gone", file + ".gone", 14, picture_library::ReadResult::CannotRead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer is exactly the size listed, and its filler 0xEE occurs nowhere in the file,
        // so bytes left unread would show in the comparison.
        std::vector<unsigned char> buffer(c.nExpected, 0xEE);
        EXPECT_EQ(picture_library::ReadFileOfSize(W(c.path), buffer.data(), buffer.size()), c.result);
        if (c.result == picture_library::ReadResult::Read) {
            EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "GIF89a-picture");
        }
    }
    std::vector<unsigned char> start;
    ASSERT_TRUE(picture_library::ReadFileStart(W(file), 6, &start));
    EXPECT_EQ(std::string(start.begin(), start.end()), "GIF89a");
    // The size given here is an upper limit, not a demand: the largest possible one yields the 14
    // bytes there are. They replace the 6 from the call before instead of following them.
    ASSERT_TRUE(picture_library::ReadFileStart(W(file), SIZE_MAX, &start));
    EXPECT_EQ(start.size(), 14u);
}

TEST(PosixFileSystem, NewFileNeverOverwrites)
{
    ScratchFolder scratch;
    const std::string file = scratch.Native() + "/U+0041.gif";
    const unsigned char bytes[] = {'n', 'e', 'w'};
    EXPECT_TRUE(picture_library::WriteNewFile(W(file), bytes, sizeof(bytes)));
    EXPECT_EQ(FileBytes(file), "new");
    // The content is changed first, because a second write of the same bytes over "new" could not
    // be told from no write.
    ASSERT_TRUE(PutFile(file, "kept"));
    EXPECT_FALSE(picture_library::WriteNewFile(W(file), bytes, sizeof(bytes)));
    EXPECT_EQ(FileBytes(file), "kept");
    // A missing parent folder is not created on the way; the write fails.
    EXPECT_FALSE(picture_library::WriteNewFile(W(scratch.Native() + "/missing/U+0041.gif"), bytes, sizeof(bytes)));

    EXPECT_TRUE(picture_library::MakeFolder(W(scratch.Native() + "/U+00xx")));
    EXPECT_FALSE(picture_library::MakeFolder(W(scratch.Native() + "/U+00xx")));
    picture_library::RemoveFile(W(file));
    picture_library::RemoveEmptyFolder(W(scratch.Native() + "/U+00xx"));
    EXPECT_FALSE(Exists(file));
    EXPECT_FALSE(Exists(scratch.Native() + "/U+00xx"));
}

// The library is written beside itself in a file made new and moved over,
// only while the library is as the build found it; whatever fails, the
// partial file is gone (or, when it was another's, untouched), the library
// as it was, and the system's reason given.
TEST(PosixFileSystem, LibraryReplacedWholeOrLeftAsItWas)
{
    ScratchFolder scratch;
    const std::string folder = scratch.Native();
    ASSERT_TRUE(PutFile(folder + "/old.dll", "old library"));
    ASSERT_TRUE(PutFile(folder + "/taken.dll", "taken's library"));
    ASSERT_TRUE(PutFile(folder + "/taken.dll.partial", "another build's partial file"));
    ASSERT_TRUE(PutFile(folder + "/victim.gif", "a picture"));
    ASSERT_TRUE(PutFile(folder + "/linked.dll", "linked's library"));
    ASSERT_EQ(::symlink((folder + "/victim.gif").c_str(), (folder + "/linked.dll.partial").c_str()), 0);
    ASSERT_TRUE(PutFile(folder + "/raced.dll", "the first build's library"));
    ASSERT_EQ(::mkdir((folder + "/a-folder.dll").c_str(), 0777), 0);
    ASSERT_TRUE(PutFile(folder + "/a-folder.dll/inside", "keeps the folder from being replaced"));
    // The stamps taken as each build began: raced.dll was written after its
    // build began (it did not exist then).
    const picture_library::FileStamp raceStart = picture_library::StampOf(W(folder + "/raced-missing.dll"));
    struct Case {
        const char* name;
        std::string path;
        bool bStampedMissing;  // the build began before the library was there
        picture_library::ReplaceResult result;
        std::string after;         // what path holds afterwards
        std::string partialAfter;  // what path + ".partial" holds afterwards ("": nothing)
    };
    using picture_library::ReplaceResult;
    // columns: name, library, stamped before it existed, result, its bytes afterwards, the partial's afterwards
    const Case cases[] = {
        {"a new library", folder + "/new.dll", false, ReplaceResult::Replaced, "new bytes", ""},
        {"over an old one", folder + "/old.dll", false, ReplaceResult::Replaced, "new bytes", ""},
        {"another build's partial file there", folder + "/taken.dll", false, ReplaceResult::CannotWrite,
         "taken's library", "another build's partial file"},
        {"the partial name a link to a picture", folder + "/linked.dll", false, ReplaceResult::CannotWrite,
         "linked's library", "a picture"},
        {"written by another build meanwhile", folder + "/raced.dll", true, ReplaceResult::ChangedMeanwhile,
         "the first build's library", ""},
        {"in a folder that is not there", folder + "/missing/new.dll", false, ReplaceResult::CannotWrite, "", ""},
        {"over a folder", folder + "/a-folder.dll", false, ReplaceResult::CannotReplace, "", ""},
    };
    const std::string bytes = "new bytes";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring reason;
        const picture_library::FileStamp before = c.bStampedMissing ? raceStart : picture_library::StampOf(W(c.path));
        EXPECT_EQ(picture_library::WriteReplacing(W(c.path), W(c.path + ".partial"),
                                                  reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                                  before, &reason),
                  c.result);
        EXPECT_EQ(FileBytes(c.path + ".partial"), c.partialAfter);
        EXPECT_EQ(FileBytes(c.path), c.after);
        const bool bSaysWhy = c.result == ReplaceResult::CannotWrite || c.result == ReplaceResult::CannotReplace;
        EXPECT_EQ(reason.empty(), !bSaysWhy) << picture_library::Utf8FromUtf16(reason);
    }
    EXPECT_EQ(FileBytes(folder + "/a-folder.dll/inside"), "keeps the folder from being replaced");
    EXPECT_EQ(FileBytes(folder + "/victim.gif"), "a picture");
}

// Files below the folder extract was given are reached without following a
// link in any part of their path, and a link in the way is told apart.
TEST(PosixFileSystem, FilesBelowAFolderNeverThroughALink)
{
    ScratchFolder scratch;
    const std::string root = scratch.Native() + "/out";
    const std::string elsewhere = scratch.Native() + "/elsewhere";
    ASSERT_EQ(::mkdir(root.c_str(), 0777), 0);
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0777), 0);
    ASSERT_EQ(::symlink(elsewhere.c_str(), (root + "/U+00xx").c_str()), 0);
    ASSERT_EQ(::symlink((elsewhere + "/target.gif").c_str(), (root + "/U+0042.gif").c_str()), 0);
    ASSERT_TRUE(PutFile(root + "/U+01xx", "a file"));
    const unsigned char bytes[] = {'G', 'I', 'F'};
    using picture_library::BelowResult;
    std::wstring reason;
    EXPECT_EQ(picture_library::MakeFolderBelow(W(root), L"U+00xx", &reason), BelowResult::Link);
    EXPECT_EQ(picture_library::MakeFolderBelow(W(root), L"U+01xx", &reason), BelowResult::NotFolder);
    EXPECT_EQ(picture_library::MakeFolderBelow(W(root), L"U+4Exx", &reason), BelowResult::Done);
    EXPECT_EQ(picture_library::MakeFolderBelow(W(root), L"U+4Exx", &reason), BelowResult::Exists);
    struct Case {
        const char* name;
        const wchar_t* subfolder;
        const wchar_t* file;
        BelowResult result;
    };
    // columns: name, subfolder, file, result
    const Case cases[] = {
        {"a block folder that is a link", L"U+00xx", L"U+0041.gif", BelowResult::Link},
        {"a file name that is a dangling link", L"", L"U+0042.gif", BelowResult::Link},
        {"a file where the block folder goes", L"U+01xx", L"U+0100.gif", BelowResult::NotFolder},
        {"a real block folder", L"U+4Exx", L"U+4E2D.gif", BelowResult::Done},
        {"the same file again", L"U+4Exx", L"U+4E2D.gif", BelowResult::Exists},
        {"in the folder itself", L"", L"U+0043.gif", BelowResult::Done},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(picture_library::WriteNewFileBelow(W(root), c.subfolder, c.file, bytes, sizeof(bytes), &reason),
                  c.result);
    }
    EXPECT_EQ(FileBytes(root + "/U+4Exx/U+4E2D.gif"), "GIF");
    EXPECT_EQ(FileBytes(root + "/U+0043.gif"), "GIF");
    EXPECT_FALSE(Exists(elsewhere + "/U+0041.gif"));
    EXPECT_FALSE(Exists(elsewhere + "/target.gif"));
}

}  // namespace
