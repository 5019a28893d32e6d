#pragma once
// Base of every class that can store itself into a message, its archive, and be rebuilt from one.
//
// The archive's string field "class" names every class level of the object, root first
// ("YArchivable", then for instance "YHandler", "YView"). Each class's Archive calls its base
// class's Archive first, then adds its own name and fields; each class's static Instantiate
// checks the archive with y_validate_instantiation for its own name and builds the object with
// its archive constructor. There is no registry of classes. Archives are plain messages: not
// locked, one thread at a time.

#include <yolxx/support/SupportDefs.h>

class YMessage;

class YOLXX_EXPORT YArchivable {
public:
	YArchivable();
	// Reads nothing: the base class has no fields.
	explicit YArchivable(YMessage *archive);
	virtual ~YArchivable();

	// -1 for a NULL archive; otherwise adds "YArchivable" to "class" and gives 0. Derived classes
	// pass deep on unchanged.
	virtual y_status_t Archive(YMessage *archive, bool deep = true) const;

	// A plain YArchivable cannot be built: this ends the process.
	static YArchivable *Instantiate(YMessage *archive);
};

// Whether some value of the archive's string field "class" is exactly class_name; false for a
// NULL archive or a NULL or empty name.
YOLXX_EXPORT bool y_validate_instantiation(YMessage *archive, const char *class_name);
