#include <yolxx/xml/SimpleXmlNode.h>

#include <string.h>

#include <new>

#include <yolxx/support/String.h>
#include <yolxx/support/StringArray.h>

#include "support/Alloc.h"
#include "xml/SimpleXmlText.h"

namespace {

enum TagKind {
	kNoNode,		// a closing tag, a malformed comment, nothing usable
	kComment,
	kEmptyElement,	// self-closing: no body
	kOpenElement	// its body follows
};

const char *
or_empty(const char *text)
{
	return text != NULL ? text : "";
}

YSimpleXmlNode *
new_node(const char *name, const char *content)
{
	if (yol_alloc_refused())
		return NULL;
	YSimpleXmlNode *node = new (std::nothrow) YSimpleXmlNode(name, content);
	if (node != NULL && ((name != NULL && node->Name() == NULL)
			|| (content != NULL && node->Content() == NULL))) {
		delete node;
		return NULL;
	}
	return node;
}

bool
ends_with(const YString &text, const char *tail)
{
	const int length = (int)strlen(tail);
	return text.Length() >= length && strcmp(text.String() + text.Length() - length, tail) == 0;
}

// One piece of a tag behind its name: "name=content", or a lone word that is both.
void
add_attribute(YSimpleXmlNode *node, const YString &piece)
{
	if (piece.FindFirst('/') >= 0)
		return;
	YString name;
	YString content;
	const int equals = piece.FindFirst('=');
	if (equals < 0) {
		name = piece;
		content = piece;
	} else if (equals == 0 || piece.FindLast('=') != equals) {
		return;
	} else {
		piece.CopyInto(name, 0, equals);
		piece.CopyInto(content, equals + 1, -1);
	}
	content.RemoveSet("\"'");
	yol_xml_decode_entities(&content);
	node->AddAttribute(name.String(), content.String(), true);
}

// Makes the node a tag's normalised inside stands for.
TagKind
make_node(YString *inside, YSimpleXmlNode **node)
{
	*node = NULL;
	if (inside->Length() > 0 && inside->ByteAt(inside->Length() - 1) == '/')
		inside->Insert(' ', 1, inside->Length() - 1);

	// A comment needs a blank behind its opening mark and in front of its closing one; any other
	// text behind "!--" is no node rather than an element named after it.
	if (inside->Compare("!--", 3) == 0) {
		if (inside->Compare("!-- ", 4) != 0 || !ends_with(*inside, " --"))
			return kNoNode;
		// "<!-- -->" shares its one space between both marks: its text is empty.
		const int length = inside->Length() - 7;
		YString text;
		if (length > 0)
			text.SetTo(inside->String() + 4, length);
		yol_xml_decode_entities(&text);
		*node = new_node("comment", text.Length() > 0 ? text.String() : "");
		return *node != NULL ? kComment : kNoNode;
	}

	YStringArray *pieces = inside->Split(' ', 0xFFFFFFFE);
	if (pieces == NULL)
		return kNoNode;
	const YString *first = pieces->ItemAt(0);
	if (first->FindFirst('/') >= 0 || (*node = new_node(or_empty(first->String()), NULL)) == NULL) {
		delete pieces;
		return kNoNode;
	}
	for (int i = 1; i < pieces->CountItems(); i++)
		add_attribute(*node, *pieces->ItemAt(i));
	const bool empty = pieces->LastItem()->Compare("/") == 0;
	delete pieces;
	return empty ? kEmptyElement : kOpenElement;
}

// Reads the document. Elements are attached to their parent when their tag opens, so the chain
// of super nodes is the stack of open elements and nesting costs no recursion.
class Parser {
public:
	explicit Parser(const YString &text)
		:
		fText(text),
		fPosition(0),
		fFailed(false)
	{
	}

	void Run(YSimpleXmlNode *root);

private:
	bool ReadTag(YString *inside);
	bool ReadBody(YSimpleXmlNode *element, YSimpleXmlNode **opened);
	void AddText(YSimpleXmlNode *element, int end);

	const YString &fText;
	int fPosition;
	bool fFailed;
};

// The normalised inside of the next tag; the position moves behind its ">". False when there is
// no "<", no ">" behind it, or nothing between them.
bool
Parser::ReadTag(YString *inside)
{
	const int open = fText.FindFirst('<', fPosition);
	if (open < 0)
		return false;
	const int close = fText.FindFirst('>', open + 1);
	if (close < 0)
		return false;
	fPosition = close + 1;
	if (close == open + 1)
		return false;
	yol_xml_normalise(fText.String() + open + 1, close - open - 1, inside);
	return true;
}

// The text from the position to end: the element's content if it has none and no child yet,
// else a text node.
void
Parser::AddText(YSimpleXmlNode *element, int end)
{
	YString text;
	yol_xml_normalise(fText.String() + fPosition, end - fPosition, &text);
	fPosition = end;
	if (text.Length() == 0 || text == " ")
		return;
	yol_xml_decode_entities(&text);
	if (element->Content() == NULL && element->CountNodes() == 0) {
		element->SetContent(text.String());
		return;
	}
	YSimpleXmlNode *node = new_node(NULL, text.String());
	if (node != NULL && !element->AddNode(node))
		delete node;
}

// One step of an element's body: text, then a tag. False when the body ends; a child element
// whose body follows comes back through opened.
bool
Parser::ReadBody(YSimpleXmlNode *element, YSimpleXmlNode **opened)
{
	const int length = fText.Length();
	if (fPosition >= length)
		return false;
	const int open = fText.FindFirst('<', fPosition);
	if (open != fPosition)
		AddText(element, open < 0 ? length : open);
	if (open < 0)
		return false;

	YString inside;
	if (!ReadTag(&inside))
		return false;
	if (inside.Length() == 0 || inside == " ")
		return true;
	if (inside.ByteAt(0) == '/' && strcmp(inside.String() + 1, or_empty(element->Name())) == 0)
		return false;

	YSimpleXmlNode *node;
	const TagKind kind = make_node(&inside, &node);
	if (kind == kNoNode)
		return false;
	if (!element->AddNode(node)) {
		delete node;
		// Without its element the body has nowhere to go: give up on the rest.
		fFailed = kind == kOpenElement;
		return !fFailed;
	}
	if (kind == kOpenElement)
		*opened = node;
	return true;
}

void
Parser::Run(YSimpleXmlNode *root)
{
	YSimpleXmlNode *current = root;
	while (!fFailed) {
		if (current != root) {
			YSimpleXmlNode *opened = NULL;
			if (!ReadBody(current, &opened))
				current = current->SuperNode();
			else if (opened != NULL)
				current = opened;
			continue;
		}
		// Top level: elements and comments go to the root; anything else ends the document.
		YString inside;
		YSimpleXmlNode *node;
		if (!ReadTag(&inside))
			return;
		const TagKind kind = make_node(&inside, &node);
		if (kind == kNoNode)
			return;
		if (!root->AddNode(node)) {
			delete node;
			return;
		}
		if (kind == kOpenElement)
			current = node;
	}
}

}	// namespace

y_status_t
yol_parse_simple_xml(const char *text, YSimpleXmlNode *root)
{
	if (text == NULL || text[0] == '\0' || root == NULL)
		return Y_BAD_VALUE;
	const YString source(text);
	if (source.Length() == 0)
		return Y_ERROR;
	Parser(source).Run(root);
	return Y_OK;
}
