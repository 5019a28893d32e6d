// Running out of memory at any allocation gives an error or the right result, never a wrong path.

#include <string>

#include <gtest/gtest.h>
#include <yolxx/storage/Entry.h>
#include <yolxx/storage/FindDirectory.h>
#include <yolxx/storage/Path.h>
#include <yolxx/support/String.h>

#include "storage/StorageTestUtil.h"
#include "support/Alloc.h"

using storage_test::ScopedCurrentDirectory;
using storage_test::ScopedEnv;
using storage_test::TempTree;

namespace {

// Upper bound for nth, the number of the allocation to refuse. Rounds whose nth is not reached
// have to succeed with the right text.
const int kAttempts = 40;

TEST(StorageAllocFailure, ExpandingGivesTheRightTextOrNoMemory)
{
	TempTree tree;
	ScopedCurrentDirectory cd(tree.Root());
	// The directories a, b and c are not created, so the text is worked out without them: the dot
	// and the doubled and trailing slashes go.
	const std::string expected = tree / "a/b/c/leaf";
	int failures = 0;
	for (int nth = 1; nth <= kAttempts; nth++) {
		YString path;
		y_status_t status;
		{
			// The inner block ends the failure before the checks, which build strings of their
			// own.
			YolAllocFailure failing(nth);
			status = yol_path_expound(path, "a/./b//c/", "leaf", NULL);
		}
		if (status == Y_OK) {
			EXPECT_EQ(std::string(path.String()), expected) << nth;
		} else {
			EXPECT_EQ(status, Y_NO_MEMORY) << nth;
			failures++;
		}
	}
	// Guards against a loop in which no allocation was refused at all.
	EXPECT_GT(failures, 0);
}

TEST(StorageAllocFailure, PathsAndEntriesKeepRightTexts)
{
	TempTree tree;
	tree.MakeDirectory("a");
	const std::string expected = tree / "a";
	for (int nth = 1; nth <= kAttempts; nth++) {
		SCOPED_TRACE(nth);
		YPath path("/before");
		YEntry entry;
		y_status_t pathStatus;
		y_status_t entryStatus;
		{
			// One count runs across both calls, so small values of nth hit the path and larger
			// ones can reach the entry.
			YolAllocFailure failing(nth);
			pathStatus = path.SetTo(tree.Root().c_str(), "a", true);
			entryStatus = entry.SetTo((tree.Root() + "//a/").c_str());
		}
		if (pathStatus == Y_OK) {
			EXPECT_EQ(std::string(path.Path()), expected);
		} else {
			EXPECT_EQ(pathStatus, Y_NO_MEMORY);
			// A failed SetTo leaves the path with its old text, whereas the entry below ends up
			// uninitialised.
			EXPECT_STREQ(path.Path(), "/before");
		}
		if (entryStatus == Y_OK) {
			YPath entryPath;
			ASSERT_EQ(entry.GetPath(&entryPath), Y_OK);
			EXPECT_EQ(std::string(entryPath.Path()), expected);
		} else {
			EXPECT_EQ(entryStatus, Y_NO_MEMORY);
			EXPECT_EQ(entry.InitCheck(), Y_NO_INIT);
		}
	}
}

TEST(StorageAllocFailure, StandardDirectoriesAreRightOrRefused)
{
	TempTree tree;
	// Ties the expected directory to the temporary tree instead of the home of whoever runs the
	// test.
	ScopedEnv home("HOME", tree.Root().c_str());
	for (int nth = 1; nth <= kAttempts; nth++) {
		YPath path("/before");
		y_status_t status;
		{
			YolAllocFailure failing(nth);
			status = y_find_directory(Y_USER_BIN_DIRECTORY, &path);
		}
		if (status == Y_OK) {
			EXPECT_EQ(std::string(path.Path()), tree / ".local/bin") << nth;
		} else {
			// Here the refusal is reported as the general Y_ERROR, not as Y_NO_MEMORY like in the
			// tests above.
			EXPECT_EQ(status, Y_ERROR) << nth;
			EXPECT_STREQ(path.Path(), "/before") << nth;
		}
	}
}

}  // namespace
