// BClipboard: named shared stores, local copies, commits with posted change notices.

#include "platform/kit/Clipboard.h"

#include <algorithm>
#include <map>
#include <new>
#include <vector>

#include "platform/kit/LooperCore.h"
#include "platform/kit/Message.h"

namespace yolkit {

namespace detail {

// The content shared by clipboards of one name; m guards the other fields. count rises by one with
// each publish, which is how a clipboard tells that its local copy is stale.
struct ClipboardStore {
	std::mutex m;
	BMessage data;
	uint32_t count = 0;
	std::vector<BMessenger> watchers;
};

namespace {

// m guards only the map. Entries are not removed, so a store's pointer stays usable after m is
// released.
struct Stores {
	std::mutex m;
	std::map<std::string, ClipboardStore *> byName;
};

ClipboardStore *store_named(const std::string &name)
{
	// Never destroyed: clipboards may be used while the process exits.
	static Stores *sStores = new Stores;
	std::lock_guard<std::mutex> guard(sStores->m);
	// A new name gets a NULL entry here, and the reference lets the new store go straight into the
	// map.
	ClipboardStore *&store = sStores->byName[name];
	if (store == NULL)
		store = new ClipboardStore;
	return store;
}

BClipboard *make_system_clipboard()
{
	// Never destroyed, so it stays usable by threads that end after static destruction.
	alignas(BClipboard) static unsigned char storage[sizeof(BClipboard)];
	return new (storage) BClipboard("system");
}

}  // namespace

// Publishes data as the store's new content and posts the notices (tests use it as "another
// program").
uint32_t publish_clipboard(ClipboardStore *store, const BMessage &data, const std::string &name)
{
	// The notices go to a copy of the list, so the store's mutex is not held while sending.
	std::vector<BMessenger> watchers;
	uint32_t count;
	{
		std::lock_guard<std::mutex> guard(store->m);
		store->data = data;
		count = ++store->count;
		store->watchers.erase(std::remove_if(store->watchers.begin(), store->watchers.end(),
								  [](const BMessenger &w) { return !w.IsValid(); }),
			store->watchers.end());
		watchers = store->watchers;
	}
	BMessage notice(B_CLIPBOARD_CHANGED);
	notice.AddString("be:clipboard", name.c_str());
	notice.AddInt32("count", (int32_t)count);
	for (const BMessenger &watcher : watchers)
		watcher.SendMessage(&notice);
	return count;
}

ClipboardStore *clipboard_store(const char *name)
{
	return store_named(name != NULL ? name : "system");
}

void read_clipboard(ClipboardStore *store, BMessage *data, uint32_t *count)
{
	std::lock_guard<std::mutex> guard(store->m);
	if (data != NULL)
		*data = store->data;
	if (count != NULL)
		*count = store->count;
}

}  // namespace detail

BClipboard *const be_clipboard = detail::make_system_clipboard();

// fStore is looked up by fName, which works because fName is declared first and so initialised
// first.
BClipboard::BClipboard(const char *name, bool transient)
	: fName(name != NULL && name[0] != '\0' ? name : "system"),
	  fStore(detail::store_named(fName)), fData(new BMessage())
{
	(void)transient;
}

BClipboard::~BClipboard()
{
	delete fData;
}

// Waits while another thread is the owner; a nested call only raises the depth. An fOwner of 0
// means free.
bool BClipboard::Lock()
{
	thread_id self = detail::current_thread();
	std::unique_lock<std::mutex> g(fLock);
	if (fOwner == self) {
		fDepth++;
		return true;
	}
	fUnlocked.wait(g, [&] { return fOwner == 0; });
	fOwner = self;
	fDepth = 1;
	// Revert checks ownership through fLock, which is not recursive, so it must be released first.
	// fOwner is already set, so other threads keep waiting.
	g.unlock();
	// The outermost Lock replaces the local copy, so edits left uncommitted by an earlier holder
	// are lost.
	Revert();
	return true;
}

void BClipboard::Unlock()
{
	thread_id self = detail::current_thread();
	std::lock_guard<std::mutex> guard(fLock);
	if (fOwner != self)
		return;
	// Two Locks need two Unlocks. Waking one waiter is enough, since only one can become the
	// owner.
	if (--fDepth == 0) {
		fOwner = 0;
		fUnlocked.notify_one();
	}
}

bool BClipboard::IsLocked() const
{
	return _Owned();
}

bool BClipboard::_Owned() const
{
	thread_id self = detail::current_thread();
	std::lock_guard<std::mutex> guard(fLock);
	return fOwner == self;
}

BMessage *BClipboard::Data() const
{
	return _Owned() ? fData : NULL;
}

status_t BClipboard::Clear()
{
	if (!_Owned())
		return B_NOT_ALLOWED;
	fData->MakeEmpty();
	fData->what = 0;
	return B_OK;
}

status_t BClipboard::Commit()
{
	return Commit(false);
}

status_t BClipboard::Commit(bool failIfChanged)
{
	if (!_Owned())
		return B_NOT_ALLOWED;
	// With a copy taken at count 4 and a commit elsewhere making it 5, the counts differ: nothing
	// is published and the local edits stay.
	if (failIfChanged && SystemCount() != fLocalCount)
		return B_ERROR;
	// Adopting the new count makes the local copy current again, so a following Commit(true)
	// succeeds unless someone else publishes.
	fLocalCount = detail::publish_clipboard(fStore, *fData, fName);
	return B_OK;
}

status_t BClipboard::Revert()
{
	if (!_Owned())
		return B_NOT_ALLOWED;
	detail::read_clipboard(fStore, fData, &fLocalCount);
	return B_OK;
}

uint32_t BClipboard::LocalCount() const
{
	return fLocalCount;
}

uint32_t BClipboard::SystemCount() const
{
	uint32_t count;
	detail::read_clipboard(fStore, NULL, &count);
	return count;
}

status_t BClipboard::StartWatching(BMessenger target)
{
	if (!target.IsValid())
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> guard(fStore->m);
	// A target already in the list is not added again, so it still gets one notice per commit.
	if (std::find(fStore->watchers.begin(), fStore->watchers.end(), target)
		== fStore->watchers.end())
		fStore->watchers.push_back(target);
	return B_OK;
}

status_t BClipboard::StopWatching(BMessenger target)
{
	// The list belongs to the store, so any clipboard of this name can remove a target. A publish
	// that has already copied the list may still send it one notice.
	std::lock_guard<std::mutex> guard(fStore->m);
	auto it = std::find(fStore->watchers.begin(), fStore->watchers.end(), target);
	if (it == fStore->watchers.end())
		return B_BAD_VALUE;
	fStore->watchers.erase(it);
	return B_OK;
}

}  // namespace yolkit
