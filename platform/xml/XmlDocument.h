#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
struct xml_node_struct;
} // namespace pugi

namespace dk {

// A handle to one element of an XmlDocument; empty when a look-up found nothing. Valid while its
// document lives.
class XmlElement {
public:
    XmlElement() = default;
    explicit operator bool() const { return m_node != nullptr; }

    std::string Name() const;
    XmlElement Parent() const; // an empty handle for the root element
    bool operator==(const XmlElement&) const = default;
    // The first child element with that name, or an empty handle.
    XmlElement Child(std::string_view name) const;
    XmlElement AppendChild(std::string_view name);
    // The child elements, in document order.
    std::vector<XmlElement> Children() const;
    // The element's whole text: every text and CDATA child joined, comments and instructions left out
    // ("5<!-- c -->0" is "50"); "" when it has none. Text inside child elements is not part of it.
    std::string Text() const;
    bool HasChildElements() const;
    // Makes the element hold exactly this text: every child (text, CDATA, comment, element) goes.
    void SetText(std::string_view text);

private:
    friend class XmlDocument;
    explicit XmlElement(pugi::xml_node_struct* node) : m_node(node) {}
    pugi::xml_node_struct* m_node = nullptr;
};

// An XML document read from or written to text, with path selection of elements.
class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;

    // Parses a whole document (any encoding pugixml detects, a byte-order mark allowed). Returns false
    // with a reason (and an empty document) when the text is not a well-formed document with one root.
    bool Parse(std::string_view bytes, std::string* error = nullptr);

    // Starts a new document with the declaration <?xml version=".." encoding=".." standalone=".."?>.
    void Reset(std::string_view version, std::string_view encoding, std::string_view standalone);
    // Replaces the declaration (or adds one in front): ToText writes UTF-8 whatever the document read
    // said, so a rewritten document must say so too.
    void SetDeclaration(std::string_view version, std::string_view encoding, std::string_view standalone);
    XmlElement AppendRoot(std::string_view name);

    // The first element matched by a path of element names separated by "/", from the document
    // ("DataInfo/Data"), or an empty handle.
    XmlElement SelectElement(std::string_view path) const;

    // UTF-8 text of the whole document, indented, with the declaration when it has one.
    std::string ToText() const;

    // What BoundUnknown and Clean dropped or changed.
    struct Trimmed {
        int tooDeep = 0;      // unknown elements dropped for their depth (each with all it holds)
        int overBudget = 0;   // unknown nodes dropped once the budget was spent
        size_t keptBytes = 0; // size of the unknown content kept, as written without indentation
    };
    // Bounds the content that `known` does not accept (known elements are kept, and looked into):
    // an unknown element deeper than maxDepth (the root element at depth 1) is dropped with all it
    // holds, and unknown nodes are kept in document order only while they add up to maxBytes. Time
    // is linear in the document's size.
    Trimmed BoundUnknown(int maxDepth, size_t maxBytes, const std::function<bool(XmlElement)>& known);
    // Makes every name, text and attribute value characters XML 1.0 allows (see XmlSafeText).
    // Returns how many of them changed.
    int Clean();

private:
    std::unique_ptr<pugi::xml_document> m_doc;
};

// The text with what XML 1.0 cannot hold taken out: each byte that is not part of valid UTF-8
// (a lone surrogate among them) becomes U+FFFD, and the code points XML forbids (control characters
// other than tab, line feed and carriage return, U+FFFE and U+FFFF) are dropped.
std::string XmlSafeText(std::string_view text);
// True when XmlSafeText would change nothing.
bool IsXmlSafeText(std::string_view text);

} // namespace dk
