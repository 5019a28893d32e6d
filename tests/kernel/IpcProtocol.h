#pragma once
// What the cross-process tests and their peer program ipc_peer agree on.

#include <string>

namespace ipc_test {

// The bytes of message i of a port scenario: i % 200 bytes counting up from i.
inline std::string MessageBytes(int i)
{
	std::string bytes((size_t)(i % 200), '\0');
	for (size_t k = 0; k < bytes.size(); k++)
		bytes[k] = (char)(i + k);
	return bytes;
}

}  // namespace ipc_test
