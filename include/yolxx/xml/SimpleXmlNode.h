#pragma once

#include <yolxx/support/List.h>
#include <yolxx/support/SupportDefs.h>

// A node of the tree the simple XML reader builds: an element (its name, its first text as the
// content, attributes, child nodes), a comment (named "comment", its text as the content) or a
// text node (no name, the text as the content). A node owns its children and deletes them with
// itself; it is in its super node's list exactly when its super node is set. Texts are copies
// (NULL allowed). Trees of any depth are safe: deleting, printing and parsing use no recursion.
// Not locked: a tree is used by one thread at a time.
class YOLXX_EXPORT YSimpleXmlNode {
public:
	YSimpleXmlNode(const char *name, const char *content);
	// Detaches itself from its super node, then deletes its children.
	~YSimpleXmlNode();

	const char *Name() const;
	const char *Content() const;
	void SetName(const char *name);
	void SetContent(const char *content);

	// False for a NULL or empty name. An existing attribute of that name gets the new content
	// when replace is true (else false); otherwise a new one is appended.
	bool AddAttribute(const char *name, const char *content, bool replace);
	// Removes the first attribute of that name.
	bool RemoveAttribute(const char *name);
	int CountAttributes() const;
	// The name, and the content through content when that is not NULL; NULL out of range.
	const char *AttributeAt(int index, const char **content = NULL) const;
	// The first attribute at or after index with exactly that name; -1 for a NULL or empty name,
	// an index out of range or when there is none.
	int FindAttribute(const char *name, int index = 0) const;

	// Appends a child and becomes its super node. False for NULL, a node that has a super node,
	// this node itself or one of its ancestors (which would close a loop).
	bool AddNode(YSimpleXmlNode *node);
	// Detaches a child without deleting it; false unless this is its super node.
	bool RemoveNode(YSimpleXmlNode *node);
	bool RemoveSelf();
	int CountNodes() const;
	YSimpleXmlNode *NodeAt(int index) const;
	// As FindAttribute, over the children's names; text nodes (no name) never match.
	int FindNode(const char *name, int index = 0) const;
	YSimpleXmlNode *SuperNode() const;

	// Writes the subtree with YOL_OUTPUT, indented two spaces per super node above each node;
	// a node without a super node frames it with lines of equals signs.
	void PrintToStream() const;

private:
	YSimpleXmlNode(const YSimpleXmlNode &) = delete;
	YSimpleXmlNode &operator=(const YSimpleXmlNode &) = delete;

	void PrintOne(const char *indent) const;

	char *fName;
	char *fContent;
	YList fAttributes;
	YList fNodes;
	YSimpleXmlNode *fSuperNode;
};

// Parses XML-like text and appends its top-level elements and comments to root's children.
// Lenient: it knows no declarations, processing instructions, CDATA or character references,
// decodes seven entities (&nbsp; &lt; &gt; &amp; &copy; &reg; &quot;), drops line breaks and tabs,
// and reports no syntax error: malformed text gives a partial tree. Y_BAD_VALUE for a NULL or
// empty text or a NULL root, Y_ERROR when the text cannot be copied, Y_OK otherwise. Nesting is
// limited by memory only.
YOLXX_EXPORT y_status_t yol_parse_simple_xml(const char *text, YSimpleXmlNode *root);
