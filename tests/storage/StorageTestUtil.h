#pragma once
// Helpers of the storage tests: a private temporary tree, environment and current-directory
// changes undone at the end of a test.

#include <fcntl.h>
#include <ftw.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

namespace storage_test {

// A fresh directory (mode 0700) removed with everything in it at the end. Its path has no links,
// so texts built from it are what the storage classes give back.
class TempTree {
public:
	TempTree()
	{
		const char *base = getenv("TMPDIR");
		if (base == NULL || base[0] != '/')
			base = "/tmp";
		std::string pattern = std::string(base) + "/yolxx-storage-XXXXXX";
		std::string buffer(pattern);
		EXPECT_NE(mkdtemp(&buffer[0]), nullptr);
		char resolved[PATH_MAX];
		EXPECT_NE(realpath(buffer.c_str(), resolved), nullptr);
		fRoot = resolved;
	}

	~TempTree()
	{
		nftw(fRoot.c_str(), Remove, 16, FTW_DEPTH | FTW_PHYS);
	}

	const std::string &Root() const { return fRoot; }
	std::string operator/(const std::string &relative) const { return fRoot + "/" + relative; }

	std::string MakeDirectory(const std::string &relative, mode_t mode = 0755) const
	{
		std::string path = *this / relative;
		EXPECT_EQ(mkdir(path.c_str(), mode), 0) << path;
		chmod(path.c_str(), mode);
		return path;
	}

	std::string WriteFile(const std::string &relative, const std::string &content = "") const
	{
		std::string path = *this / relative;
		int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		EXPECT_GE(fd, 0) << path;
		if (fd >= 0) {
			EXPECT_EQ(write(fd, content.data(), content.size()), (ssize_t)content.size());
			close(fd);
		}
		return path;
	}

	std::string MakeLink(const std::string &relative, const std::string &target) const
	{
		std::string path = *this / relative;
		EXPECT_EQ(symlink(target.c_str(), path.c_str()), 0) << path;
		return path;
	}

private:
	static int Remove(const char *path, const struct stat *, int, struct FTW *)
	{
		chmod(path, 0700);
		remove(path);
		return 0;
	}

	std::string fRoot;
};

// Sets (or, with NULL, clears) an environment variable until the end of the scope.
class ScopedEnv {
public:
	ScopedEnv(const char *name, const char *value)
		:
		fName(name)
	{
		const char *old = getenv(name);
		fHadOld = old != NULL;
		if (fHadOld)
			fOld = old;
		if (value != NULL)
			setenv(name, value, 1);
		else
			unsetenv(name);
	}

	~ScopedEnv()
	{
		if (fHadOld)
			setenv(fName.c_str(), fOld.c_str(), 1);
		else
			unsetenv(fName.c_str());
	}

private:
	std::string fName;
	std::string fOld;
	bool fHadOld;
};

// Changes into a directory until the end of the scope.
class ScopedCurrentDirectory {
public:
	explicit ScopedCurrentDirectory(const std::string &path)
	{
		fOld = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
		EXPECT_EQ(chdir(path.c_str()), 0) << path;
	}

	~ScopedCurrentDirectory()
	{
		if (fOld >= 0) {
			EXPECT_EQ(fchdir(fOld), 0);
			close(fOld);
		}
	}

private:
	int fOld;
};

}  // namespace storage_test
