/*
 * Wraps a POSIX descriptor for unbuffered file access, keeping it in a heap-allocated int whose
 * pointer is NULL while no file is open. The SetTo overloads for entries and directories reduce
 * their arguments to a path and hand it to the path overload, which opens the file. Reads, writes
 * and seeks share the descriptor's position, and writes are also checked against the mode
 * remembered from opening. Copies go through CopyFrom, which duplicates the descriptor instead of
 * opening the path again.
 */
#include <yolxx/storage/File.h>

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>

#include <yolxx/storage/Directory.h>
#include <yolxx/storage/Entry.h>
#include <yolxx/storage/Path.h>
#include <yolxx/support/String.h>

namespace {

int
open_flags(uint32 mode)
{
	int flags;
	// Read-write wins when both access bits are set, and a mode with neither opens for reading.
	if ((mode & Y_READ_WRITE) != 0)
		flags = O_RDWR;
	else if ((mode & Y_WRITE_ONLY) != 0)
		flags = O_WRONLY;
	else
		flags = O_RDONLY;
	if ((mode & Y_CREATE_FILE) != 0) {
		flags |= O_CREAT;
		// The exclusive flag is added just for creation, since O_EXCL without O_CREAT is undefined
		// for ordinary files.
		if ((mode & Y_FAIL_IF_EXISTS) != 0)
			flags |= O_EXCL;
	}
	if ((mode & Y_ERASE_FILE) != 0)
		flags |= O_TRUNC;
	if ((mode & Y_OPEN_AT_END) != 0)
		flags |= O_APPEND;
	// Descriptors of the library never leak into programs started with exec.
	return flags | O_CLOEXEC;
}

mode_t
permission_bits(uint32 access)
{
	static const mode_t kBits[] = {
		S_IRUSR, S_IWUSR, S_IXUSR, S_IRGRP, S_IWGRP, S_IXGRP, S_IROTH, S_IWOTH, S_IXOTH,
	};
	mode_t bits = 0;
	// Bit i of access selects kBits[i]: 0x0b has bits 0, 1 and 3 set, giving owner read, owner
	// write and group read, or 0640. The process umask can still remove bits when the file is
	// created.
	for (unsigned i = 0; i < sizeof(kBits) / sizeof(kBits[0]); i++) {
		if ((access & (1u << i)) != 0)
			bits |= kBits[i];
	}
	return bits;
}

// Repeats a platform call that a signal interrupted.
template <typename Call>
auto
retry_interrupted(Call call) -> decltype(call())
{
	// errno is looked at only after a negative result, because a successful call need not reset
	// it. A short count is returned as it is, so callers of Read and Write must handle partial
	// transfers.
	decltype(call()) result;
	do {
		result = call();
	} while (result < 0 && errno == EINTR);
	return result;
}

bool
is_write_mode(uint32 mode)
{
	return (mode & (Y_WRITE_ONLY | Y_READ_WRITE)) != 0;
}

}  // namespace

YFile::YFile()
	:
	fDescriptor(NULL),
	fMode(0)
{
}

YFile::YFile(const char *path, uint32 openMode, uint32 access)
	:
	fDescriptor(NULL),
	fMode(0)
{
	// The status is dropped here; InitCheck tells afterwards whether the open succeeded.
	SetTo(path, openMode, access);
}

YFile::YFile(const YEntry *entry, uint32 openMode, uint32 access)
	:
	fDescriptor(NULL),
	fMode(0)
{
	SetTo(entry, openMode, access);
}

YFile::YFile(const YDirectory *dir, const char *leaf, uint32 openMode, uint32 access)
	:
	fDescriptor(NULL),
	fMode(0)
{
	SetTo(dir, leaf, openMode, access);
}

YFile::YFile(const YFile &other)
	:
	fDescriptor(NULL),
	fMode(0)
{
	CopyFrom(other);
}

YFile::~YFile()
{
	Unset();
}

y_status_t
YFile::SetTo(const char *path, uint32 openMode, uint32 access)
{
	if (path == NULL || path[0] == '\0')
		return Y_BAD_VALUE;
	YString expanded;
	if (yol_path_expound(expanded, path, NULL, NULL) != Y_OK)
		return Y_BAD_VALUE;

	// The new file is opened before the old one is closed, so a failed open leaves this object on
	// its previous file with its previous mode.
	int descriptor = retry_interrupted(
		[&] { return open(expanded.String(), open_flags(openMode), permission_bits(access)); });
	if (descriptor < 0)
		return Y_FILE_ERROR;

	// The int is allocated on the first open and reused later. If that allocation fails, the fresh
	// descriptor must be closed here, as nothing else holds it.
	if (fDescriptor == NULL) {
		fDescriptor = new (std::nothrow) int;
		if (fDescriptor == NULL) {
			close(descriptor);
			return Y_NO_MEMORY;
		}
	} else {
		close(*fDescriptor);
	}
	*fDescriptor = descriptor;
	fMode = openMode;
	return Y_OK;
}

y_status_t
YFile::SetTo(const YEntry *entry, uint32 openMode, uint32 access)
{
	if (entry == NULL || entry->InitCheck() != Y_OK)
		return Y_BAD_VALUE;
	YPath path;
	y_status_t status = entry->GetPath(&path);
	if (status != Y_OK)
		return status;
	return SetTo(path.Path(), openMode, access);
}

y_status_t
YFile::SetTo(const YDirectory *dir, const char *leaf, uint32 openMode, uint32 access)
{
	if (dir == NULL || leaf == NULL || dir->InitCheck() != Y_OK)
		return Y_BAD_VALUE;
	YEntry entry;
	YPath path;
	y_status_t status = dir->GetEntry(&entry);
	if (status == Y_OK)
		status = entry.GetPath(&path);
	if (status != Y_OK)
		return status;
	// Append refuses an empty leaf or one starting with "/", so an absolute path cannot replace
	// the directory.
	if (path.Append(leaf, false) != Y_OK)
		return Y_BAD_VALUE;
	return SetTo(path.Path(), openMode, access);
}

y_status_t
YFile::InitCheck() const
{
	return fDescriptor != NULL ? Y_OK : Y_NO_INIT;
}

void
YFile::Unset()
{
	if (fDescriptor != NULL) {
		close(*fDescriptor);
		delete fDescriptor;
		fDescriptor = NULL;
	}
}

ssize_t
YFile::Read(void *buffer, size_t size)
{
	if (fDescriptor == NULL || buffer == NULL)
		return -1;
	return retry_interrupted([&] { return read(*fDescriptor, buffer, size); });
}

ssize_t
YFile::ReadAt(int64 position, void *buffer, size_t size)
{
	// The seek moves the shared position and nothing restores it: reading 10 bytes at 100 leaves
	// the position at 110. The seek and the read are two separate calls, so other users of the
	// same position must be kept out between them.
	if (fDescriptor == NULL || buffer == NULL || lseek(*fDescriptor, position, SEEK_SET) < 0)
		return -1;
	return Read(buffer, size);
}

ssize_t
YFile::Write(const void *buffer, size_t size)
{
	if (fDescriptor == NULL || !is_write_mode(fMode) || buffer == NULL)
		return -1;
	return retry_interrupted([&] { return write(*fDescriptor, buffer, size); });
}

ssize_t
YFile::WriteAt(int64 position, const void *buffer, size_t size)
{
	if (fDescriptor == NULL || !is_write_mode(fMode) || buffer == NULL
		|| lseek(*fDescriptor, position, SEEK_SET) < 0)
		return -1;
	return Write(buffer, size);
}

int64
YFile::Seek(int64 offset, uint32 origin)
{
	if (fDescriptor == NULL)
		return -1;
	int whence;
	// Any origin other than the two tested counts from the start of the file.
	if (origin == Y_SEEK_CUR)
		whence = SEEK_CUR;
	else if (origin == Y_SEEK_END)
		whence = SEEK_END;
	else
		whence = SEEK_SET;
	if (whence == SEEK_SET && offset < 0)
		return -1;
	return lseek(*fDescriptor, offset, whence);
}

int64
YFile::Position() const
{
	if (fDescriptor == NULL)
		return -1;
	return lseek(*fDescriptor, 0, SEEK_CUR);
}

y_status_t
YFile::SetSize(int64 size)
{
	if (fDescriptor == NULL || size < 0 || size == 0x7fffffffffffffffLL)
		return Y_BAD_VALUE;
	if (retry_interrupted([&] { return ftruncate(*fDescriptor, size); }) != 0)
		return Y_FILE_ERROR;
	// ftruncate leaves the position alone, so it is moved to the start explicitly; callers must
	// seek again before continuing elsewhere.
	lseek(*fDescriptor, 0, SEEK_SET);
	return Y_OK;
}

bool
YFile::IsWritable() const
{
	return fDescriptor != NULL && is_write_mode(fMode);
}

bool
YFile::IsReadable() const
{
	return fDescriptor != NULL;
}

YFile &
YFile::operator=(const YFile &other)
{
	CopyFrom(other);
	return *this;
}

void
YFile::CopyFrom(const YFile &other)
{
	// The duplicate shares its file position with the source, so reading through one object moves
	// the other. Duplicating before closing also keeps self-assignment working. If the source is
	// unset or the duplication fails, this object ends up unset.
	int duplicate = other.fDescriptor != NULL ? fcntl(*other.fDescriptor, F_DUPFD_CLOEXEC, 0) : -1;
	if (duplicate < 0) {
		Unset();
	} else if (fDescriptor != NULL) {
		close(*fDescriptor);
		*fDescriptor = duplicate;
	} else {
		fDescriptor = new (std::nothrow) int;
		if (fDescriptor != NULL)
			*fDescriptor = duplicate;
		else
			close(duplicate);
	}
	// Copied even when no descriptor was obtained; the write checks test fDescriptor first, so the
	// mode alone grants nothing.
	fMode = other.fMode;
}
