#pragma once
// Failure paths the kit can be told to take, for tests of the code above it. Private to the kit;
// tests set them through KitTest.h. Any thread.

#include <stddef.h>
#include <stdint.h>

namespace yolkit {
namespace detail {

enum class Fault : int32_t {
	kApplicationStart = 0,	// BApplication::Run returns at once, before ReadyToRun
	kWindowCreate,			// a new window fails: invalid messenger, Run refused
	kEventMask,				// SetEventMask returns B_ERROR and changes nothing
	kRemoteSource,			// a message sent or posted looks as if another team sent it
	kCount,
};

// Arms a fault for the next `times` occasions (-1: until disarmed, 0: disarm).
void arm_fault(Fault fault, int32_t times);
// Whether the fault strikes now (uses one occasion).
bool take_fault(Fault fault);

// Bitmaps whose bits would take more bytes than this are invalid (0: no limit).
void set_bitmap_byte_limit(size_t bytes);
size_t bitmap_byte_limit();

}  // namespace detail
}  // namespace yolkit
