/*
 * Checks path handling at two levels: the functions yol_path_expound and yol_path_get_parent,
 * which work on text, and the YPath class. Tables drive the text functions. The changed flag links
 * the two levels: YPath looks on disk when asked to, or when normalising altered the text, so a
 * clean absolute path is accepted without existing. That is why many tests here can use paths such
 * as "/a/b", while those about existence or relative paths need a TempTree.
 */
#include <yolxx/storage/Path.h>

#include <unistd.h>

#include <gtest/gtest.h>
#include <yolxx/support/String.h>

#include "storage/StorageTestUtil.h"

using storage_test::ScopedCurrentDirectory;
using storage_test::TempTree;

namespace {

// One call of yol_path_expound. The last two fields count only when status is Y_OK.
struct ExpandCase {
	const char *dir;
	const char *leaf;
	y_status_t status;
	const char *expected;
	// Tells whether the text was rewritten beyond a plain join. "/boot/home/" with "config" gives
	// the same result as "/boot/home", yet sets it.
	bool changed;
};

// The rows pin down a single pass over the text. "/a/././b" loses only one "./" and becomes
// "/a/./b". In "/a//../b" the ".." takes away the empty component between the slashes, so "a"
// stays and the result is "/a/b". A "." or ".." at the very end is kept, as in "/a/b/..", because
// only those followed by a slash are folded. Climbing above the root is an error and does not stop
// at "/".
const ExpandCase kExpandCases[] = {
	{"/boot/home", "config", Y_OK, "/boot/home/config", false},
	{"/boot/home/", "config", Y_OK, "/boot/home/config", true},
	{"/boot/home", NULL, Y_OK, "/boot/home", false},
	{"/boot/home", "", Y_OK, "/boot/home", false},
	{"/a/./b", NULL, Y_OK, "/a/b", true},
	{"/a/././b", NULL, Y_OK, "/a/./b", true},
	{"/a/b/../c", NULL, Y_OK, "/a/c", true},
	{"/a/b/../../c", NULL, Y_OK, "/c", true},
	{"/a//../b", NULL, Y_OK, "/a/b", true},
	{"/a", "b/../c", Y_OK, "/a/c", true},
	{"//a///b/", NULL, Y_OK, "/a/b", true},
	{"/a/", NULL, Y_OK, "/a", true},
	{"/", NULL, Y_OK, "/", false},
	{"/a/b/..", NULL, Y_OK, "/a/b/..", false},
	{"/a/b/.", NULL, Y_OK, "/a/b/.", false},
	{"/a/../../b", NULL, Y_BAD_VALUE, NULL, false},
	{"/../b", NULL, Y_BAD_VALUE, NULL, false},
	{"/..", "x", Y_BAD_VALUE, NULL, false},
	{NULL, "x", Y_BAD_VALUE, NULL, false},
	{"", "x", Y_BAD_VALUE, NULL, false},
	{"/a", "/b", Y_BAD_VALUE, NULL, false},
};

TEST(PathExpound, NormalisesTextAsTheTableShows)
{
	for (const ExpandCase &c : kExpandCases) {
		SCOPED_TRACE(std::string(c.dir ? c.dir : "(null)") + " + " + (c.leaf ? c.leaf : "(null)"));
		// Holds a text beforehand, so that a refused call that wrote to its output would be
		// noticed.
		YString path("untouched");
		bool changed = false;
		EXPECT_EQ(yol_path_expound(path, c.dir, c.leaf, &changed), c.status);
		if (c.status == Y_OK) {
			EXPECT_STREQ(path.String(), c.expected);
			EXPECT_EQ(changed, c.changed);
		} else {
			EXPECT_STREQ(path.String(), "untouched");
		}
	}
}

TEST(PathExpound, NeverClearsTheChangedFlag)
{
	YString path;
	// The call below rewrites nothing and leaves the flag true, so callers have to set it to false
	// themselves before they rely on it.
	bool changed = true;
	EXPECT_EQ(yol_path_expound(path, "/a/b", NULL, &changed), Y_OK);
	EXPECT_TRUE(changed);
	EXPECT_EQ(yol_path_expound(path, "/a/b", "c", NULL), Y_OK);
	EXPECT_STREQ(path.String(), "/a/b/c");
}

TEST(PathExpound, MakesRelativePathsAbsoluteAgainstTheCurrentDirectory)
{
	TempTree tree;
	// Declared after the tree and so destroyed first, which takes the process out of the directory
	// before it is removed.
	ScopedCurrentDirectory cd(tree.Root());
	YString path;
	bool changed = false;
	EXPECT_EQ(yol_path_expound(path, "a/b", NULL, &changed), Y_OK);
	EXPECT_EQ(std::string(path.String()), tree / "a/b");
	EXPECT_TRUE(changed);
	EXPECT_EQ(yol_path_expound(path, ".", "x", NULL), Y_OK);
	EXPECT_EQ(std::string(path.String()), tree / "x");
	EXPECT_EQ(yol_path_expound(path, "..", NULL, NULL), Y_OK);
	// With no leaf after it the ".." is the last component and stays, while "." with "x" above
	// became "./x" and was folded.
	EXPECT_EQ(std::string(path.String()), tree / "..");
}

TEST(PathExpound, RefusesRelativePathsWhenTheCurrentDirectoryIsGone)
{
	TempTree tree;
	std::string gone = tree.MakeDirectory("gone");
	// Enters the directory before it is removed, since afterwards there would be nothing to enter.
	// The way back still works, because the helper returns through an open descriptor and not
	// through a path.
	ScopedCurrentDirectory cd(gone);
	ASSERT_EQ(rmdir(gone.c_str()), 0);

	YString path("kept");
	EXPECT_EQ(yol_path_expound(path, "a", NULL, NULL), Y_BAD_VALUE);
	EXPECT_STREQ(path.String(), "kept");
	YPath relative("a", NULL, false);
	EXPECT_EQ(relative.Path(), nullptr);
	// Absolute paths do not need it.
	EXPECT_EQ(yol_path_expound(path, "/a", NULL, NULL), Y_OK);
	EXPECT_STREQ(path.String(), "/a");
}

struct ParentCase {
	const char *path;
	y_status_t status;
	const char *parent;
};

// The cut is made on the text at the last slash, without normalising first. So "/a/" gives "/a",
// as nothing follows its last slash, and "//" gives "/". Only "/" itself has no parent.
const ParentCase kParentCases[] = {
	{"/a/b", Y_OK, "/a"},
	{"/a", Y_OK, "/"},
	{"/a/", Y_OK, "/a"},
	{"//", Y_OK, "/"},
	{"/", Y_ENTRY_NOT_FOUND, NULL},
	{"", Y_BAD_VALUE, NULL},
	{NULL, Y_BAD_VALUE, NULL},
	{"relative", Y_BAD_VALUE, NULL},
};

TEST(PathGetParent, CutsTheLastComponent)
{
	for (const ParentCase &c : kParentCases) {
		SCOPED_TRACE(c.path ? c.path : "(null)");
		YString parent;
		EXPECT_EQ(yol_path_get_parent(parent, c.path), c.status);
		if (c.status == Y_OK) {
			EXPECT_STREQ(parent.String(), c.parent);
		}
	}
}

TEST(Path, TestsExistenceOnlyWhenAskedOrWhenTheTextChanged)
{
	TempTree tree;
	tree.WriteFile("config");
	// The extra slash makes normalising report a change, which brings on the existence test
	// without asking for it.
	std::string slashed = tree.Root() + "/";

	YPath path;
	// Nothing changed and not asked: no test.
	EXPECT_EQ(path.SetTo(tree.Root().c_str(), "missing", false), Y_OK);
	EXPECT_EQ(std::string(path.Path()), tree / "missing");
	// The joining slash was already there: tested.
	EXPECT_EQ(path.SetTo(slashed.c_str(), "missing", false), Y_BAD_VALUE);
	EXPECT_EQ(std::string(path.Path()), tree / "missing");  // the previous path stays
	EXPECT_EQ(path.SetTo(slashed.c_str(), "config", false), Y_OK);
	EXPECT_EQ(std::string(path.Path()), tree / "config");
	// Asked for.
	EXPECT_EQ(path.SetTo(tree.Root().c_str(), "missing", true), Y_BAD_VALUE);
	EXPECT_EQ(path.SetTo(tree.Root().c_str(), "config", true), Y_OK);
	// Refused texts.
	EXPECT_EQ(path.SetTo(NULL), Y_BAD_VALUE);
	EXPECT_EQ(path.SetTo("/../x"), Y_BAD_VALUE);
	EXPECT_EQ(std::string(path.Path()), tree / "config");
}

TEST(Path, ResolvesRelativePathsAndTestsThem)
{
	TempTree tree;
	tree.MakeDirectory("a");
	ScopedCurrentDirectory cd(tree.Root());
	YPath path;
	// Making a relative path absolute counts as a change, so it is tested on disk even though no
	// test was asked for.
	EXPECT_EQ(path.SetTo("a/b"), Y_BAD_VALUE);
	EXPECT_EQ(path.Path(), nullptr);
	tree.WriteFile("a/b");
	EXPECT_EQ(path.SetTo("a/b"), Y_OK);
	EXPECT_EQ(std::string(path.Path()), tree / "a/b");
}

TEST(Path, AppendsLeaves)
{
	YPath path;
	EXPECT_EQ(path.Append("x"), Y_BAD_VALUE);
	// Needs no "/a" on disk, because the text is already normalised.
	path.SetTo("/a");
	EXPECT_EQ(path.Append(NULL), Y_BAD_VALUE);
	EXPECT_EQ(path.Append(""), Y_BAD_VALUE);
	EXPECT_EQ(path.Append("/b"), Y_BAD_VALUE);
	EXPECT_STREQ(path.Path(), "/a");
	EXPECT_EQ(path.Append("b/c"), Y_OK);
	EXPECT_STREQ(path.Path(), "/a/b/c");
}

TEST(Path, GivesParents)
{
	YPath parent("/kept");
	YPath unset;
	// Both the argument and the object are bad here, and the argument is reported first.
	EXPECT_EQ(unset.GetParent(NULL), Y_BAD_VALUE);
	EXPECT_EQ(unset.GetParent(&parent), Y_NO_INIT);
	EXPECT_EQ(YPath("/").GetParent(&parent), Y_ENTRY_NOT_FOUND);
	EXPECT_STREQ(parent.Path(), "/kept");
	EXPECT_EQ(YPath("/a").GetParent(&parent), Y_OK);
	EXPECT_STREQ(parent.Path(), "/");
	EXPECT_EQ(YPath("/a/b/c").GetParent(&parent), Y_OK);
	EXPECT_STREQ(parent.Path(), "/a/b");
	// Its own parent.
	EXPECT_EQ(parent.GetParent(&parent), Y_OK);
	EXPECT_STREQ(parent.Path(), "/a");
}

TEST(Path, GivesLeaves)
{
	EXPECT_EQ(YPath().Leaf(), nullptr);
	EXPECT_EQ(YPath("/").Leaf(), nullptr);
	EXPECT_STREQ(YPath("/a/b").Leaf(), "b");
	// Normalising keeps a trailing "..", so it comes back as an ordinary leaf.
	EXPECT_STREQ(YPath("/a/b/..").Leaf(), "..");
	EXPECT_STREQ(YPath("/a/b/..").Path(), "/a/b/..");
}

TEST(Path, AssignsAndCompares)
{
	YPath path("/a/b");
	YPath copy(path);
	EXPECT_TRUE(copy == path);
	EXPECT_TRUE(copy == "/a/b");
	// Neither a longer text with the same beginning nor a shorter one counts as equal.
	EXPECT_TRUE(copy != "/a/bc");
	EXPECT_TRUE(copy != "/a");
	EXPECT_TRUE(copy != (const char *)NULL);

	YPath unset;
	EXPECT_TRUE(unset == YPath());
	EXPECT_TRUE(unset == (const char *)NULL);
	EXPECT_TRUE(unset != path);
	EXPECT_TRUE(path != unset);

	// Its own text, and itself.
	path = path.Path();
	// The assigned text belonged to the object itself, so it has to stay alive until the new value
	// is built.
	EXPECT_STREQ(path.Path(), "/a/b");
	YPath &same = path;  // self-assignment, past the compiler's warning
	path = same;
	EXPECT_STREQ(path.Path(), "/a/b");
	// An invalid text leaves it unset.
	path = "/../x";
	// Assignment differs from SetTo here: a refused SetTo keeps the previous path, a refused
	// assignment drops it.
	EXPECT_EQ(path.Path(), nullptr);
	path = "//tmp/";  // changed, so tested for existence
	EXPECT_STREQ(path.Path(), "/tmp");
	copy = unset;
	EXPECT_EQ(copy.Path(), nullptr);
	copy.SetTo("/z");
	copy.Unset();
	EXPECT_EQ(copy.Path(), nullptr);
}

}  // namespace
