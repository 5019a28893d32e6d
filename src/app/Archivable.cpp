// YArchivable and the archive check every class's Instantiate makes.

#include <yolxx/app/Archivable.h>

#include <string.h>

#include <yolxx/app/Message.h>
#include <yolxx/support/Log.h>

namespace {

const char *const kClassField = "class";

}	// namespace

YArchivable::YArchivable()
{
}

YArchivable::YArchivable(YMessage *)
{
}

YArchivable::~YArchivable()
{
}

y_status_t
YArchivable::Archive(YMessage *archive, bool) const
{
	if (archive == NULL)
		return Y_ERROR;
	archive->AddString(kClassField, "YArchivable");
	return Y_OK;
}

YArchivable *
YArchivable::Instantiate(YMessage *)
{
	YOL_ERROR("[SUPPORT]: %s --- Can't instantiate a \"YArchivable\"", "Instantiate");
}

bool
y_validate_instantiation(YMessage *archive, const char *class_name)
{
	if (archive == NULL || class_name == NULL || class_name[0] == '\0')
		return false;
	// The item's whole length counts: a stored "YHandler\0X" does not name "YHandler".
	const size_t length = strlen(class_name) + 1;
	const int32 count = archive->CountItems(kClassField, Y_STRING_TYPE);
	for (int32 i = 0; i < count; i++) {
		const void *name;
		int32 size;
		if (!archive->FindData(kClassField, Y_STRING_TYPE, i, &name, &size) || name == NULL)
			continue;
		// A kept pointer (size -1) is this process's own string.
		if (size < 0 ? strcmp(static_cast<const char *>(name), class_name) == 0
				: (size_t)size == length && memcmp(name, class_name, length) == 0)
			return true;
	}
	return false;
}
