#pragma once
// An open file: reads and writes at the file offset or at given positions. The descriptor lives
// in a heap cell (NULL when no file is open). Copies share nothing but the open file: each holds
// its own duplicate descriptor with its own cell. One thread at a time per object.

#include <sys/types.h>

#include <yolxx/storage/StorageDefs.h>
#include <yolxx/support/SupportDefs.h>

class YDirectory;
class YEntry;

class YOLXX_EXPORT YFile {
public:
	YFile();
	YFile(const char *path, uint32 openMode,
		uint32 access = Y_USER_READ | Y_USER_WRITE | Y_GROUP_READ | Y_OTHERS_READ);
	YFile(const YEntry *entry, uint32 openMode,
		uint32 access = Y_USER_READ | Y_USER_WRITE | Y_GROUP_READ | Y_OTHERS_READ);
	YFile(const YDirectory *dir, const char *leaf, uint32 openMode,
		uint32 access = Y_USER_READ | Y_USER_WRITE | Y_GROUP_READ | Y_OTHERS_READ);
	YFile(const YFile &other);
	virtual ~YFile();

	// Opens the expanded path with the open mode (StorageDefs.h); access gives the permission
	// bits of a file that is created. 0, Y_BAD_VALUE (NULL, empty or not expandable), Y_FILE_ERROR
	// (the open fails; the previous file stays open) or Y_NO_MEMORY.
	y_status_t SetTo(const char *path, uint32 openMode,
		uint32 access = Y_USER_READ | Y_USER_WRITE | Y_GROUP_READ | Y_OTHERS_READ);
	// The entry's path; Y_BAD_VALUE for NULL or an unset entry.
	y_status_t SetTo(const YEntry *entry, uint32 openMode,
		uint32 access = Y_USER_READ | Y_USER_WRITE | Y_GROUP_READ | Y_OTHERS_READ);
	// The leaf inside the directory; Y_BAD_VALUE for NULL arguments, a closed directory or a leaf
	// that cannot be appended.
	y_status_t SetTo(const YDirectory *dir, const char *leaf, uint32 openMode,
		uint32 access = Y_USER_READ | Y_USER_WRITE | Y_GROUP_READ | Y_OTHERS_READ);

	// 0 when a file is open, else Y_NO_INIT.
	y_status_t InitCheck() const;
	// Closes the file.
	void Unset();

	// The platform's read or write result, or -1 without a file or buffer (writes also for a
	// read-only open mode). The At forms seek from the start first (-1 when that fails) and leave
	// the offset behind the transferred bytes.
	ssize_t Read(void *buffer, size_t size);
	ssize_t ReadAt(int64 position, void *buffer, size_t size);
	ssize_t Write(const void *buffer, size_t size);
	ssize_t WriteAt(int64 position, const void *buffer, size_t size);

	// Moves the offset: from the current one for Y_SEEK_CUR, from the end for Y_SEEK_END, from the
	// start otherwise. The new offset, or -1 (no file, a negative offset from the start, or the
	// platform refused).
	int64 Seek(int64 offset, uint32 origin);
	// The current offset, or -1.
	int64 Position() const;
	// Truncates or extends the file, then puts the offset at 0: 0, Y_BAD_VALUE (no file, a
	// negative size or 0x7fffffffffffffff) or Y_FILE_ERROR.
	y_status_t SetSize(int64 size);

	// A file is open with a write-only or read-write mode.
	bool IsWritable() const;
	// A file is open, whatever its mode.
	bool IsReadable() const;

	// Holds a duplicate of the other's descriptor (or nothing, when it has none or duplicating
	// fails) and its open mode.
	YFile &operator=(const YFile &other);

private:
	void CopyFrom(const YFile &other);

	int *fDescriptor;  // heap cell with the descriptor, or NULL
	uint32 fMode;
};
