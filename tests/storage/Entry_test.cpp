/*
 * Checks how YEntry accepts a path, judges it and hands it back through YPath. The tests make real
 * files and links with TempTree and compare the returned text with paths built from its root,
 * which works because that root has been resolved and holds no links itself. A refused SetTo
 * reports its own cause, while InitCheck afterwards gives Y_NO_INIT whatever the cause was.
 */
#include <yolxx/storage/Entry.h>

#include <gtest/gtest.h>
#include <yolxx/storage/Path.h>

#include "storage/StorageTestUtil.h"

using storage_test::ScopedCurrentDirectory;
using storage_test::TempTree;

namespace {

TEST(Entry, NeedsAnExistingParentDirectoryOnly)
{
	TempTree tree;
	tree.WriteFile("file");
	struct Case {
		std::string path;
		y_status_t status;
		bool exists;
	};
	const Case cases[] = {
		{tree / "file", Y_OK, true},
		{tree / "missing", Y_OK, false},
		{tree.Root() + "//file/", Y_OK, true},
		{tree / "missing/child", Y_ENTRY_NOT_FOUND, false},
		{tree / "file/child", Y_ENTRY_NOT_FOUND, false},
		{"/", Y_OK, true},
		{"/../x", Y_BAD_VALUE, false},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.path);
		YEntry entry(c.path.c_str());
		// A constructor returns no status, so the Y_ENTRY_NOT_FOUND of "missing/child" shows up
		// here only as Y_NO_INIT.
		EXPECT_EQ(entry.InitCheck(), c.status == Y_OK ? Y_OK : Y_NO_INIT);
		EXPECT_EQ(entry.SetTo(c.path.c_str(), true), c.status);
		EXPECT_EQ(entry.Exists(), c.exists);
	}
	YEntry entry;
	EXPECT_EQ(entry.SetTo(NULL), Y_BAD_VALUE);
	EXPECT_EQ(entry.InitCheck(), Y_NO_INIT);
	EXPECT_FALSE(entry.Exists());
}

TEST(Entry, KeepsTheExpandedPathOfALink)
{
	TempTree tree;
	tree.WriteFile("target");
	tree.MakeLink("link", "target");
	YEntry entry((tree / "link").c_str(), true);
	YPath path;
	ASSERT_EQ(entry.GetPath(&path), Y_OK);
	// The entry answers with the link's own path, not with the path of "target", even though true
	// was passed.
	EXPECT_EQ(std::string(path.Path()), tree / "link");
}

TEST(Entry, ExpandsRelativePaths)
{
	TempTree tree;
	ScopedCurrentDirectory cd(tree.Root());
	YEntry entry("new");
	YPath path;
	ASSERT_EQ(entry.GetPath(&path), Y_OK);
	EXPECT_EQ(std::string(path.Path()), tree / "new");
	EXPECT_FALSE(entry.Exists());
}

TEST(Entry, GivesItsPath)
{
	YEntry entry;
	YPath path("/kept");
	EXPECT_EQ(entry.GetPath(NULL), Y_BAD_VALUE);
	EXPECT_EQ(entry.GetPath(&path), Y_NO_INIT);
	// The failed call has also cleared the caller's path, so "/kept" is gone.
	EXPECT_EQ(path.Path(), nullptr);
	entry.SetTo("/");
	EXPECT_EQ(entry.GetPath(&path), Y_OK);
	EXPECT_STREQ(path.Path(), "/");
	entry.Unset();
	EXPECT_EQ(entry.InitCheck(), Y_NO_INIT);
}

TEST(Entry, FailingSetToLeavesItUnset)
{
	YEntry entry("/");
	EXPECT_EQ(entry.SetTo("/no-such-directory-here/x"), Y_ENTRY_NOT_FOUND);
	EXPECT_EQ(entry.InitCheck(), Y_NO_INIT);
}

TEST(Entry, CopiesAreIndependent)
{
	YEntry entry("/");
	YEntry copy(entry);
	// The copy has to keep its path when the source is unset.
	entry.Unset();
	YPath path;
	EXPECT_EQ(copy.GetPath(&path), Y_OK);
	EXPECT_STREQ(path.Path(), "/");
	entry = copy;
	YEntry &same = copy;  // self-assignment, past the compiler's warning
	copy = same;
	EXPECT_EQ(entry.InitCheck(), Y_OK);
	EXPECT_EQ(copy.InitCheck(), Y_OK);
	copy = YEntry();
	EXPECT_EQ(copy.InitCheck(), Y_NO_INIT);
}

}  // namespace
