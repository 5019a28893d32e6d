/*
 * Checks which path y_find_directory gives for each directory constant. What it answers depends on
 * HOME, TMPDIR, the password database and the hooks in platform::storage, so each test sets those
 * it needs: ScopedEnv puts variables back at the end of its scope, and the fixture resets the
 * hooks. Most lookups go through find, while tests that care about the output argument on failure
 * call y_find_directory directly.
 */
#include <yolxx/storage/FindDirectory.h>

#include <pwd.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>
#include <yolxx/storage/Path.h>

#include "platform/storage/FindDirectory.h"
#include "storage/StorageTestUtil.h"

using storage_test::ScopedEnv;
using storage_test::TempTree;

namespace {

// Turns a failed lookup into "(failed)", which can't be mistaken for an absolute path in a
// comparison.
std::string
find(y_directory_which which)
{
	YPath path;
	if (y_find_directory(which, &path) != Y_OK)
		return "(failed)";
	return path.Path();
}

// Undoes the system-directory and privilege hooks at the end of a test.
class FindDirectoryTest : public ::testing::Test {
protected:
	// Runs even when a fatal assertion has ended the test body early, so an overridden directory
	// or mode does not reach the next test.
	void TearDown() override
	{
		for (int32 which : {platform::storage::kSystemAddonsDirectory,
				 platform::storage::kSystemLibDirectory, platform::storage::kTempDirectory})
			platform::storage::set_system_directory(which, NULL);
		platform::storage::set_secure_mode(-1);
	}
};

TEST_F(FindDirectoryTest, UserDirectoriesLieUnderHome)
{
	TempTree tree;
	ScopedEnv home("HOME", tree.Root().c_str());
	struct Case {
		y_directory_which which;
		std::string path;
	};
	const Case cases[] = {
		{Y_USER_DIRECTORY, tree.Root()},
		{Y_USER_CONFIG_DIRECTORY, tree / ".local"},
		{Y_USER_BIN_DIRECTORY, tree / ".local/bin"},
		{Y_USER_LIB_DIRECTORY, tree / ".local/lib"},
		{Y_USER_ETC_DIRECTORY, tree / ".local/etc"},
		{Y_USER_ADDONS_DIRECTORY, tree / ".local/lib"},
	};
	// None of them exists, and none is created.
	for (const Case &c : cases) {
		EXPECT_EQ(find(c.which), c.path) << c.which;
		// The two sides must differ: home exists (true) and is Y_USER_DIRECTORY (false), while the
		// others are missing (false) and are not it (true).
		EXPECT_NE(access(c.path.c_str(), F_OK) == 0, c.which != Y_USER_DIRECTORY) << c.path;
	}
}

TEST_F(FindDirectoryTest, HomeFallsBackToThePasswordDatabase)
{
	struct passwd *entry = getpwuid(getuid());
	ASSERT_NE(entry, nullptr);
	// Passing the database entry through YPath gives it the same normalised form as the result,
	// for instance without a trailing slash.
	YPath expected(entry->pw_dir);
	ASSERT_NE(expected.Path(), nullptr);
	for (const char *home : {(const char *)NULL, "", "relative/home"}) {
		ScopedEnv scoped("HOME", home);
		EXPECT_EQ(find(Y_USER_DIRECTORY), expected.Path()) << (home ? home : "(unset)");
	}
	ScopedEnv root("HOME", "/");
	EXPECT_EQ(find(Y_USER_DIRECTORY), "/");
	// A home of "/" must not lead to a doubled slash.
	EXPECT_EQ(find(Y_USER_BIN_DIRECTORY), "/.local/bin");
}

TEST_F(FindDirectoryTest, SystemDirectoriesAreLinuxPlaces)
{
	EXPECT_EQ(find(Y_BOOT_DIRECTORY), "/");
	EXPECT_EQ(find(Y_APPS_DIRECTORY), "/usr/bin");
	EXPECT_EQ(find(Y_BIN_DIRECTORY), "/usr/bin");
	EXPECT_EQ(find(Y_ETC_DIRECTORY), "/etc");
	// Both the installed library directory.
	std::string lib = find(Y_LIB_DIRECTORY);
	// The library directory depends on the installation, so only its being absolute is checked.
	EXPECT_EQ(lib[0], '/');
	EXPECT_EQ(find(Y_ADDONS_DIRECTORY), lib);

	TempTree tree;
	ASSERT_TRUE(platform::storage::set_system_directory(platform::storage::kSystemAddonsDirectory,
		tree.Root().c_str()));
	EXPECT_EQ(find(Y_ADDONS_DIRECTORY), tree.Root());
	EXPECT_EQ(find(Y_LIB_DIRECTORY), lib);
	EXPECT_FALSE(platform::storage::set_system_directory(platform::storage::kUserDirectory, "/x"));
}

TEST_F(FindDirectoryTest, TemporaryDirectoryNeedsAnAbsoluteTmpdir)
{
	TempTree tree;
	struct Case {
		const char *tmpdir;
		std::string path;
	};
	const Case cases[] = {
		{tree.Root().c_str(), tree.Root()},
		{NULL, "/tmp"},
		{"relative", "/tmp"},
		{"", "/tmp"},
		{"/no/such/directory", "/tmp"},
	};
	for (const Case &c : cases) {
		ScopedEnv tmpdir("TMPDIR", c.tmpdir);
		// Streaming a NULL char pointer is not allowed, so the unset case gets a text of its own.
		EXPECT_EQ(find(Y_TEMP_DIRECTORY), c.path) << (c.tmpdir ? c.tmpdir : "(unset)");
	}
}

TEST_F(FindDirectoryTest, PrivilegedProcessesGetNoUserAddOns)
{
	TempTree tree;
	ScopedEnv home("HOME", tree.Root().c_str());
	platform::storage::set_secure_mode(1);
	YPath path("/kept");
	EXPECT_EQ(y_find_directory(Y_USER_ADDONS_DIRECTORY, &path), Y_ERROR);
	EXPECT_STREQ(path.Path(), "/kept");
	// Only the add-ons constant is withheld. The library constant, which names the same
	// ".local/lib", still succeeds.
	EXPECT_EQ(y_find_directory(Y_USER_LIB_DIRECTORY, &path), Y_OK);
	platform::storage::set_secure_mode(0);
	EXPECT_EQ(find(Y_USER_ADDONS_DIRECTORY), tree / ".local/lib");
}

TEST_F(FindDirectoryTest, UnknownValuesLeaveThePathAlone)
{
	for (int which : {7, 999, -1, 1006, 3000}) {
		YPath path("/kept");
		EXPECT_EQ(y_find_directory((y_directory_which)which, &path), Y_ERROR) << which;
		EXPECT_STREQ(path.Path(), "/kept");
	}
	EXPECT_EQ(y_find_directory(Y_ETC_DIRECTORY, NULL), Y_ERROR);
}

}  // namespace
