/*
 * Keeps an XML tree in memory, where each node holds copies of its name and content, a list of
 * attributes and a list of child nodes. A node owns what its lists point to: AddNode takes a child
 * over, RemoveNode hands it back to the caller, and the destructor deletes whatever is still
 * attached. A child's link to its super node and the super node's list change together, and the
 * ancestor check and the tree walks rely on both agreeing.
 */
#include <yolxx/xml/SimpleXmlNode.h>

#include <string.h>

#include <new>

#include <yolxx/support/Log.h>
#include <yolxx/support/String.h>

#include "support/Alloc.h"

namespace {

struct Attribute {
	char *name;
	char *content;
};

Attribute *
attribute_at(const YList &attributes, int index)
{
	return static_cast<Attribute *>(attributes.ItemAt(index));
}

void
delete_attribute(Attribute *attribute)
{
	delete[] attribute->name;
	delete[] attribute->content;
	delete attribute;
}

// A copy for the name and content fields; NULL stays NULL.
char *
copy_text(const char *text)
{
	return text != NULL ? YStrdup(text, -1) : NULL;
}

// Copies first and frees afterwards, so text may point into the old field, as in
// SetName(node->Name()).
void
set_text(char **field, const char *text)
{
	char *copy = copy_text(text);
	delete[] *field;
	*field = copy;
}

const char *
or_null_mark(const char *text)
{
	return text != NULL ? text : "[NULL]";
}

// Growable stack of child indexes for walking a tree without recursion.
class IndexStack {
public:
	~IndexStack() { yol_free(fItems); }

	bool Push(int value)
	{
		// The capacity goes from 0 to 16 and then doubles to 32, 64 and so on; the division below
		// keeps the byte count from overflowing size_t.
		if (fCount == fCapacity) {
			const size_t capacity = fCapacity == 0 ? 16 : fCapacity * 2;
			if (capacity > SIZE_MAX / sizeof(int))
				return false;
			int *items = static_cast<int *>(yol_realloc(fItems, capacity * sizeof(int)));
			if (items == NULL)
				return false;
			fItems = items;
			fCapacity = capacity;
		}
		fItems[fCount++] = value;
		return true;
	}
	void Pop() { fCount--; }
	int &Top() { return fItems[fCount - 1]; }
	size_t Count() const { return fCount; }

private:
	int *fItems = NULL;
	size_t fCount = 0;
	size_t fCapacity = 0;
};

const char kPrintHeader[] = "======================= YSimpleXmlNode =======================\n";
const char kPrintFooter[] = "==============================================================\n";

}	// namespace

YSimpleXmlNode::YSimpleXmlNode(const char *name, const char *content)
	:
	fName(copy_text(name)),
	fContent(copy_text(content)),
	fSuperNode(NULL)
{
}

YSimpleXmlNode::~YSimpleXmlNode()
{
	RemoveSelf();

	// The subtree goes leaves first: walk down to a last child, detach and delete it (it has no
	// children and no super node left, so its destructor does nothing more), and step back up.
	// No recursion, so any depth is safe, and no list is edited while another walk reads it.
	YSimpleXmlNode *node = this;
	for (;;) {
		YSimpleXmlNode *last = static_cast<YSimpleXmlNode *>(node->fNodes.LastItem());
		if (last != NULL) {
			node = last;
			continue;
		}
		// Reached only when node has no children left: with A inside this node and B inside A, B
		// goes first, then A, and the walk ends here.
		if (node == this)
			break;
		YSimpleXmlNode *parent = node->fSuperNode;
		parent->fNodes.RemoveItem(parent->fNodes.CountItems() - 1);
		// With the link cleared, RemoveSelf in the child's destructor returns false and leaves the
		// parent's list alone.
		node->fSuperNode = NULL;
		delete node;
		node = parent;
	}

	for (int i = 0; i < fAttributes.CountItems(); i++)
		delete_attribute(attribute_at(fAttributes, i));
	fAttributes.MakeEmpty();
	delete[] fName;
	delete[] fContent;
}

const char *
YSimpleXmlNode::Name() const
{
	return fName;
}

const char *
YSimpleXmlNode::Content() const
{
	return fContent;
}

void
YSimpleXmlNode::SetName(const char *name)
{
	set_text(&fName, name);
}

void
YSimpleXmlNode::SetContent(const char *content)
{
	set_text(&fContent, content);
}

// Names stay unique within a node: a name already present gets the new content if replace is set
// and is refused otherwise. The content may be NULL, the name must be a non-empty string.
bool
YSimpleXmlNode::AddAttribute(const char *name, const char *content, bool replace)
{
	if (name == NULL || name[0] == '\0')
		return false;
	const int existing = FindAttribute(name, 0);
	if (existing >= 0) {
		if (!replace)
			return false;
		Attribute *attribute = attribute_at(fAttributes, existing);
		// The old content is freed only once the copy exists, so a failed copy leaves the
		// attribute as it was.
		char *copy = copy_text(content);
		if (content != NULL && copy == NULL)
			return false;
		delete[] attribute->content;
		attribute->content = copy;
		return true;
	}

	Attribute *attribute = yol_alloc_refused() ? NULL : new (std::nothrow) Attribute;
	if (attribute == NULL)
		return false;
	attribute->name = copy_text(name);
	attribute->content = copy_text(content);
	if (attribute->name == NULL || (content != NULL && attribute->content == NULL)
		|| !fAttributes.AddItem(attribute)) {
		delete_attribute(attribute);
		return false;
	}
	return true;
}

bool
YSimpleXmlNode::RemoveAttribute(const char *name)
{
	const int index = FindAttribute(name, 0);
	if (index < 0)
		return false;
	delete_attribute(static_cast<Attribute *>(fAttributes.RemoveItem(index)));
	return true;
}

int
YSimpleXmlNode::CountAttributes() const
{
	return fAttributes.CountItems();
}

// Returns NULL and leaves *content untouched when there is no attribute at index; a NULL *content
// beside a name means an attribute without content.
const char *
YSimpleXmlNode::AttributeAt(int index, const char **content) const
{
	const Attribute *attribute = attribute_at(fAttributes, index);
	if (attribute == NULL)
		return NULL;
	if (content != NULL)
		*content = attribute->content;
	return attribute->name;
}

int
YSimpleXmlNode::FindAttribute(const char *name, int index) const
{
	if (name == NULL || name[0] == '\0' || index < 0)
		return -1;
	for (int i = index; i < fAttributes.CountItems(); i++) {
		if (strcmp(attribute_at(fAttributes, i)->name, name) == 0)
			return i;
	}
	return -1;
}

// On false the node still belongs to the caller. With B inside A, B->AddNode(A) is refused because
// the walk up from B meets A.
bool
YSimpleXmlNode::AddNode(YSimpleXmlNode *node)
{
	if (node == NULL || node->fSuperNode != NULL || node == this)
		return false;
	// A node with children might be an ancestor; a fresh one, as the parser adds, cannot.
	if (node->CountNodes() > 0) {
		for (const YSimpleXmlNode *up = fSuperNode; up != NULL; up = up->fSuperNode) {
			if (up == node)
				return false;
		}
	}
	if (!fNodes.AddItem(node))
		return false;
	node->fSuperNode = this;
	return true;
}

bool
YSimpleXmlNode::RemoveNode(YSimpleXmlNode *node)
{
	if (node == NULL || node->fSuperNode != this)
		return false;
	// The cast picks the overload that takes the item's pointer, not the one that takes an index.
	fNodes.RemoveItem(static_cast<void *>(node));
	node->fSuperNode = NULL;
	return true;
}

bool
YSimpleXmlNode::RemoveSelf()
{
	return fSuperNode != NULL && fSuperNode->RemoveNode(this);
}

int
YSimpleXmlNode::CountNodes() const
{
	return fNodes.CountItems();
}

YSimpleXmlNode *
YSimpleXmlNode::NodeAt(int index) const
{
	return static_cast<YSimpleXmlNode *>(fNodes.ItemAt(index));
}

// Child names may repeat: passing the last result plus 1 as index finds the next match. Children
// with a NULL name, such as the parser's text nodes, are passed over.
int
YSimpleXmlNode::FindNode(const char *name, int index) const
{
	if (name == NULL || name[0] == '\0' || index < 0)
		return -1;
	for (int i = index; i < fNodes.CountItems(); i++) {
		const char *childName = NodeAt(i)->fName;
		if (childName != NULL && strcmp(childName, name) == 0)
			return i;
	}
	return -1;
}

YSimpleXmlNode *
YSimpleXmlNode::SuperNode() const
{
	return fSuperNode;
}

void
YSimpleXmlNode::PrintOne(const char *indent) const
{
	YOL_OUTPUT("%s|-- Name: \"%s\", Content: \"%s\"\n", indent, or_null_mark(fName),
		or_null_mark(fContent));
	for (int i = 0; i < fAttributes.CountItems(); i++) {
		const Attribute *attribute = attribute_at(fAttributes, i);
		YOL_OUTPUT("%s|--(Attribute %d) Name: \"%s\", Content: \"%s\"\n", indent, i,
			or_null_mark(attribute->name), or_null_mark(attribute->content));
	}
}

void
YSimpleXmlNode::PrintToStream() const
{
	int depth = 0;
	// Counts the nodes above this one: a node two levels down starts with 4 spaces and prints
	// neither header nor footer.
	for (const YSimpleXmlNode *up = fSuperNode; up != NULL; up = up->fSuperNode)
		depth++;
	if (depth == 0)
		YOL_OUTPUT("%s", kPrintHeader);

	// Pre-order walk with an explicit stack of "next child" indexes instead of recursion.
	YString indent;
	indent.Append(' ', 2 * depth);
	PrintOne(indent.Length() > 0 ? indent.String() : "");
	IndexStack next;
	const YSimpleXmlNode *node = this;
	bool walking = next.Push(0);
	while (walking) {
		if (next.Top() < node->CountNodes()) {
			// The index moves on before the child is entered, so the walk resumes at the next
			// sibling when it comes back to this node.
			const YSimpleXmlNode *child = node->NodeAt(next.Top()++);
			indent.Append(' ', 2);
			child->PrintOne(indent.String() != NULL ? indent.String() : "");
			node = child;
			walking = next.Push(0);
		} else {
			next.Pop();
			// Checked before climbing: an empty stack means the starting node is finished, and its
			// super node is not part of the printed subtree.
			if (next.Count() == 0)
				break;
			node = node->fSuperNode;
			indent.Truncate(indent.Length() - 2);
		}
	}

	if (depth == 0)
		YOL_OUTPUT("%s", kPrintFooter);
}
