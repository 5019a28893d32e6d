/*
 * Tests a small XML parser, the normaliser and entity decoder for its text, and the node tree it
 * fills. Most parser tests turn the tree into one line with Describe, so a table row shows a
 * document next to its whole expected result. Nodes added to a tree are created with new and left
 * to their parent, while many roots live on the stack. The depth tests run in a thread with a
 * small stack and walk or build their trees in loops. Allocation failures are armed right before
 * the call under test and reset right after it.
 */
#include <yolxx/xml/SimpleXmlNode.h>

#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <yolxx/support/String.h>

#include "support/Alloc.h"
#include "xml/SimpleXmlText.h"

namespace {

// The marker keeps a null string apart from an empty one, so a(<NULL>) and comment() are different
// results.
std::string Text(const char *text)
{
	return text != nullptr ? text : "<NULL>";
}

// The tree below a node in one line: name(content)[attr=content ...]{children}.
std::string Describe(const YSimpleXmlNode *node)
{
	// Calls itself for each child, so it is meant for shallow trees only; the depth tests walk
	// theirs with a loop.
	std::string out = Text(node->Name()) + "(" + Text(node->Content()) + ")";
	if (node->CountAttributes() > 0) {
		out += "[";
		for (int i = 0; i < node->CountAttributes(); i++) {
			const char *content = nullptr;
			const char *name = node->AttributeAt(i, &content);
			out += (i > 0 ? " " : "") + Text(name) + "=" + Text(content);
		}
		out += "]";
	}
	if (node->CountNodes() > 0) {
		out += "{";
		for (int i = 0; i < node->CountNodes(); i++)
			out += (i > 0 ? " " : "") + Describe(node->NodeAt(i));
		out += "}";
	}
	return out;
}

// The children of the root a document gives.
std::string Parse(const char *document)
{
	YSimpleXmlNode root("root", nullptr);
	// Malformed documents report Y_OK as well: the parser keeps what it had read so far, and only
	// the tree shows where it stopped.
	EXPECT_EQ(yol_parse_simple_xml(document, &root), Y_OK);
	std::string out;
	for (int i = 0; i < root.CountNodes(); i++)
		out += (i > 0 ? " " : "") + Describe(root.NodeAt(i));
	return out;
}

std::string Normalise(const char *text)
{
	// The old content must be gone afterwards, which shows that the output is replaced and not
	// appended to.
	YString out("stale");
	yol_xml_normalise(text, (int)strlen(text), &out);
	// Null is turned into an empty string, so the tables do not tell these two results apart.
	return out.String() != nullptr ? out.String() : "";
}

// Runs work in a thread with a small stack: recursion over a deep tree would overflow it.
void RunOnSmallStack(const std::function<void()> &work)
{
	pthread_attr_t attributes;
	pthread_attr_init(&attributes);
	pthread_attr_setstacksize(&attributes, 256 * 1024);
	pthread_t thread;
	// A lambda without captures converts to the plain function pointer that pthread_create takes,
	// so the work travels through the void pointer instead.
	auto body = [](void *argument) -> void * {
		(*static_cast<const std::function<void()> *>(argument))();
		return nullptr;
	};
	ASSERT_EQ(pthread_create(&thread, &attributes, body, const_cast<std::function<void()> *>(&work)),
		0);
	// The thread uses work through a pointer, so it has to finish before this function returns.
	pthread_join(thread, nullptr);
	pthread_attr_destroy(&attributes);
}

// Sends standard output to /dev/null while it lives.
class QuietStdout {
public:
	QuietStdout()
	{
		// Text still in the buffer belongs to the real output and must be written before the
		// descriptor is redirected.
		fflush(stdout);
		fSaved = dup(STDOUT_FILENO);
		const int null = open("/dev/null", O_WRONLY);
		dup2(null, STDOUT_FILENO);
		close(null);
	}
	~QuietStdout()
	{
		// Must come before the descriptor is restored, or the buffered text would appear on the
		// real output after all.
		fflush(stdout);
		dup2(fSaved, STDOUT_FILENO);
		close(fSaved);
	}

private:
	int fSaved;
};

}	// namespace

TEST(SimpleXmlParse, DocumentsGiveTheirTrees)
{
	// The first text in an element becomes its content; text behind a child becomes a node without
	// a name. An attribute without "=" takes its own name as content, while "y=" gives null. A
	// closing tag ends the innermost open element whatever its name: in <a><b></a><c/> the </a>
	// closes b, so c still lands inside a.
	const struct {
		const char *document;
		const char *tree;
	} cases[] = {
		{"<a x=\"1 2\">hi</a>", "a(hi)[x=1 2]"},
		{"<a>\none\n<b></b>two</a>", "a(one){b(<NULL>) <NULL>(two)}"},
		{"<br/><c/>", "br(<NULL>) c(<NULL>)"},
		{"<br /><c />", "br(<NULL>) c(<NULL>)"},
		{"<input checked>", "input(<NULL>)[checked=checked]"},
		{"<!-- note --><a/>", "comment(note) a(<NULL>)"},
		{"<!--note--><a/>", ""},							// a malformed comment ends the parse
		{"<a><!--x--><b/></a>", "a(<NULL>) b(<NULL>)"},		// ... or the element
		{"<a><!-- x --><b/></a>", "a(<NULL>){comment(x) b(<NULL>)}"},
		{"<a href=\"x/y\" k=v/>", "a(<NULL>)[k=v]"},		// a value with "/" is dropped
		{"<a x='hi there'>", "a(<NULL>)[x=hi there]"},
		{"<a>&amp;lt;</a>", "a(&lt;)"},
		{"<a>&lt;&gt;&quot;&copy;&reg;&nbsp;x</a>", "a(<>\"\xC2\xA9\xC2\xAE x)"},
		{"<a x=\"&quot;q&quot;\">", "a(<NULL>)[x=\"q\"]"},
		{"<a x=1 x=2>", "a(<NULL>)[x=2]"},					// the last of a repeated name
		{"<a x=a=b y=>", "a(<NULL>)[y=<NULL>]"},			// two "=": dropped
		{"<!-- note--><a/>", ""},
		{"<!---->", ""},
		{"<a x = 1>", "a(<NULL>)[x=1]"},
		{"<a><b></a><c/>", "a(<NULL>){b(<NULL>) c(<NULL>)}"},	// a wrong closing tag
		{"<a><b>text", "a(<NULL>){b(text)}"},				// closing tags missing
		{"hello <a/> world <b/>", "a(<NULL>) b(<NULL>)"},		// text outside elements is ignored
		{"<a/></x><b/>", "a(<NULL>)"},						// a closing tag ends the top level
		{"<a/><><b/>", "a(<NULL>)"},
		{"<a/>< ><b/>", "a(<NULL>)"},
		{"<a>< >x</a>", "a(x)"},							// inside a body an empty tag is skipped
		{"<a>x<>y</a>", "a(x)"},
		{"<a>x<b/>y<c/>z</a>", "a(x){b(<NULL>) <NULL>(y) c(<NULL>) <NULL>(z)}"},
		{"<a>  \n\t </a>", "a(<NULL>)"},
		{"<a>x</a", "a(x)"},								// no ">": the body stops
		{"<\ta\n>x</a>", "a(x)"},
		{"<a x=\"\n1 2\">", "a(<NULL>)[x=1 2]"},			// a quote is not toggled twice
		{"no tags at all", ""},
	};
	for (const auto &c : cases)
		EXPECT_EQ(Parse(c.document), c.tree) << testing::PrintToString(c.document);
}

TEST(SimpleXmlParse, CommentWithOverlappingMarksHasEmptyText)
{
	// The marks include a space, "<!-- " and " -->", which makes 9 characters, but this comment
	// has only 8 because both share the one space. A text length worked out from the marks would
	// be -1; the result must be empty, and not null.
	EXPECT_EQ(Parse("<!-- -->"), "comment()");
	EXPECT_EQ(Parse("<!--    -->"), "comment()");
	EXPECT_EQ(Parse("<a><!-- --></a>"), "a(<NULL>){comment()}");
}

TEST(SimpleXmlParse, BadArguments)
{
	YSimpleXmlNode root("root", nullptr);
	EXPECT_EQ(yol_parse_simple_xml(nullptr, &root), Y_BAD_VALUE);
	EXPECT_EQ(yol_parse_simple_xml("", &root), Y_BAD_VALUE);
	EXPECT_EQ(yol_parse_simple_xml("<a/>", nullptr), Y_BAD_VALUE);
	// Text without any tag is not an error; it just adds nothing.
	EXPECT_EQ(yol_parse_simple_xml("plain", &root), Y_OK);
	EXPECT_EQ(root.CountNodes(), 0);
	// With the first allocation failing, the parser reports an error and leaves the root without
	// children.
	yol_alloc_fail(1);
	EXPECT_EQ(yol_parse_simple_xml("<a/>", &root), Y_ERROR);
	yol_alloc_fail_reset();
	EXPECT_EQ(root.CountNodes(), 0);
}

TEST(SimpleXmlParse, AppendsToWhatTheRootHolds)
{
	YSimpleXmlNode root("root", "kept");
	// Existing children stay ahead of the parsed ones, and the root keeps its own content.
	root.AddNode(new YSimpleXmlNode("first", nullptr));
	EXPECT_EQ(yol_parse_simple_xml("<a/>", &root), Y_OK);
	EXPECT_EQ(Describe(&root), "root(kept){first(<NULL>) a(<NULL>)}");
}

TEST(SimpleXmlParse, SurvivesMemoryRunningOut)
{
	const char *document = "<a x=\"1 2\" y=z>one<b>two</b><!-- c --><d/>three</a><e>four</e>";
	const std::string full = Parse(document);
	// Each round lets a later allocation fail, so the failure moves through the stages of the
	// parse. The status is not checked, only that each child of the root still points back to it.
	for (int nth = 1; nth <= 200; nth++) {
		YSimpleXmlNode root("root", nullptr);
		yol_alloc_fail(nth);
		yol_parse_simple_xml(document, &root);
		yol_alloc_fail_reset();
		// Whatever was dropped, the tree stays consistent.
		for (int i = 0; i < root.CountNodes(); i++)
			EXPECT_EQ(root.NodeAt(i)->SuperNode(), &root);
	}
	// Parsing once more without failures shows that the failed rounds left nothing behind that
	// changes later results.
	EXPECT_EQ(Parse(document), full);
}

TEST(SimpleXmlNormalise, Rules)
{
	// Spaces inside quotes become &nbsp;, which keeps a quoted value in one piece until the
	// entities are decoded. Spaces next to "<", ">" and "=" are dropped, and quotes do not fully
	// prevent this: in x="a = b" the space before the inner "=" turns into &nbsp;, while the one
	// after it disappears.
	const struct {
		const char *text;
		const char *normalised;
	} cases[] = {
		{"a  b", "a b"},
		{" a ", "a"},
		{"a\tb\r\nc", "abc"},
		{"x = \"1 2\"", "x=\"1&nbsp;2\""},
		{"x='a  b'", "x='a&nbsp;&nbsp;b'"},
		{"a \n", "a"},				// a removal leaves the space last: it goes too
		{"a \t b", "a b"},
		{"\ta", "a"},				// a removal at the first byte restarts at it, not before
		{"\n\n x", "x"},
		{"\"\n a\"", "\"&nbsp;a\""},	// the quote is not looked at twice
		{"< a", "<a"},
		{"a >", "a>"},
		{"a\t>", "a>"},
		{"=  a", "=a"},
		{"a   ", "a"},
		{"   ", ""},
		{"", ""},
		{"a \"b c\" d", "a \"b&nbsp;c\" d"},
		{"x=\"a = b\"", "x=\"a&nbsp;=b\""},
	};
	for (const auto &c : cases)
		EXPECT_EQ(Normalise(c.text), c.normalised) << testing::PrintToString(c.text);
}

TEST(SimpleXmlNormalise, EntitiesDecodeInOrder)
{
	// &amp; has to be decoded last. If it came first, &amp;lt; would turn into &lt; and then into
	// "<". Entities outside the handled set, such as &apos; and &#65;, stay as they are.
	const struct {
		const char *text;
		const char *decoded;
	} cases[] = {
		{"&amp;lt;", "&lt;"},
		{"&lt;b&gt;", "<b>"},
		{"&copy;&reg;", "\xC2\xA9\xC2\xAE"},
		{"&quot;&nbsp;&quot;", "\" \""},
		{"&apos;&#65;", "&apos;&#65;"},
	};
	for (const auto &c : cases) {
		YString text(c.text);
		yol_xml_decode_entities(&text);
		EXPECT_STREQ(text.String(), c.decoded) << c.text;
	}
}

TEST(SimpleXmlNode, Attributes)
{
	YSimpleXmlNode node("n", nullptr);
	// The last argument allows replacing. A name is required, but the content may be null.
	EXPECT_FALSE(node.AddAttribute(nullptr, "x", true));
	EXPECT_FALSE(node.AddAttribute("", "x", true));
	EXPECT_TRUE(node.AddAttribute("a", "1", false));
	EXPECT_TRUE(node.AddAttribute("b", nullptr, false));
	// The name exists and replacing is not allowed, so this fails and the old content stays.
	EXPECT_FALSE(node.AddAttribute("a", "2", false));
	// Replacing keeps the attribute in its place, so a is still listed first. For a name not yet
	// present, as with c below, the same flag simply appends.
	EXPECT_TRUE(node.AddAttribute("a", "3", true));
	EXPECT_TRUE(node.AddAttribute("c", "4", true));
	EXPECT_EQ(Describe(&node), "n(<NULL>)[a=3 b=<NULL> c=4]");
	EXPECT_EQ(node.FindAttribute("c", 0), 2);
	// The second argument is the index where the search starts; a sits at index 0, before it. A
	// negative start finds nothing.
	EXPECT_EQ(node.FindAttribute("a", 1), -1);
	EXPECT_EQ(node.FindAttribute("a", -1), -1);
	EXPECT_EQ(node.FindAttribute("", 0), -1);
	EXPECT_EQ(node.AttributeAt(3), nullptr);
	EXPECT_STREQ(node.AttributeAt(0), "a");
	EXPECT_TRUE(node.RemoveAttribute("b"));
	EXPECT_FALSE(node.RemoveAttribute("b"));
	EXPECT_FALSE(node.RemoveAttribute(nullptr));
	EXPECT_EQ(Describe(&node), "n(<NULL>)[a=3 c=4]");
	node.SetName(nullptr);
	node.SetContent("text");
	EXPECT_EQ(node.Name(), nullptr);
	EXPECT_STREQ(node.Content(), "text");
}

TEST(SimpleXmlNode, ChildrenAndSuperNodes)
{
	YSimpleXmlNode root("root", nullptr);
	// Children come from new because deleting a node also deletes those still attached to it; root
	// and loose can live on the stack since they never get a parent.
	YSimpleXmlNode *a = new YSimpleXmlNode("a", nullptr);
	YSimpleXmlNode *text = new YSimpleXmlNode(nullptr, "words");
	YSimpleXmlNode *b = new YSimpleXmlNode("b", nullptr);
	EXPECT_TRUE(root.AddNode(a));
	EXPECT_TRUE(root.AddNode(text));
	EXPECT_TRUE(root.AddNode(b));
	EXPECT_FALSE(root.AddNode(a));			// already has a super node
	EXPECT_FALSE(root.AddNode(nullptr));
	EXPECT_FALSE(root.AddNode(&root));		// itself
	YSimpleXmlNode *deep = new YSimpleXmlNode("deep", nullptr);
	EXPECT_TRUE(a->AddNode(deep));
	YSimpleXmlNode loose("loose", nullptr);
	EXPECT_TRUE(loose.RemoveSelf() == false);
	EXPECT_FALSE(deep->AddNode(&root));	// an ancestor would close a loop
	EXPECT_EQ(a->SuperNode(), &root);
	EXPECT_EQ(root.FindNode("b", 0), 2);	// the text node (no name) is skipped
	EXPECT_EQ(root.FindNode("b", 3), -1);
	EXPECT_EQ(root.FindNode(nullptr, 0), -1);
	EXPECT_EQ(root.NodeAt(3), nullptr);

	EXPECT_FALSE(a->RemoveNode(b));
	EXPECT_TRUE(root.RemoveNode(b));
	EXPECT_EQ(b->SuperNode(), nullptr);
	// Once removed, b has no super node and may be added elsewhere.
	EXPECT_TRUE(a->AddNode(b));
	EXPECT_TRUE(b->RemoveSelf());
	// After RemoveSelf no parent will delete b, so the test has to.
	delete b;
	delete text;							// a child deleted alone leaves its parent
	EXPECT_EQ(Describe(&root), "root(<NULL>){a(<NULL>){deep(<NULL>)}}");
}

TEST(SimpleXmlNode, DeletingAWideTreeDetachesEachChildFirst)
{
	YSimpleXmlNode *root = new YSimpleXmlNode("root", nullptr);
	// Builds 4001 nodes: the root, 1000 children and three below each child.
	for (int i = 0; i < 1000; i++) {
		YSimpleXmlNode *child = new YSimpleXmlNode("c", nullptr);
		root->AddNode(child);
		for (int j = 0; j < 3; j++)
			child->AddNode(new YSimpleXmlNode("g", "x"));
	}
	delete root;	// the sanitizer build checks no list is read after it changed
}

TEST(SimpleXmlNode, PrintToStreamWritesTheTree)
{
	YSimpleXmlNode root("root", nullptr);
	ASSERT_EQ(yol_parse_simple_xml("<a x=\"1\" y>hi<b/></a>", &root), Y_OK);
	testing::internal::CaptureStdout();
	root.PrintToStream();
	// The banner lines appear only for the root. Each level is indented by two more spaces,
	// attributes line up with their node, and null content is shown as [NULL].
	EXPECT_EQ(testing::internal::GetCapturedStdout(),
		"======================= YSimpleXmlNode =======================\n"
		"|-- Name: \"root\", Content: \"[NULL]\"\n"
		"  |-- Name: \"a\", Content: \"hi\"\n"
		"  |--(Attribute 0) Name: \"x\", Content: \"1\"\n"
		"  |--(Attribute 1) Name: \"y\", Content: \"y\"\n"
		"    |-- Name: \"b\", Content: \"[NULL]\"\n"
		"==============================================================\n");
	testing::internal::CaptureStdout();
	// Printed on its own, a child omits the banner but keeps the indentation of its depth in the
	// tree.
	root.NodeAt(0)->PrintToStream();
	EXPECT_EQ(testing::internal::GetCapturedStdout(),
		"  |-- Name: \"a\", Content: \"hi\"\n"
		"  |--(Attribute 0) Name: \"x\", Content: \"1\"\n"
		"  |--(Attribute 1) Name: \"y\", Content: \"y\"\n"
		"    |-- Name: \"b\", Content: \"[NULL]\"\n");
}

TEST(SimpleXmlDepth, DeepDocumentsNeedNoStack)
{
	// 100000 levels: parsing, printing and deleting would each overflow a 256 KiB stack if they
	// recursed.
	const int depth = 100000;
	std::string document;
	// The tags are never closed; the end of the document closes them, as the table of documents
	// above shows for missing closing tags.
	for (int i = 0; i < depth; i++)
		document += "<a>";
	document += "leaf";
	RunOnSmallStack([&]() {
		// Created and deleted inside the thread, so that deleting the deep tree also runs on the
		// small stack.
		YSimpleXmlNode *root = new YSimpleXmlNode("root", nullptr);
		EXPECT_EQ(yol_parse_simple_xml(document.c_str(), root), Y_OK);
		int levels = 0;
		const YSimpleXmlNode *node = root;
		// Follows the only child downwards and checks the link back at each level. The text is
		// content of the last element and not a child, so the walk ends there with levels at
		// 100000.
		while (node->CountNodes() == 1) {
			EXPECT_EQ(node->NodeAt(0)->SuperNode(), node);
			node = node->NodeAt(0);
			levels++;
		}
		EXPECT_EQ(levels, depth);
		EXPECT_STREQ(node->Content(), "leaf");
		delete root;
	});
}

TEST(SimpleXmlDepth, DeepTreesPrintWithoutRecursion)
{
	// The output grows with the square of the depth: a few thousand levels suffice.
	const int depth = 4000;
	RunOnSmallStack([&]() {
		YSimpleXmlNode root("root", nullptr);
		YSimpleXmlNode *node = &root;
		for (int i = 0; i < depth; i++) {
			YSimpleXmlNode *child = new YSimpleXmlNode("n", nullptr);
			node->AddNode(child);
			node = child;
		}
		// Declared after root and therefore destroyed before it, so standard output is back before
		// the tree is deleted, which also happens on the small stack.
		QuietStdout quiet;
		root.PrintToStream();
	});
}
