// YClipboard: local copies of the clipboard, the watchers and the notices.

#include <yolxx/app/Clipboard.h>

#include <string.h>

#include <new>

#include <yolxx/app/AppDefs.h>
#include <yolxx/app/Application.h>
#include <yolxx/app/Message.h>
#include <yolxx/kernel/Time.h>
#include <yolxx/support/List.h>
#include <yolxx/support/Log.h>
#include <yolxx/support/String.h>

#include "app/ClipboardStore.h"
#include "app/HandlerRegistry.h"

namespace {

// Each clipboard keeps a local YMessage that mirrors a store shared through the
// yol_clipboard_store functions. An outermost Lock loads the store into the local message, the
// caller edits that through Data, and Commit writes it back and notifies the watchers. Clear,
// Commit and Revert refuse a thread that does not hold the clipboard's lock. The store's lock is
// taken after the clipboard's own, and it also guards the watcher list.
const char *const kSystemName = "system";

// The process's part of the store: its lock and the watchers (owned messengers). Made on first
// use and never destroyed: clipboards may go during static destruction in any order.
struct ProcessStore {
	YSimpleLocker lock{false};
	YList watchers;
};

ProcessStore &
Store()
{
	static ProcessStore *sStore = new ProcessStore;
	return *sStore;
}

// Taking the lock can fail, so users test Locked() before touching the store, and the destructor
// releases only what was obtained.
class StoreLock {
public:
	StoreLock() : fLocked(Store().lock.Lock()) {}
	~StoreLock()
	{
		if (fLocked)
			Store().lock.Unlock();
	}
	bool Locked() const { return fLocked; }

private:
	bool fLocked;
};

}	// namespace

YClipboard yol_clipboard(kSystemName);

YClipboard::YClipboard(const char *name)
	:
	fName(NULL),
	fData(NULL)
{
	// Any other name leaves fName and fData NULL, which the remaining methods check before they
	// use the store.
	if (name == NULL || strcmp(name, kSystemName) != 0) {
		YOL_WARNING("[APP]: %s --- Only \"system\" supported yet, waiting for implementing!",
			"YClipboard");
		return;
	}
	fName = YStrdup(name);
	fData = new YMessage;
}

YClipboard::~YClipboard()
{
	delete[] fName;
	delete fData;
}

const char *
YClipboard::Name() const
{
	return fName;
}

bool
YClipboard::Lock()
{
	if (!fLocker.Lock())
		return false;
	// Only the outermost lock reads. After Lock, Clear and a second Lock the count is 2, so the
	// cleared message is not overwritten.
	if (fName != NULL && fLocker.CountLocks() == 1) {
		StoreLock lock;
		// A failed read only warns: the clipboard stays locked and the caller still owes an
		// Unlock.
		if (!lock.Locked() || !yol_clipboard_store_read(fData))
			YOL_WARNING("[APP]: %s --- Unable to read the shared clipboard.", "Lock");
	}
	return true;
}

void
YClipboard::Unlock()
{
	fLocker.Unlock();
}

int64
YClipboard::CountLocks() const
{
	return fLocker.CountLocks();
}

YMessage *
YClipboard::Data() const
{
	return fData;
}

y_status_t
YClipboard::Clear()
{
	if (fData == NULL || !fLocker.IsLockedByCurrentThread())
		return Y_ERROR;
	fData->MakeEmpty();
	return Y_OK;
}

y_status_t
YClipboard::Commit()
{
	// An empty message is refused, so Clear followed directly by Commit returns Y_ERROR and leaves
	// the store as it was.
	if (fName == NULL || fData == NULL || !fLocker.IsLockedByCurrentThread() || fData->IsEmpty())
		return Y_ERROR;
	StoreLock lock;
	if (!lock.Locked() || !yol_clipboard_store_write(*fData))
		return Y_ERROR;
	YMessage notice(Y_CLIPBOARD_CHANGED);
	notice.AddInt64("when", yol_real_time_clock_usecs());
	notice.AddString("name", kSystemName);
	YList &watchers = Store().watchers;
	// The store lock is still held here, so the list cannot change during the loop. A failed send
	// is ignored.
	for (int32 i = 0; i < watchers.CountItems(); i++)
		static_cast<YMessenger *>(watchers.ItemAt(i))->SendMessage(&notice, (YHandler *)NULL,
			Y_INFINITE_TIMEOUT);
	return Y_OK;
}

y_status_t
YClipboard::Revert()
{
	if (fName == NULL || fData == NULL || !fLocker.IsLockedByCurrentThread())
		return Y_ERROR;
	StoreLock lock;
	if (!lock.Locked() || !yol_clipboard_store_read(fData))
		return Y_ERROR;
	return Y_OK;
}

y_status_t
YClipboard::StartWatching(const YMessenger &target)
{
	if (fName == NULL || !target.IsValid())
		return Y_ERROR;
	StoreLock lock;
	if (!lock.Locked())
		return Y_ERROR;
	YList &watchers = Store().watchers;
	for (int32 i = 0; i < watchers.CountItems(); i++) {
		if (*static_cast<YMessenger *>(watchers.ItemAt(i)) == target)
			return Y_ERROR;
	}
	YMessenger *copy = new (std::nothrow) YMessenger(target);
	if (copy == NULL || !copy->IsValid() || !watchers.AddItem(copy)) {
		delete copy;
		return Y_ERROR;
	}
	return Y_OK;
}

y_status_t
YClipboard::StopWatching(const YMessenger &target)
{
	if (fName == NULL)
		return Y_ERROR;
	StoreLock lock;
	if (!lock.Locked())
		return Y_ERROR;
	YList &watchers = Store().watchers;
	for (int32 i = 0; i < watchers.CountItems(); i++) {
		YMessenger *watcher = static_cast<YMessenger *>(watchers.ItemAt(i));
		if (*watcher == target) {
			// One removal is enough, since StartWatching refuses duplicates.
			watchers.RemoveItem(i);
			delete watcher;
			return Y_OK;
		}
	}
	return Y_ERROR;
}

int32
YClipboard::SystemCount() const
{
	if (fName == NULL)
		return 0;
	StoreLock lock;
	// Tells only whether there is data: 1 or 0, not a running count.
	return lock.Locked() && yol_clipboard_store_has_data() ? 1 : 0;
}

int32
YClipboard::LocalCount() const
{
	return SystemCount();
}

YMessenger
YClipboard::DataSource() const
{
	if (fName == NULL)
		return YMessenger();
	// YApplication::Init assigns the messenger under this same lock.
	yol_operator_lock lock;
	return yol_app_messenger;
}
