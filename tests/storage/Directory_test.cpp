/*
 * Exercises YDirectory on temporary trees: opening, stepping through entries, counting, following
 * links and the closed state. The helper walk steps through a directory with GetNextEntry and
 * sorts the results into paths and failure codes, and the tests compare both maps with what they
 * built. The directory keeps a read position that walk uses but does not reset, so a second full
 * walk needs Rewind or CountEntries first.
 */
#include <yolxx/storage/Directory.h>

#include <map>
#include <string>

#include <gtest/gtest.h>
#include <yolxx/storage/Entry.h>
#include <yolxx/storage/Path.h>

#include "storage/StorageTestUtil.h"

using storage_test::TempTree;

namespace {

// Walks the whole directory: the path of each entry handed out, and the failures met on the way.
struct Walk {
	// Counts instead of a plain set, so a file reached twice, directly and through a link, shows
	// as 2.
	std::map<std::string, int> paths;
	std::map<y_status_t, int> failures;
};

// Starts wherever the directory currently stands, not at its beginning.
Walk
walk(YDirectory &dir, bool traverse)
{
	Walk result;
	YEntry entry;
	// The limit keeps a directory that does not report its end from hanging the test.
	for (int i = 0; i < 100; i++) {
		y_status_t status = dir.GetNextEntry(&entry, traverse);
		if (status == Y_ENTRY_NOT_FOUND)
			break;
		if (status != Y_OK) {
			// A failed step must clear the entry left from the step before. The walk then goes on,
			// since a failure concerns one entry and not the directory.
			EXPECT_EQ(entry.InitCheck(), Y_NO_INIT);
			result.failures[status]++;
			continue;
		}
		YPath path;
		EXPECT_EQ(entry.GetPath(&path), Y_OK);
		result.paths[path.Path()]++;
	}
	return result;
}

TEST(Directory, EmptyDirectoryHasNoEntries)
{
	TempTree tree;
	YDirectory dir(tree.Root().c_str());
	ASSERT_EQ(dir.InitCheck(), Y_OK);
	EXPECT_EQ(dir.CountEntries(), 0);
	// Starts out valid, so the check after the call shows that reaching the end clears it.
	YEntry entry("/");
	EXPECT_EQ(dir.GetNextEntry(&entry), Y_ENTRY_NOT_FOUND);
	EXPECT_EQ(entry.InitCheck(), Y_NO_INIT);
	EXPECT_EQ(dir.GetNextEntry(NULL), Y_BAD_VALUE);
}

TEST(Directory, OpensOnlyExistingDirectories)
{
	TempTree tree;
	tree.WriteFile("file");
	tree.MakeDirectory("sub");
	struct Case {
		std::string path;
		y_status_t status;
	};
	// A plain file gets the same status as a missing path.
	const Case cases[] = {
		{tree / "file", Y_ENTRY_NOT_FOUND},
		{tree / "missing", Y_ENTRY_NOT_FOUND},
		{tree / "sub", Y_OK},
		{tree / "sub/../sub/", Y_OK},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.path);
		YDirectory dir;
		EXPECT_EQ(dir.SetTo(c.path.c_str()), c.status);
		EXPECT_EQ(dir.InitCheck(), c.status == Y_OK ? Y_OK : Y_NO_INIT);
	}

	YDirectory dir((tree / "sub").c_str());
	// Two failed calls on an open directory, one without a path and one naming a file.
	EXPECT_EQ(dir.SetTo(NULL), Y_BAD_VALUE);
	EXPECT_EQ(dir.SetTo((tree / "file").c_str()), Y_ENTRY_NOT_FOUND);
	// The previous directory stays open.
	YEntry entry;
	YPath path;
	ASSERT_EQ(dir.GetEntry(&entry), Y_OK);
	ASSERT_EQ(entry.GetPath(&path), Y_OK);
	EXPECT_EQ(std::string(path.Path()), tree / "sub");
}

TEST(Directory, WalksEntriesAndCountsThem)
{
	TempTree tree;
	tree.WriteFile("a");
	tree.WriteFile("b");
	tree.MakeDirectory("c");
	YDirectory dir(tree.Root().c_str());
	EXPECT_EQ(dir.CountEntries(), 3);

	Walk first = walk(dir, false);
	EXPECT_EQ(first.paths, (std::map<std::string, int>{{tree / "a", 1}, {tree / "b", 1}, {tree / "c", 1}}));
	EXPECT_TRUE(first.failures.empty());
	// Counting starts the walk again; so does Rewind.
	EXPECT_EQ(dir.CountEntries(), 3);
	EXPECT_EQ(walk(dir, false).paths.size(), 3u);
	// The walk before ran to the end, and the position stays there until something resets it.
	EXPECT_EQ(walk(dir, false).paths.size(), 0u);
	EXPECT_EQ(dir.Rewind(), Y_OK);
	EXPECT_EQ(walk(dir, false).paths.size(), 3u);
}

TEST(Directory, FollowsLinksWhenAsked)
{
	TempTree tree;
	tree.MakeDirectory("d");
	tree.WriteFile("d/a");
	tree.WriteFile("b");
	tree.MakeLink("d/relative", "a");
	tree.MakeLink("d/absolute", tree / "b");
	tree.MakeLink("d/dangling", "missing");
	tree.MakeLink("d/up", "../b");
	YDirectory dir((tree / "d").c_str());

	// Without following, links are listed under their own names. Only the dangling one fails.
	Walk plain = walk(dir, false);
	EXPECT_EQ(plain.paths, (std::map<std::string, int>{{tree / "d/a", 1}, {tree / "d/relative", 1},
		{tree / "d/absolute", 1}, {tree / "d/up", 1}}));
	// A link to nothing has no path.
	EXPECT_EQ(plain.failures, (std::map<y_status_t, int>{{Y_FILE_ERROR, 1}}));

	dir.Rewind();
	Walk followed = walk(dir, true);
	// File a is met as itself and through relative, file b through absolute and up, hence 2 each.
	// The links' own names no longer appear.
	EXPECT_EQ(followed.paths, (std::map<std::string, int>{{tree / "d/a", 2}, {tree / "b", 2}}));
	EXPECT_EQ(followed.failures, (std::map<y_status_t, int>{{Y_FILE_ERROR, 1}}));
}

TEST(Directory, RefusesLinkTargetsLongerThanItsBuffer)
{
	TempTree tree;
	tree.MakeDirectory("d");
	tree.WriteFile("d/ab");
	// The kernel walks through x and xx when it resolves the targets.
	tree.MakeDirectory("d/x");
	tree.MakeDirectory("d/xx");
	std::string fits;
	// 202 times 5 bytes is 1010, and the 14 bytes added below bring the target to exactly 1024.
	for (int i = 0; i < 202; i++)
		fits += "x/../";
	fits += "xx/../xx/../ab";  // 1024 bytes, the longest target read
	ASSERT_EQ(fits.size(), 1024u);
	tree.MakeLink("d/fits", fits);
	YDirectory dir((tree / "d").c_str());
	Walk followed = walk(dir, true);
	// The file ab is counted as itself and through the link, so the long target was read
	// completely.
	EXPECT_EQ(followed.paths, (std::map<std::string, int>{{tree / "d/ab", 2}, {tree / "d/x", 1}, {tree / "d/xx", 1}}));

	// A longer target is refused, not cut.
	tree.MakeLink("d/toolong", "x/../" + fits);
	dir.Rewind();
	followed = walk(dir, true);
	EXPECT_EQ(followed.paths, (std::map<std::string, int>{{tree / "d/ab", 2}, {tree / "d/x", 1}, {tree / "d/xx", 1}}));
	// The additional "x/../" makes 1029 bytes. The refusal costs just this one link, and the other
	// entries are still found.
	EXPECT_EQ(followed.failures, (std::map<y_status_t, int>{{Y_LINK_ERROR, 1}}));
}

TEST(Directory, ClosedDirectoryRefusesEverything)
{
	YDirectory dir;
	YEntry entry("/");
	EXPECT_EQ(dir.InitCheck(), Y_NO_INIT);
	EXPECT_EQ(dir.GetNextEntry(&entry), Y_FILE_ERROR);
	EXPECT_EQ(entry.InitCheck(), Y_NO_INIT);
	// Made valid again, because the failed call above cleared it and the next check would prove
	// nothing.
	entry.SetTo("/");
	EXPECT_EQ(dir.GetEntry(&entry), Y_FILE_ERROR);
	EXPECT_EQ(entry.InitCheck(), Y_NO_INIT);
	EXPECT_EQ(dir.GetEntry(NULL), Y_BAD_VALUE);
	// The count has no error code here: a closed directory gives 0, just like an empty one.
	EXPECT_EQ(dir.CountEntries(), 0);
	EXPECT_EQ(dir.Rewind(), Y_FILE_ERROR);

	ASSERT_EQ(dir.SetTo("/"), Y_OK);
	// Closing brings back the state of a directory that was not opened yet, with the same status
	// codes as above.
	dir.Unset();
	EXPECT_EQ(dir.InitCheck(), Y_NO_INIT);
	EXPECT_EQ(dir.Rewind(), Y_FILE_ERROR);
}

}  // namespace
