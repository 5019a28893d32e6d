/*
 * Checks YFile against real files: which mode flags open, create or erase, how reads, writes and
 * seeks move the offset, and what a refused call leaves behind. Each test makes its own TempTree
 * and, where contents matter, closes the file and reads it back with read_all, or asks stat for
 * size and permission bits. Failures come back in two forms: calls that return a count or position
 * give -1, calls that return a status give an error code.
 */
#include <yolxx/storage/File.h>

#include <string.h>
#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>
#include <yolxx/storage/Directory.h>
#include <yolxx/storage/Entry.h>

#include "storage/StorageTestUtil.h"

using storage_test::ScopedCurrentDirectory;
using storage_test::TempTree;

namespace {

// Gives at most the first 256 bytes. A file that won't open, a failed read and an empty file all
// come back as an empty string, so a caller can't tell them apart.
std::string
read_all(const std::string &path)
{
	YFile file(path.c_str(), Y_READ_ONLY);
	char buffer[256];
	ssize_t length = file.Read(buffer, sizeof(buffer));
	return length > 0 ? std::string(buffer, length) : std::string();
}

TEST(File, OpenModesFollowTheirFlags)
{
	struct Case {
		const char *name;
		bool exists;
		uint32 mode;
		y_status_t status;
		const char *content;  // afterwards, when it succeeded
	};
	// Opening an existing file starts at offset 0 without shortening it, so three bytes written
	// over "oldold" leave "newold". Y_ERASE_FILE drops the old tail and leaves "new", and
	// Y_OPEN_AT_END starts at 6 and gives "oldoldnew". Y_FAIL_IF_EXISTS has an effect only
	// together with Y_CREATE_FILE.
	const Case cases[] = {
		{"read missing", false, Y_READ_ONLY, Y_FILE_ERROR, NULL},
		{"create missing", false, Y_WRITE_ONLY | Y_CREATE_FILE, Y_OK, "new"},
		{"create existing", true, Y_WRITE_ONLY | Y_CREATE_FILE, Y_OK, "newold"},
		{"exclusive missing", false, Y_WRITE_ONLY | Y_CREATE_FILE | Y_FAIL_IF_EXISTS, Y_OK, "new"},
		{"exclusive existing", true, Y_WRITE_ONLY | Y_CREATE_FILE | Y_FAIL_IF_EXISTS, Y_FILE_ERROR,
			NULL},
		{"fail-if-exists alone", true, Y_WRITE_ONLY | Y_FAIL_IF_EXISTS, Y_OK, "newold"},
		{"erase", true, Y_WRITE_ONLY | Y_ERASE_FILE, Y_OK, "new"},
		{"at end", true, Y_WRITE_ONLY | Y_OPEN_AT_END, Y_OK, "oldoldnew"},
		{"read-write wins", true, Y_READ_WRITE | Y_WRITE_ONLY, Y_OK, "newold"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		TempTree tree;
		std::string path = tree / "file";
		if (c.exists)
			tree.WriteFile("file", "oldold");
		YFile file;
		EXPECT_EQ(file.SetTo(path.c_str(), c.mode), c.status);
		// Failing rows carry a NULL content, which must not reach the string comparison at the end
		// of the loop.
		if (c.status != Y_OK) {
			EXPECT_EQ(file.InitCheck(), Y_NO_INIT);
			continue;
		}
		EXPECT_EQ(file.Write("new", 3), 3);
		file.Unset();
		EXPECT_EQ(read_all(path), c.content);
	}
}

TEST(File, CreatedFilesGetTheAccessBits)
{
	TempTree tree;
	// With the mask cleared, the requested bits reach the file unchanged. Under a mask of 022 the
	// 0070 row would come out as 0050.
	mode_t oldMask = umask(0);
	struct Case {
		uint32 access;
		mode_t bits;
	};
	const Case cases[] = {
		{Y_USER_READ, 0400},
		{Y_USER_WRITE | Y_USER_EXEC, 0300},
		{Y_GROUP_READ | Y_GROUP_WRITE | Y_GROUP_EXEC, 0070},
		{Y_OTHERS_READ | Y_OTHERS_WRITE | Y_OTHERS_EXEC, 0007},
		{Y_USER_READ | Y_GROUP_WRITE | Y_OTHERS_EXEC, 0421},
	};
	int i = 0;
	for (const Case &c : cases) {
		std::string path = tree / ("f" + std::to_string(i++));
		// Creating a file for writing works even with access 0400, because POSIX applies the new
		// mode to later opens only.
		YFile file(path.c_str(), Y_WRITE_ONLY | Y_CREATE_FILE, c.access);
		EXPECT_EQ(file.InitCheck(), Y_OK);
		struct stat st;
		ASSERT_EQ(stat(path.c_str(), &st), 0);
		// st_mode also holds the file type, so only the nine permission bits are compared.
		EXPECT_EQ(st.st_mode & 0777, c.bits) << path;
	}
	umask(oldMask);
}

TEST(File, ReadabilityAndWritabilityFollowTheMode)
{
	TempTree tree;
	std::string path = tree.WriteFile("file", "data");
	char buffer[8];

	YFile writeOnly(path.c_str(), Y_WRITE_ONLY);
	EXPECT_TRUE(writeOnly.IsWritable());
	// IsReadable gives true here although the mode forbids reading. The missing access shows only
	// when Read returns -1.
	EXPECT_TRUE(writeOnly.IsReadable());
	EXPECT_EQ(writeOnly.Read(buffer, sizeof(buffer)), -1);

	YFile readOnly(path.c_str(), Y_READ_ONLY);
	EXPECT_FALSE(readOnly.IsWritable());
	EXPECT_TRUE(readOnly.IsReadable());
	EXPECT_EQ(readOnly.Write("x", 1), -1);
	EXPECT_EQ(readOnly.WriteAt(0, "x", 1), -1);
	// A NULL buffer is refused without moving the offset, so the next Read still gets all four
	// bytes.
	EXPECT_EQ(readOnly.Read(NULL, 1), -1);
	EXPECT_EQ(readOnly.Read(buffer, sizeof(buffer)), 4);

	YFile none;
	EXPECT_FALSE(none.IsWritable());
	EXPECT_FALSE(none.IsReadable());
	EXPECT_EQ(none.Read(buffer, 1), -1);
	EXPECT_EQ(none.ReadAt(0, buffer, 1), -1);
	EXPECT_EQ(none.Write("x", 1), -1);
	EXPECT_EQ(none.Seek(0, Y_SEEK_SET), -1);
	EXPECT_EQ(none.Position(), -1);
	// SetSize returns a status and not a count, hence Y_BAD_VALUE where the calls above give -1.
	EXPECT_EQ(none.SetSize(1), Y_BAD_VALUE);
}

TEST(File, SeeksFromEachOrigin)
{
	TempTree tree;
	YFile file(tree.WriteFile("file", "0123456789").c_str(), Y_READ_WRITE);
	ASSERT_EQ(file.InitCheck(), Y_OK);
	struct Case {
		int64 offset;
		uint32 origin;
		int64 result;
	};
	// The rows run in order on one open file of ten bytes, and each starts where the one before
	// stopped: 4, then 4 + 2 = 6, then 6 - 1 = 5, then 10 - 1 = 9. Reordering them changes the
	// results of the Y_SEEK_CUR rows.
	const Case cases[] = {
		{4, Y_SEEK_SET, 4},
		{2, Y_SEEK_CUR, 6},
		{-1, Y_SEEK_CUR, 5},
		{-1, Y_SEEK_END, 9},
		{-1, Y_SEEK_SET, -1},
		{3, 7, 3},  // any other origin counts from the start
		{-20, Y_SEEK_END, -1},
		{100, Y_SEEK_SET, 100},
	};
	for (const Case &c : cases) {
		int64 before = file.Position();
		EXPECT_EQ(file.Seek(c.offset, c.origin), c.result) << c.offset << " from " << c.origin;
		// A refused seek must not move the offset. Going -20 from the end would land on 10 - 20 =
		// -10, so the position stays at the 3 of the row before.
		EXPECT_EQ(file.Position(), c.result >= 0 ? c.result : before);
	}
	char byte;
	EXPECT_EQ(file.Seek(-1, Y_SEEK_END), 9);
	EXPECT_EQ(file.Read(&byte, 1), 1);
	EXPECT_EQ(byte, '9');
}

TEST(File, ReadsAndWritesAtPositions)
{
	TempTree tree;
	std::string path = tree.WriteFile("file", "abcdef");
	YFile file(path.c_str(), Y_READ_WRITE);
	// One byte more than is read, and zeroed, so that "cde" is terminated for the string
	// comparison.
	char buffer[4] = {0};
	EXPECT_EQ(file.ReadAt(2, buffer, 3), 3);
	EXPECT_STREQ(buffer, "cde");
	// Unlike POSIX pread and pwrite, ReadAt and WriteAt move the offset to the end of what they
	// transferred: 2 + 3 = 5 here, 1 + 2 = 3 below.
	EXPECT_EQ(file.Position(), 5);
	EXPECT_EQ(file.WriteAt(1, "XY", 2), 2);
	EXPECT_EQ(file.Position(), 3);
	EXPECT_EQ(file.ReadAt(-1, buffer, 1), -1);
	EXPECT_EQ(file.WriteAt(-1, "z", 1), -1);
	EXPECT_EQ(file.WriteAt(0, NULL, 1), -1);
	// Reading past the end gives what is there.
	EXPECT_EQ(file.ReadAt(100, buffer, 3), 0);
	// The offset goes to the requested place even when no byte was there to read.
	EXPECT_EQ(file.Position(), 100);
	file.Unset();
	EXPECT_EQ(read_all(path), "aXYdef");
}

TEST(File, SetSizeTruncatesAndRewinds)
{
	TempTree tree;
	std::string path = tree / "file";
	YFile file(path.c_str(), Y_READ_WRITE | Y_CREATE_FILE);
	// Seeking past the end does not enlarge the file. It puts the offset at 100, so that the
	// rewind done by SetSize can be seen.
	EXPECT_EQ(file.Seek(100, Y_SEEK_SET), 100);
	EXPECT_EQ(file.SetSize(10), Y_OK);
	EXPECT_EQ(file.Position(), 0);
	struct stat st;
	ASSERT_EQ(stat(path.c_str(), &st), 0);
	EXPECT_EQ(st.st_size, 10);
	EXPECT_EQ(file.SetSize(-1), Y_BAD_VALUE);
	EXPECT_EQ(file.SetSize(0x7fffffffffffffffLL), Y_BAD_VALUE);
	EXPECT_EQ(file.SetSize(2), Y_OK);
	ASSERT_EQ(stat(path.c_str(), &st), 0);
	EXPECT_EQ(st.st_size, 2);

	YFile readOnly(path.c_str(), Y_READ_ONLY);
	// The size itself is acceptable, so the refusal comes from the read-only open and is
	// Y_FILE_ERROR, not Y_BAD_VALUE.
	EXPECT_EQ(readOnly.SetSize(1), Y_FILE_ERROR);
}

TEST(File, RefusesBadPathsAndKeepsTheOpenFile)
{
	TempTree tree;
	std::string path = tree.WriteFile("file", "kept");
	YFile file(path.c_str(), Y_READ_ONLY);
	// SetTo also takes a YEntry pointer, so a bare NULL would not say which overload is meant.
	EXPECT_EQ(file.SetTo((const char *)NULL, Y_READ_ONLY), Y_BAD_VALUE);
	EXPECT_EQ(file.SetTo("", Y_READ_ONLY), Y_BAD_VALUE);
	EXPECT_EQ(file.SetTo("/../x", Y_READ_ONLY), Y_BAD_VALUE);
	EXPECT_EQ(file.SetTo((tree / "missing").c_str(), Y_READ_ONLY), Y_FILE_ERROR);
	char buffer[4];
	// After four refusals the first file is still open at offset 0. YEntry behaves differently: a
	// failing SetTo leaves it unset.
	EXPECT_EQ(file.Read(buffer, 4), 4);
	EXPECT_EQ(std::string(buffer, 4), "kept");
}

TEST(File, OpensRelativePaths)
{
	TempTree tree;
	tree.WriteFile("file", "rel");
	ScopedCurrentDirectory cd(tree.Root());
	EXPECT_EQ(read_all("file"), "rel");
	EXPECT_EQ(read_all("./file"), "rel");
}

TEST(File, OpensThroughEntriesAndDirectories)
{
	TempTree tree;
	tree.WriteFile("file", "via");
	YEntry entry((tree / "file").c_str());
	YFile file(&entry, Y_READ_ONLY);
	EXPECT_EQ(file.InitCheck(), Y_OK);
	YEntry unset;
	EXPECT_EQ(file.SetTo(&unset, Y_READ_ONLY), Y_BAD_VALUE);
	EXPECT_EQ(file.SetTo((const YEntry *)NULL, Y_READ_ONLY), Y_BAD_VALUE);

	YDirectory dir(tree.Root().c_str());
	YFile inDir(&dir, "file", Y_READ_ONLY);
	char buffer[3];
	EXPECT_EQ(inDir.Read(buffer, 3), 3);
	EXPECT_EQ(std::string(buffer, 3), "via");
	// The name inside a directory must be relative. A leading slash is refused, not looked up from
	// the root.
	EXPECT_EQ(inDir.SetTo(&dir, "/file", Y_READ_ONLY), Y_BAD_VALUE);
	EXPECT_EQ(inDir.SetTo(&dir, NULL, Y_READ_ONLY), Y_BAD_VALUE);
	EXPECT_EQ(inDir.SetTo((const YDirectory *)NULL, "file", Y_READ_ONLY), Y_BAD_VALUE);
	YDirectory closed;
	EXPECT_EQ(inDir.SetTo(&closed, "file", Y_READ_ONLY), Y_BAD_VALUE);
	EXPECT_EQ(inDir.SetTo(&dir, "new", Y_WRITE_ONLY | Y_CREATE_FILE), Y_OK);
	EXPECT_TRUE(YEntry((tree / "new").c_str()).Exists());
}

TEST(File, CopiesShareTheOpenFile)
{
	TempTree tree;
	std::string path = tree.WriteFile("file", "");
	YFile file(path.c_str(), Y_READ_WRITE);
	YFile copy(file);
	ASSERT_EQ(copy.InitCheck(), Y_OK);
	EXPECT_TRUE(copy.IsWritable());
	EXPECT_EQ(copy.Write("ab", 2), 2);
	// A duplicate shares the offset.
	EXPECT_EQ(file.Position(), 2);
	// Closing one copy must leave the other usable, although both share one offset.
	copy.Unset();
	EXPECT_EQ(file.InitCheck(), Y_OK);

	// Copying an unset file onto an open one closes it; its mode comes along.
	YFile other(path.c_str(), Y_READ_ONLY);
	other = file;
	EXPECT_TRUE(other.IsWritable());
	other = YFile();
	EXPECT_EQ(other.InitCheck(), Y_NO_INIT);
	EXPECT_FALSE(other.IsWritable());
	YFile &same = file;  // self-assignment, past the compiler's warning
	file = same;
	EXPECT_EQ(file.InitCheck(), Y_OK);
	// The offset has survived the self-assignment, so "c" lands at 2, right after the "ab" written
	// through the copy.
	EXPECT_EQ(file.Write("c", 1), 1);
	file.Unset();
	EXPECT_EQ(read_all(path), "abc");
}

}  // namespace
