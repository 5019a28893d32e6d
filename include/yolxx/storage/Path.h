#pragma once
// Absolute, normalised path strings.
//
// yol_path_expound joins a directory and a leaf, makes the result absolute against the current
// directory and cleans it up textually (no links are resolved): "/./" becomes "/", a ".." that a
// "/" follows takes the component before it away, runs of "/" shrink to one and a trailing "/"
// goes. A last component "." or ".." stays. A relative path is refused when the current directory
// cannot be read.
//
// YPath holds one such path, or none (unset). It is a plain value: one thread at a time.

#include <yolxx/support/SupportDefs.h>

class YString;

// Expands dir (and leaf, when not NULL or empty) into path: 0, Y_BAD_VALUE (no directory, a leaf
// beginning with "/", a relative path without a readable current directory, or nothing left) or
// Y_NO_MEMORY. Sets *changed to true, never to false, when the text had to change. A refused text
// leaves path alone.
YOLXX_EXPORT y_status_t yol_path_expound(YString &path, const char *dir, const char *leaf,
	bool *changed);

// The text before the last "/" of path ("/" when that is empty): 0, Y_BAD_VALUE for a NULL or
// empty path or one without "/", Y_ENTRY_NOT_FOUND for "/", Y_NO_MEMORY. No expansion takes
// place, so the parent of /a/ is /a.
YOLXX_EXPORT y_status_t yol_path_get_parent(YString &parent, const char *path);

class YOLXX_EXPORT YPath {
public:
	YPath();
	// SetTo(dir, leaf, normalize); a failure leaves the path unset.
	YPath(const char *dir, const char *leaf = NULL, bool normalize = false);
	YPath(const YPath &other);
	virtual ~YPath();

	// Expands dir and leaf. When normalize is true, or the expansion changed the text, the result
	// must exist. 0, Y_BAD_VALUE or Y_NO_MEMORY; on failure the previous path stays.
	y_status_t SetTo(const char *dir, const char *leaf = NULL, bool normalize = false);
	// SetTo(Path(), leaf, normalize); Y_BAD_VALUE when unset or for a NULL or empty leaf.
	y_status_t Append(const char *leaf, bool normalize = false);
	// The parent text, set into parent without expansion: Y_BAD_VALUE for NULL, Y_NO_INIT when
	// unset, Y_ENTRY_NOT_FOUND for "/".
	y_status_t GetParent(YPath *parent) const;

	// The text after the last "/"; NULL when unset or when the path ends with "/".
	const char *Leaf() const;
	// The path, or NULL when unset.
	const char *Path() const;
	void Unset();

	// Unset, then SetTo(text); an invalid text leaves the path unset.
	YPath &operator=(const char *text);
	YPath &operator=(const YPath &other);

	// Two unset paths are equal; an unset path differs from every text.
	bool operator==(const char *text) const;
	bool operator==(const YPath &other) const;
	bool operator!=(const char *text) const;
	bool operator!=(const YPath &other) const;

private:
	char *fPath;  // YStrdup copy, or NULL
};
