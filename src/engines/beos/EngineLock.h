#pragma once
// YBeEngineLock: the one lock of the built-in engine, and the two facts InitCheck reads under it
// (the graphics task runs, the engine is not quitting). YBeGraphicsEngine is a YBeEngineLock, so
// drawables and font engines call engine->Lock(), engine->InitCheck() and engine->Unlock(), or
// hold a YBeEngineLocked for the scope of one call.
//
// Lock order: the engine lock first, then a bitmap's lock (then a target bitmap's). It is
// recursive (a YLocker): the font engines made while fonts are registered take it again in the
// same thread. It is held across a pixmap's copy to a window, whose native thread never takes it.
//
// | state    | InitCheck  | reached by                                  |
// | new      | Y_NO_INIT  | construction                                |
// | running  | Y_OK       | the engine's Initalize started the task     |
// | quitting | Y_NO_INIT  | the engine's Cancel (stays so until deleted) |
//
// Any thread; the engine alone changes the state, holding the lock.

#include <yolxx/kernel/Locker.h>
#include <yolxx/support/SupportDefs.h>

class YBeEngineLock {
public:
	YBeEngineLock() {}
	virtual ~YBeEngineLock() {}

	bool Lock() { return fLocker.Lock(); }
	void Unlock() { fLocker.Unlock(); }
	bool IsLockedByCurrentThread() const { return fLocker.IsLockedByCurrentThread(); }

	// Y_OK when the lock can be taken, the task runs and the engine is not quitting, else
	// Y_NO_INIT. Takes the lock itself, so a caller may hold it or not.
	y_status_t InitCheck()
	{
		if (!fLocker.Lock())
			return Y_NO_INIT;
		const bool usable = fTaskRunning && !fQuitting;
		fLocker.Unlock();
		return usable ? Y_OK : Y_NO_INIT;
	}

protected:
	// The engine's side; the caller holds the lock.
	void SetTaskRunning(bool running) { fTaskRunning = running; }
	void SetQuitting(bool quitting) { fQuitting = quitting; }
	bool IsQuitting() const { return fQuitting; }

private:
	YBeEngineLock(const YBeEngineLock &) = delete;
	YBeEngineLock &operator=(const YBeEngineLock &) = delete;

	YLocker fLocker;
	bool fTaskRunning = false;
	bool fQuitting = false;
};

// Holds an engine's lock for a scope: the common frame of every drawing and font call. Usable()
// is true when the lock was taken and InitCheck passed; the lock is released on leaving the scope
// either way. A NULL engine is never usable.
class YBeEngineLocked {
public:
	explicit YBeEngineLocked(YBeEngineLock *engine)
		: fEngine(engine), fLocked(engine != NULL && engine->Lock())
	{
		fUsable = fLocked && fEngine->InitCheck() == Y_OK;
	}
	~YBeEngineLocked()
	{
		if (fLocked)
			fEngine->Unlock();
	}

	bool Usable() const { return fUsable; }

private:
	YBeEngineLocked(const YBeEngineLocked &) = delete;
	YBeEngineLocked &operator=(const YBeEngineLocked &) = delete;

	YBeEngineLock *fEngine;
	bool fLocked;
	bool fUsable = false;
};
