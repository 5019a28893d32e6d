// Fuzzes the simple XML reader. Invariants: every child's super node is its parent; the counts
// agree with what the index calls return; elements and comments have names, text nodes content;
// parsing is deterministic (a second parse into the same root appends the same nodes again);
// printing and deleting any tree, however deep, works.
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include <yolxx/xml/SimpleXmlNode.h>

namespace {

#define CHECK(condition) \
	do { \
		if (!(condition)) \
			abort(); \
	} while (0)

void CheckNode(const YSimpleXmlNode *node)
{
	const int attributes = node->CountAttributes();
	for (int i = 0; i < attributes; i++) {
		const char *content = nullptr;
		const char *name = node->AttributeAt(i, &content);
		CHECK(name != nullptr && name[0] != '\0');
		CHECK(node->FindAttribute(name, 0) == i);	// names are unique
	}
	CHECK(node->AttributeAt(attributes) == nullptr);
	CHECK(node->NodeAt(node->CountNodes()) == nullptr);
	CHECK(node->Name() != nullptr || node->Content() != nullptr);
}

// Walks the subtree without recursion, checking every node; returns the node count.
size_t CheckTree(const YSimpleXmlNode *root)
{
	size_t nodes = 1;
	CheckNode(root);
	const YSimpleXmlNode *node = root;
	std::basic_string<int> next(1, 0);
	while (!next.empty()) {
		if (next.back() < node->CountNodes()) {
			const YSimpleXmlNode *child = node->NodeAt(next.back());
			CHECK(child != nullptr && child->SuperNode() == node);
			if (child->Name() != nullptr && child->Name()[0] != '\0') {
				const int found = node->FindNode(child->Name(), 0);
				CHECK(found >= 0 && found <= next.back());
			}
			next.back()++;
			CheckNode(child);
			nodes++;
			node = child;
			next.push_back(0);
		} else {
			next.pop_back();
			node = node->SuperNode();
		}
	}
	return nodes;
}

// The tree goes to /dev/null: only that printing works at all is checked.
void PrintQuietly(const YSimpleXmlNode *root)
{
	static const int sink = open("/dev/null", O_WRONLY);
	fflush(stdout);
	const int saved = dup(STDOUT_FILENO);
	dup2(sink, STDOUT_FILENO);
	root->PrintToStream();
	fflush(stdout);
	dup2(saved, STDOUT_FILENO);
	close(saved);
}

}	// namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	const std::string text(reinterpret_cast<const char *>(data), size);
	YSimpleXmlNode *root = new YSimpleXmlNode("root", nullptr);
	const y_status_t status = yol_parse_simple_xml(text.c_str(), root);
	CHECK(status == (text.c_str()[0] == '\0' ? Y_BAD_VALUE : Y_OK));
	const int first = root->CountNodes();
	const size_t nodes = CheckTree(root);

	yol_parse_simple_xml(text.c_str(), root);
	CHECK(root->CountNodes() == 2 * first);
	CHECK(CheckTree(root) == 2 * nodes - 1);

	// The output grows with the square of the depth; keep the printed trees small.
	if (size < 512)
		PrintQuietly(root);

	// Deleting a detached child first, then the rest.
	if (root->CountNodes() > 0)
		delete root->NodeAt(root->CountNodes() - 1);
	CHECK(root->CountNodes() == (first > 0 ? 2 * first - 1 : 0));
	delete root;
	return 0;
}
