#pragma once
// Message codes the messaging classes send, test and reserve: four characters read as a
// big-endian uint32, so Y_QUIT_REQUESTED is '_QRQ' (0x5F515251).

#include <yolxx/support/SupportDefs.h>

// Asks a looper (or the application) whether it agrees to quit; a looper that agrees is quit.
constexpr uint32 Y_QUIT_REQUESTED = 0x5F515251;		// '_QRQ'
// Tells a looper's thread to quit and delete the looper: the thread looks for it at the head of
// the queue. Posted by Quit and by a looper that agreed to Y_QUIT_REQUESTED.
constexpr uint32 _QUIT_ = 0x5F514954;					// '_QIT'
// Posted to a looper for the looper itself: not queued, only wakes its thread. As a port message
// code: the data is a flattened reply.
constexpr uint32 Y_MESSAGE_PENDING = 0x5F455650;	// '_EVP'
// The what of the reply of a synchronous send that got none.
constexpr uint32 Y_NO_REPLY = 0x4E4F4E45;			// 'NONE'
// The notice observers get from YHandler::SendNotices.
constexpr uint32 Y_OBSERVER_NOTICE_CHANGE = 0x4E544348;	// 'NTCH'
// The default invoke kind of YInvoker.
constexpr uint32 Y_CONTROL_INVOKED = 0x4349564B;	// 'CIVK'
// The application's pulse, sent by its pulse runner.
constexpr uint32 Y_PULSE = 0x5F50554C;				// '_PUL'
// The application's cursor request.
constexpr uint32 Y_CURSOR_REQUEST = 0x5F435552;		// '_CUR'
// The clipboard changed.
constexpr uint32 Y_CLIPBOARD_CHANGED = 0x434C4348;	// 'CLCH'

// StartWatching and StopWatching with this code mean every code.
constexpr uint32 Y_OBSERVER_OBSERVE_ALL = 0xFFFFFFFF;
