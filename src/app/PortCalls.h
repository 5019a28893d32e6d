#pragma once
// The port calls a message makes on its reply port. A message holds the port as the kernel
// layer's opaque handle, stored as void *; these give it back its type.

#include <yolxx/kernel/Port.h>

namespace yol_message {

inline void *
OpenPortBySource(void *port)
{
	return yol_open_port_by_source(static_cast<yol_port *>(port));
}

inline y_status_t
ClosePort(void *port)
{
	return yol_close_port(static_cast<yol_port *>(port));
}

inline y_status_t
DeletePort(void *port)
{
	return yol_delete_port(static_cast<yol_port *>(port));
}

}	// namespace yol_message
